/*
 * Runs a world from creation through play and ticking to teardown, and answers its collision
 * queries. CreateWorld sets up the scene and subsystems, BeginPlay starts the subsystems and then
 * the actors, and DestroyWorld takes everything down. Loops that call into actors use a copy of
 * Actors, because those calls can change the array. Line traces and sweeps all end in Sweep, which
 * reads the registered primitives under QueryPrimitivesLock; debug draws and recorded queries
 * share RecordsLock.
 */
#include "Engine/World.h"

#include "Collision/ShapeSweep.h"
#include "Components/PrimitiveComponent.h"
#include "EngineLogs.h"
#include "Misc/PackageName.h"
#include "Misc/ScopeLock.h"
#include "Misc/ScopeRWLock.h"
#include "PhysicsEngine/PhysicsSettings.h"
#include "SceneInterface.h"
#include "Testing/RecordedPrimitive.h"
#include "Testing/RecordedWorldQueries.h"
#include "Tickable.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "World/Scene.h"

FWorldDelegates::FWorldTickEvent FWorldDelegates::OnWorldTickStart;
FWorldDelegates::FWorldTickEvent FWorldDelegates::OnWorldPostActorTick;
FWorldDelegates::FWorldEvent FWorldDelegates::OnPostWorldInitialization;
FWorldDelegates::FWorldEvent FWorldDelegates::OnWorldBeginTearDown;

UWorld::UWorld() = default;

UWorld::~UWorld() = default;

UWorld* UWorld::CreateWorld(const EWorldType::Type InWorldType, bool bInformEngineOfWorld, FName WorldName,
	UPackage* InWorldPackage, bool bAddToRoot)
{
	// A world without a package of its own lives in the transient package.
	UObject* Outer =
		InWorldPackage ? static_cast<UObject*>(InWorldPackage) : static_cast<UObject*>(GetTransientPackage());
	const FName Name =
		WorldName.IsNone() ? MakeUniqueObjectName(Outer, UWorld::StaticClass(), FName(TEXT("Untitled"))) : WorldName;
	UWorld* World = NewObject<UWorld>(Outer, Name, RF_Transactional);
	if (!World)
	{
		return nullptr;
	}
	// Must be set before InitializeSubsystems, since world subsystems choose by world type whether
	// to exist.
	World->WorldType = InWorldType;
	if (bAddToRoot)
	{
		World->AddToRoot();
	}
	// The scene exists before the subsystems, so they can use it while initialising. OwnedScene
	// holds the lifetime and Scene is the plain pointer to it.
	World->OwnedScene = MakeUnique<UE::Engine::Private::FScene>(World);
	World->Scene = World->OwnedScene.Get();
	World->InitializeSubsystems();
	FWorldDelegates::OnPostWorldInitialization.Broadcast(World);
	return World;
}

FString UWorld::GetMapName() const
{
	const UPackage* Package = GetOutermost();
	// A package named /Game/Maps/Arena gives Arena; a world in the transient package uses its
	// object name.
	return Package && Package != GetTransientPackage() ? FPackageName::GetShortName(Package->GetName()) : GetName();
}

void UWorld::InitializeSubsystems()
{
	SubsystemCollection.Initialize(this);
	// A second pass, so that in PostInitialize each subsystem can rely on the others having been
	// created and initialised.
	SubsystemCollection.ForEachSubsystem(
		[](USubsystem* Subsystem) { CastChecked<UWorldSubsystem>(Subsystem)->PostInitialize(); });
}

void UWorld::DestroyWorld(bool bInformEngineOfWorld, UWorld* NewWorld)
{
	FWorldDelegates::OnWorldBeginTearDown.Broadcast(this);
	// EndPlay and DestroyActor can both alter Actors, so the two loops share this copy.
	const TArray<AActor*> ActorsToDestroy = Actors;
	for (AActor* Actor : ActorsToDestroy)
	{
		// Every actor that has begun play hears EndPlay before the first one is destroyed, so the
		// handlers can still reach each other.
		if (IsValid(Actor) && Actor->HasActorBegunPlay())
		{
			Actor->EndPlay(EEndPlayReason::RemovedFromWorld);
		}
	}
	for (AActor* Actor : ActorsToDestroy)
	{
		DestroyActor(Actor);
	}
	// Runs after the actors are gone but before the scene is released, so subsystems can still use
	// the scene while shutting down.
	SubsystemCollection.Deinitialize();
	Scene = nullptr;
	OwnedScene.Reset();
	bBegunPlay = false;
	RemoveFromRoot();
	MarkAsGarbage();
}

bool UWorld::IsGameWorld() const
{
	// A PIE world counts as both a game world and an editor world, and GamePreview as both game
	// and preview.
	return WorldType == EWorldType::Game || WorldType == EWorldType::PIE || WorldType == EWorldType::GamePreview
		|| WorldType == EWorldType::GameRPC;
}

bool UWorld::IsEditorWorld() const
{
	return WorldType == EWorldType::Editor || WorldType == EWorldType::EditorPreview || WorldType == EWorldType::PIE;
}

bool UWorld::IsPreviewWorld() const
{
	return WorldType == EWorldType::EditorPreview || WorldType == EWorldType::GamePreview;
}

float UWorld::GetGravityZ() const
{
	return GetDefault<UPhysicsSettings>()->DefaultGravityZ;
}

void UWorld::Tick(ELevelTick TickType, float DeltaSeconds)
{
	{
		FScopeLock Lock(&RecordsLock);
		// Walks backwards so that RemoveAt shifts only entries already visited.
		for (int32 Index = DebugDraws.Num() - 1; Index >= 0; --Index)
		{
			FRecordedPrimitive& Draw = DebugDraws[Index];
			// A draw with no lifetime that is not persistent goes at the first tick after it was
			// added.
			const bool bOneFrame = !Draw.bPersistent && Draw.LifeTime <= 0.f;
			// The lifetime is reduced inside the condition: 0.05 s with ticks of 0.02 s falls to
			// 0.03, 0.01 and then below zero, so the third tick removes it. A positive lifetime
			// also ends a persistent draw.
			const bool bTimedOut = Draw.LifeTime > 0.f && (Draw.LifeTime -= DeltaSeconds) <= 0.f;
			if (bOneFrame || bTimedOut)
			{
				DebugDraws.RemoveAt(Index);
			}
		}
	}

	DeltaRealTimeSeconds = DeltaSeconds;
	RealTimeSeconds += DeltaSeconds;
	UnpausedTimeSeconds += DeltaSeconds;
	// Pausing stops only TimeSeconds; the real and unpaused clocks above keep running.
	DeltaTimeSeconds = bPaused ? 0.0 : DeltaSeconds;
	TimeSeconds += DeltaTimeSeconds;
	FWorldDelegates::OnWorldTickStart.Broadcast(this, TickType, DeltaSeconds);
	// A time-only tick moves the clocks and announces the start, but ticks no actors or tickable
	// objects.
	if (TickType == LEVELTICK_TimeOnly)
	{
		return;
	}

	if (bBegunPlay && !bPaused)
	{
		// Ticks may spawn or destroy actors and components.
		const TArray<AActor*> ActorsToTick = Actors;
		for (AActor* Actor : ActorsToTick)
		{
			// An earlier tick in this loop may have destroyed this actor.
			if (!IsValid(Actor) || Actor->IsActorBeingDestroyed())
			{
				continue;
			}
			if (Actor->PrimaryActorTick.bCanEverTick && Actor->IsActorTickEnabled())
			{
				Actor->Tick(DeltaSeconds);
			}
			// Copied for the same reason as the actors: a component's tick can add or remove
			// components.
			const TArray<UActorComponent*> Components = Actor->GetComponents().Array();
			for (UActorComponent* Component : Components)
			{
				if (IsValid(Component) && Component->IsRegistered() && Component->PrimaryComponentTick.bCanEverTick
					&& Component->IsComponentTickEnabled())
				{
					Component->TickComponent(DeltaSeconds, TickType, &Component->PrimaryComponentTick);
				}
			}
		}
	}
	FWorldDelegates::OnWorldPostActorTick.Broadcast(this, TickType, DeltaSeconds);
	// Runs even while paused or before BeginPlay; each object's own pause setting decides.
	FTickableGameObject::TickObjects(this, TickType, bPaused, DeltaSeconds);
}

void UWorld::BeginPlay()
{
	if (bBegunPlay)
	{
		return;
	}
	// Set before any callback, so an actor spawned from one begins play inside SpawnActor.
	bBegunPlay = true;
	SubsystemCollection.ForEachSubsystem(
		[this](USubsystem* Subsystem) { CastChecked<UWorldSubsystem>(Subsystem)->OnWorldBeginPlay(*this); });
	// Actors spawned during the loop are not in this copy; SpawnActor starts them itself.
	const TArray<AActor*> ActorsToStart = Actors;
	for (AActor* Actor : ActorsToStart)
	{
		if (IsValid(Actor))
		{
			Actor->DispatchBeginPlay();
		}
	}
}

AActor* UWorld::SpawnActor(UClass* Class, FVector const* Location, FRotator const* Rotation,
	const FActorSpawnParameters& SpawnParameters)
{
	const FTransform Transform(Rotation ? *Rotation : FRotator::ZeroRotator,
		Location ? *Location : FVector::ZeroVector);
	// With neither location nor rotation given, a null transform leaves the root component where
	// its defaults put it. If only one is given, the other is zero.
	return SpawnActor(Class, Location || Rotation ? &Transform : nullptr, SpawnParameters);
}

AActor* UWorld::SpawnActor(UClass* Class, FTransform const* Transform, const FActorSpawnParameters& SpawnParameters)
{
	if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		UE_LOG(LogWorld, Warning, TEXT("SpawnActor failed: %s is not a concrete actor class"),
			Class ? *Class->GetName() : TEXT("None"));
		return nullptr;
	}
	// The null class makes the lookup match an object of any class, so the name has to be free
	// among everything directly inside this world.
	if (!SpawnParameters.Name.IsNone() && StaticFindObjectFast(nullptr, this, SpawnParameters.Name))
	{
		UE_LOG(LogWorld, Warning, TEXT("SpawnActor failed: an object named %s is already in the world"),
			*SpawnParameters.Name.ToString());
		return nullptr;
	}
	AActor* Actor =
		NewObject<AActor>(this, Class, SpawnParameters.Name, SpawnParameters.ObjectFlags, SpawnParameters.Template);
	if (!Actor)
	{
		return nullptr;
	}
	// Listed and given its owner before components register, so code run by the later steps can
	// already find both.
	Actors.Add(Actor);
	Actor->SetOwner(SpawnParameters.Owner);
	if (Transform && Actor->GetRootComponent())
	{
		FTransform WorldTransform = *Transform;
		// The requested scale multiplies the root's own: 2 on a root scaled 1.5 gives 3, so a
		// spawn scale of 1 keeps the authored size.
		WorldTransform.SetScale3D(Transform->GetScale3D() * Actor->GetRootComponent()->GetRelativeScale3D());
		Actor->GetRootComponent()->SetWorldTransform(WorldTransform);
	}
	// Components are registered and initialised before play begins, so BeginPlay finds them ready.
	// In a world that has not begun play, the last step is left to UWorld::BeginPlay.
	Actor->RegisterAllComponents();
	Actor->PostInitializeComponents();
	if (bBegunPlay)
	{
		Actor->DispatchBeginPlay();
	}
	return Actor;
}

bool UWorld::DestroyActor(AActor* Actor, bool bNetForce, bool bShouldModifyLevel)
{
	// False means null or not an actor of this world, which includes one already removed.
	if (!Actor || !Actors.Contains(Actor))
	{
		return false;
	}
	// An actor already being destroyed is only taken off the list, so a nested call does not start
	// its destruction again.
	if (!Actor->IsActorBeingDestroyed())
	{
		Actor->DestroyFromWorld();
	}
	Actors.Remove(Actor);
	return true;
}

void UWorld::AddQueryPrimitive(UPrimitiveComponent* Primitive)
{
	FWriteScopeLock Lock(QueryPrimitivesLock);
	// A primitive is listed once however often it is added, so queries do not report it twice and
	// one removal suffices.
	QueryPrimitives.AddUnique(Primitive);
}

void UWorld::RemoveQueryPrimitive(UPrimitiveComponent* Primitive)
{
	FWriteScopeLock Lock(QueryPrimitivesLock);
	QueryPrimitives.Remove(Primitive);
}

void FRecordedWorldQueries::SetRecording(UWorld& World, bool bRecord)
{
	FScopeLock Lock(&World.RecordsLock);
	World.bRecordQueries = bRecord;
}

TArray<FStandInCollisionQuery> FRecordedWorldQueries::Get(const UWorld& World)
{
	FScopeLock Lock(&World.RecordsLock);
	// Returns a copy made under the lock, so the caller can read it while queries go on being
	// recorded.
	return World.RecordedQueries;
}

void FRecordedWorldQueries::Clear(UWorld& World)
{
	FScopeLock Lock(&World.RecordsLock);
	World.RecordedQueries.Reset();
}

void FRecordedDrawing::Add(UWorld& World, const FRecordedPrimitive& Primitive)
{
	FScopeLock Lock(&World.RecordsLock);
	World.DebugDraws.Add(Primitive);
}

TArray<FRecordedPrimitive> FRecordedDrawing::Get(const UWorld& World)
{
	FScopeLock Lock(&World.RecordsLock);
	return World.DebugDraws;
}

void FRecordedDrawing::Flush(UWorld& World, bool bPersistentToo)
{
	FScopeLock Lock(&World.RecordsLock);
	for (int32 Index = World.DebugDraws.Num() - 1; Index >= 0; --Index)
	{
		// Persistent draws survive unless bPersistentToo is set.
		if (bPersistentToo || !World.DebugDraws[Index].bPersistent)
		{
			World.DebugDraws.RemoveAt(Index);
		}
	}
}

void UWorld::RecordQuery(const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
	const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, bool bMulti) const
{
	FScopeLock Lock(&RecordsLock);
	// The flag is read under the same lock that SetRecording takes, so once recording has been
	// switched off no further query is added.
	if (!bRecordQueries)
	{
		return;
	}
	FStandInCollisionQuery& Query = RecordedQueries.AddDefaulted_GetRef();
	Query.Start = Start;
	Query.End = End;
	Query.Rotation = Rot;
	Query.TraceChannel = TraceChannel;
	Query.Shape = CollisionShape;
	Query.TraceTag = Params.TraceTag;
	Query.bTraceComplex = Params.bTraceComplex;
	Query.bMulti = bMulti;
	Query.IgnoredComponents = Params.GetIgnoredComponents();
	Query.IgnoredActors = Params.GetIgnoredActors();
}

// Shared by the single, multi and test queries. It collects one candidate per body hit, sorts them
// by time and then picks which to report. The return value tells only whether something blocked,
// so a multi query can fill OutHits with touches and still return false.
bool UWorld::Sweep(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
	ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
	const FCollisionResponseParams& ResponseParam, bool bMulti) const
{
	// Recorded before the shape check, so unsupported shapes are logged too. Rotation is used only
	// for this record, as it makes no difference to a line or a sphere.
	RecordQuery(Start, End, Rot, TraceChannel, CollisionShape, Params, bMulti);
	OutHits.Reset();
	if (!ensureMsgf(CollisionShape.IsLine() || CollisionShape.IsSphere(),
			TEXT("Only line and sphere sweeps are supported")))
	{
		return false;
	}
	const double SweepRadius = CollisionShape.GetSphereRadius();
	const double Length = (End - Start).Size();

	TArray<FHitResult> Candidates;
	TArray<FStandInQueryBody> Bodies;
	{
		// Held while the primitives are asked for their bodies, so nothing called in this block
		// may add or remove a query primitive: that needs the write lock.
		FReadScopeLock Lock(QueryPrimitivesLock);
		for (UPrimitiveComponent* Primitive : QueryPrimitives)
		{
			if (!IsValid(Primitive) || !Primitive->IsQueryCollisionEnabled() || Params.IsIgnored(Primitive))
			{
				continue;
			}
			// The weaker response wins, as the enum runs ignore, overlap, block: a primitive that
			// blocks the channel counts as a touch if the query only overlaps its object type.
			const ECollisionResponse Response = FMath::Min(Primitive->GetCollisionResponseToChannel(TraceChannel),
				ResponseParam.CollisionResponse.GetResponse(Primitive->GetCollisionObjectType()));
			const bool bBlock = Response == ECR_Block;
			if (Response == ECR_Ignore || (bBlock && Params.bIgnoreBlocks) || (!bBlock && Params.bIgnoreTouches))
			{
				continue;
			}
			// One array serves every primitive, so the previous one's bodies are cleared first.
			Bodies.Reset();
			Primitive->GetStandInQueryBodies(Bodies);
			for (const FStandInQueryBody& Body : Bodies)
			{
				UE::Engine::Private::FShapeSweepHit ShapeHit;
				if (!UE::Engine::Private::SweepSphereAgainstShape(Start, End, SweepRadius, Body.ShapeFrame, Body.Shape,
						ShapeHit))
				{
					continue;
				}
				FHitResult& Hit = Candidates.Emplace_GetRef(Start, End);
				Hit.Time = static_cast<float>(ShapeHit.Time);
				// Time is the fraction of the path covered: 0.25 of a 400 unit sweep is a distance
				// of 100.
				Hit.Distance = static_cast<float>(ShapeHit.Time * Length);
				Hit.Location = ShapeHit.Location;
				Hit.ImpactPoint = ShapeHit.ImpactPoint;
				Hit.Normal = ShapeHit.Normal;
				Hit.ImpactNormal = ShapeHit.Normal;
				Hit.bStartPenetrating = ShapeHit.bStartPenetrating;
				Hit.PenetrationDepth = static_cast<float>(ShapeHit.PenetrationDepth);
				Hit.bBlockingHit = bBlock;
				Hit.Component = Primitive;
				Hit.HitObjectHandle = Primitive->GetOwner();
				Hit.BoneName = Body.BoneName;
			}
		}
	}
	// Stable, so hits at the same time keep the order in which they were gathered.
	Candidates.StableSort([](const FHitResult& A, const FHitResult& B) { return A.Time < B.Time; });

	const int32 FirstBlock = Candidates.IndexOfByPredicate([](const FHitResult& Hit) { return Hit.bBlockingHit; });
	if (!bMulti)
	{
		// A single query reports the earliest block and drops touches, even those in front of it.
		if (FirstBlock != INDEX_NONE)
		{
			OutHits.Add(Candidates[FirstBlock]);
		}
		return FirstBlock != INDEX_NONE;
	}
	// Touches count up to the first block and nothing after it: a touch at 0.2, a block at 0.5 and
	// a touch at 0.7 give the first two. Without a block, all touches are reported.
	for (int32 Index = 0; Index < Candidates.Num() && (FirstBlock == INDEX_NONE || Index <= FirstBlock); ++Index)
	{
		if (!Candidates[Index].bBlockingHit || Index == FirstBlock)
		{
			OutHits.Add(Candidates[Index]);
		}
	}
	return FirstBlock != INDEX_NONE;
}

bool UWorld::SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot,
	ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
	const FCollisionResponseParams& ResponseParam) const
{
	TArray<FHitResult> Hits;
	const bool bHit = Sweep(Hits, Start, End, Rot, TraceChannel, CollisionShape, Params, ResponseParam, false);
	// On a miss the result is reset to one holding just the start and end, so no stale hit stays
	// in OutHit.
	OutHit = bHit ? Hits[0] : FHitResult(Start, End);
	return bHit;
}

bool UWorld::SweepMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End,
	const FQuat& Rot, ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
	const FCollisionQueryParams& Params, const FCollisionResponseParams& ResponseParam) const
{
	return Sweep(OutHits, Start, End, Rot, TraceChannel, CollisionShape, Params, ResponseParam, true);
}

bool UWorld::SweepTestByChannel(const FVector& Start, const FVector& End, const FQuat& Rot,
	ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
	const FCollisionResponseParams& ResponseParam) const
{
	TArray<FHitResult> Hits;
	return Sweep(Hits, Start, End, Rot, TraceChannel, CollisionShape, Params, ResponseParam, false);
}

bool UWorld::LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
	ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
	const FCollisionResponseParams& ResponseParam) const
{
	// A default shape is a line, which turns the sweep into a trace.
	return SweepSingleByChannel(OutHit, Start, End, FQuat::Identity, TraceChannel, FCollisionShape(), Params,
		ResponseParam);
}

bool UWorld::LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End,
	ECollisionChannel TraceChannel, const FCollisionQueryParams& Params,
	const FCollisionResponseParams& ResponseParam) const
{
	return SweepMultiByChannel(OutHits, Start, End, FQuat::Identity, TraceChannel, FCollisionShape(), Params,
		ResponseParam);
}
