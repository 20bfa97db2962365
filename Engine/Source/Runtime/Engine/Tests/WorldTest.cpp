// Worlds: subsystems, ticking, actors and their components, attachment, destruction and wind.
#include "Components/ChildActorComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Components/SphereComponent.h"
#include "Components/WindDirectionalSourceComponent.h"
#include "Engine/WindDirectionalSource.h"
#include "EngineUtils.h"
#include "GameFramework/Character.h"
#include "GameFramework/CharacterMovementComponent.h"
#include "PhysicsEngine/PhysicsSettings.h"
#include "SceneInterface.h"
#include "UObject/UObjectGlobals.h"
#include "WorldTestTypes.h"

#include <gtest/gtest.h>

// Worlds are created, ticked, filled with actors and torn down, and the tests check what the
// world, its subsystems and its scene report along the way. Each test holds its worlds in
// FScopedWorld, which destroys the world and collects garbage at the end of the scope, so a failed
// assertion cleans up too. This counter is static and outlives the worlds, which is why the
// subsystem test compares it with a value taken beforehand.
int32 UTestTickingSubsystem::GNumDeinitialized = 0;

namespace
{
	struct FScopedWorld
	{
		explicit FScopedWorld(EWorldType::Type Type) : World(UWorld::CreateWorld(Type, false)) {}
		~FScopedWorld()
		{
			// The world has to let go of its actors and subsystems first; the collection can then
			// free them.
			World->DestroyWorld(false);
			CollectGarbage(RF_NoFlags);
		}
		// Lets the tests call the world straight through the holder, while the raw pointer stays
		// available as World.World.
		UWorld* operator->() const { return World; }

		UWorld* World;
	};
}

TEST(WorldTest, SubsystemsFollowTheWorldAndTickWhileTheyWantTo)
{
	const int32 DeinitializedBefore = UTestTickingSubsystem::GNumDeinitialized;
	{
		// The worlds live in an inner block so that they are gone before the counter is compared
		// at the end.
		FScopedWorld Game(EWorldType::Game);
		FScopedWorld Preview(EWorldType::EditorPreview);
		UTestTickingSubsystem* Subsystem = Game->GetSubsystem<UTestTickingSubsystem>();
		ASSERT_NE(Subsystem, nullptr);
		EXPECT_EQ(Subsystem->GetWorld(), Game.World);
		EXPECT_TRUE(Subsystem->IsInitialized());
		EXPECT_NE(Game->GetSubsystem<UTestGameOnlySubsystem>(), nullptr);
		// Preview worlds get no subsystems by default.
		EXPECT_EQ(Preview->GetSubsystem<UTestTickingSubsystem>(), nullptr);

		Game->Tick(LEVELTICK_All, 0.5f);
		Game->Tick(LEVELTICK_TimeOnly, 0.5f);
		Subsystem->bWantsTicks = false;
		Game->Tick(LEVELTICK_All, 0.5f);
		// Of three ticks one counts: the second advances time alone, and the third comes after the
		// subsystem has declined ticks. World time still adds up to 3 * 0.5 = 1.5.
		EXPECT_EQ(Subsystem->NumTicks, 1);
		EXPECT_DOUBLE_EQ(Game->GetTimeSeconds(), 1.5);
		EXPECT_FLOAT_EQ(Game->GetDeltaSeconds(), 0.5f);

		FScopedWorld Editor(EWorldType::Editor);
		UTestTickingSubsystem* EditorSubsystem = Editor->GetSubsystem<UTestTickingSubsystem>();
		ASSERT_NE(EditorSubsystem, nullptr);
		// An editor world has the ticking subsystem but not the game-only one, so its type is
		// checked for each subsystem class.
		EXPECT_EQ(Editor->GetSubsystem<UTestGameOnlySubsystem>(), nullptr);
		Editor->Tick(LEVELTICK_All, 0.1f);
		EXPECT_EQ(EditorSubsystem->NumTicks, 1);
		// Ticking the editor world leaves the count of the game world's subsystem alone.
		EXPECT_EQ(Subsystem->NumTicks, 1);
	}
	// The game and editor worlds each had one such subsystem. The preview world had none, so the
	// counter rises by 2, not 3.
	EXPECT_EQ(UTestTickingSubsystem::GNumDeinitialized, DeinitializedBefore + 2);
}

TEST(WorldTest, ActorsTickAfterBeginPlayAndComponentsKeepTheirOrderAndTags)
{
	FScopedWorld World(EWorldType::Game);
	ATestTickingActor* Actor = World->SpawnActor<ATestTickingActor>(FVector(1.0, 2.0, 3.0), FRotator::ZeroRotator);
	ASSERT_NE(Actor, nullptr);
	// Without a root component an actor has no place.
	EXPECT_EQ(Actor->GetActorLocation(), FVector::ZeroVector);
	World->Tick(LEVELTICK_All, 1.f);
	// The world ticked, but its actors do not take part until BeginPlay has run.
	EXPECT_EQ(Actor->TickedTime, 0.f);
	World->BeginPlay();
	World->Tick(LEVELTICK_All, 1.f);
	EXPECT_EQ(Actor->TickedTime, 1.f);

	// Having the actor as outer is enough to be listed among its components; neither sphere is
	// registered. The list keeps the order of creation.
	USphereComponent* First = NewObject<USphereComponent>(Actor);
	USphereComponent* Second = NewObject<USphereComponent>(Actor);
	Second->ComponentTags.Add(TEXT("Decal"));
	TArray<USphereComponent*> Spheres;
	Actor->GetComponents(Spheres);
	EXPECT_EQ(Spheres, (TArray<USphereComponent*>{First, Second}));
	EXPECT_EQ(Actor->GetComponentByClass<USphereComponent>(), First);
	EXPECT_EQ(Actor->GetComponentsByTag(USphereComponent::StaticClass(), TEXT("Decal")),
		TArray<UActorComponent*>{Second});

	First->DestroyComponent();
	// The object is marked for destruction but not yet collected, so the pointer can still be
	// tested with IsValid.
	EXPECT_FALSE(IsValid(First));
	Actor->GetComponents(Spheres);
	EXPECT_EQ(Spheres, TArray<USphereComponent*>{Second});

	int32 NumIterated = 0;
	for (TActorIterator<ATestTickingActor> It(World.World); It; ++It)
	{
		EXPECT_EQ(*It, Actor);
		++NumIterated;
	}
	EXPECT_EQ(NumIterated, 1);
	Actor->Destroy();
	EXPECT_FALSE(IsValid(Actor));
	EXPECT_FALSE(IsValid(Second));
	// An iterator converts to false once it has no actor to give. Even AActor finds none, so this
	// world holds no actors of its own.
	EXPECT_FALSE(TActorIterator<AActor>(World.World));
}

TEST(WorldTest, AttachmentComposesTransformsThroughParentsAndSockets)
{
	FScopedWorld World(EWorldType::Game);
	AActor* Parent = World->SpawnActor<AActor>();
	USphereComponent* ParentRoot = NewObject<USphereComponent>(Parent);
	Parent->SetRootComponent(ParentRoot);
	ParentRoot->RegisterComponent();
	Parent->SetActorLocation(FVector(10.0, 0.0, 0.0));
	// A yaw of 90 degrees turns the parent's X axis onto world Y. The child's relative (1, 0, 0)
	// thus becomes an offset of (0, 1, 0), which puts it at (10, 1, 0).
	Parent->SetActorRotation(FRotator(0.0, 90.0, 0.0));

	AActor* Child = World->SpawnActor<AActor>();
	USphereComponent* ChildRoot = NewObject<USphereComponent>(Child);
	Child->SetRootComponent(ChildRoot);
	ChildRoot->RegisterComponent();
	ChildRoot->SetRelativeLocation(FVector(1.0, 0.0, 0.0));
	ASSERT_TRUE(Child->AttachToActor(Parent, FAttachmentTransformRules::KeepRelativeTransform));
	EXPECT_EQ(Child->GetAttachParentActor(), Parent);
	EXPECT_TRUE(Child->GetActorLocation().Equals(FVector(10.0, 1.0, 0.0)));

	// Moving the parent moves the child; keeping the world transform on attach keeps where the child is.
	Parent->SetActorLocation(FVector(20.0, 0.0, 0.0));
	EXPECT_TRUE(Child->GetActorLocation().Equals(FVector(20.0, 1.0, 0.0)));
	Child->DetachFromActor(FDetachmentTransformRules::KeepWorldTransform);
	EXPECT_EQ(Child->GetAttachParentActor(), nullptr);
	EXPECT_TRUE(Child->GetActorLocation().Equals(FVector(20.0, 1.0, 0.0)));
	// Keeping the world transform means solving for the relative one: the world offset (0, 1, 0),
	// turned back by 90 degrees, is (1, 0, 0) again.
	ASSERT_TRUE(ChildRoot->AttachToComponent(ParentRoot, FAttachmentTransformRules::KeepWorldTransform));
	EXPECT_TRUE(Child->GetActorLocation().Equals(FVector(20.0, 1.0, 0.0)));
	EXPECT_TRUE(ChildRoot->GetRelativeLocation().Equals(FVector(1.0, 0.0, 0.0)));
	// A parent cannot attach below its own child.
	EXPECT_FALSE(ParentRoot->AttachToComponent(ChildRoot, FAttachmentTransformRules::KeepWorldTransform));

	// A child actor's parent actor is the owner of its child-actor component; destroying the owner destroys it.
	UChildActorComponent* Spawner = NewObject<UChildActorComponent>(Parent);
	// The class and the attachment are set before registration, because registering the component
	// is what spawns the child actor.
	Spawner->SetChildActorClass(AActor::StaticClass());
	Spawner->SetupAttachment(ParentRoot);
	Spawner->RegisterComponent();
	AActor* Spawned = Spawner->GetChildActor();
	ASSERT_NE(Spawned, nullptr);
	EXPECT_EQ(Spawned->GetParentActor(), Parent);
	Parent->Destroy();
	EXPECT_FALSE(IsValid(Spawned));
	// The other actor attached to it stays, detached, where it was.
	EXPECT_TRUE(IsValid(Child));
	EXPECT_EQ(Child->GetAttachParentActor(), nullptr);
	EXPECT_TRUE(Child->GetActorLocation().Equals(FVector(20.0, 1.0, 0.0)));
}

TEST(WorldTest, CharactersAndGravity)
{
	FScopedWorld World(EWorldType::Game);
	ACharacter* Character = World->SpawnActor<ACharacter>();
	ASSERT_NE(Character->GetCharacterMovement(), nullptr);
	ASSERT_NE(Character->GetMesh(), nullptr);
	EXPECT_EQ(Character->GetMesh()->GetAttachParent(), Character->GetRootComponent());
	EXPECT_EQ(Character->GetGravityDirection(), FVector(0.0, 0.0, -1.0));
	EXPECT_EQ(World->GetGravityZ(), GetDefault<UPhysicsSettings>()->DefaultGravityZ);

	UCharacterMovementComponent* Movement = Character->GetCharacterMovement();
	Movement->GravityScale = 0.5f;
	// Half of the default -980.
	EXPECT_FLOAT_EQ(Movement->GetGravityZ(), -490.f);
	Movement->SetGravityDirection(FVector(0.0, 2.0, 0.0));
	// The direction is stored normalized, so (0, 2, 0) becomes (0, 1, 0).
	EXPECT_EQ(Character->GetGravityDirection(), FVector(0.0, 1.0, 0.0));
	Movement->SetGravityDirection(FVector::ZeroVector);
	// A zero vector has no direction; it is ignored and the previous one stays.
	EXPECT_EQ(Character->GetGravityDirection(), FVector(0.0, 1.0, 0.0));
}

TEST(WorldTest, TheSceneBlendsTheWindOfTheRegisteredSources)
{
	FScopedWorld World(EWorldType::Game);
	FVector Direction;
	// The outputs start away from zero, so the check on Speed shows that the call wrote to it even
	// without any source.
	float Speed = 1.f;
	float MinGust = 1.f;
	float MaxGust = 1.f;
	World->Scene->GetWindParameters(FVector::ZeroVector, Direction, Speed, MinGust, MaxGust);
	EXPECT_EQ(Direction, FVector::ZeroVector);
	EXPECT_EQ(Speed, 0.f);

	auto SpawnWind =
		[&World](const FVector& Location, const FRotator& Rotation, float Strength, float WindSpeed, float Radius)
	{
		UWindDirectionalSourceComponent* Wind =
			World->SpawnActor<AWindDirectionalSource>(Location, Rotation)->GetComponent();
		Wind->SetStrength(Strength);
		Wind->SetSpeed(WindSpeed);
		Wind->SetRadius(Radius);
		// A positive radius makes a point source, and zero makes a directional one.
		Wind->SetWindType(Radius > 0.f);
		return Wind;
	};
	UWindDirectionalSourceComponent* Directional =
		SpawnWind(FVector::ZeroVector, FRotator(0.0, 90.0, 0.0), 1.f, 3.f, 0.f);
	// Asked 500 units from the source, since directional wind does not depend on the position.
	World->Scene->GetWindParameters(FVector(500.0, 0.0, 0.0), Direction, Speed, MinGust, MaxGust);
	EXPECT_TRUE(Direction.Equals(FVector(0.0, 1.0, 0.0)));
	EXPECT_FLOAT_EQ(Speed, 3.f);
	// SpawnWind sets no gust values, so this is the component's default coming through.
	EXPECT_FLOAT_EQ(MinGust, 0.1f);

	// A point source as strong as the directional one, half its radius away: weights 1 and 0.5.
	SpawnWind(FVector(0.0, 0.0, 100.0), FRotator::ZeroRotator, 1.f, 6.f, 200.f);
	World->Scene->GetWindParameters(FVector::ZeroVector, Direction, Speed, MinGust, MaxGust);
	// Speeds are averaged by weight: (1 * 3 + 0.5 * 6) / 1.5 = 4. The point source blows away from
	// itself, downwards at the origin, and so adds -0.5 in Z before the direction is normalized.
	EXPECT_FLOAT_EQ(Speed, 4.f);
	EXPECT_TRUE(Direction.Equals(FVector(0.0, 1.0, -0.5).GetSafeNormal()));

	Directional->UnregisterComponent();
	World->Scene->GetDirectionalWindParameters(Direction, Speed, MinGust, MaxGust);
	// The point source is still registered but does not count as directional wind, so nothing is
	// left once the directional source is gone.
	EXPECT_EQ(Speed, 0.f);
}
