// Sphere sweeps against the shape components of a world.
#include "Components/BoxComponent.h"
#include "Components/CapsuleComponent.h"
#include "Components/SphereComponent.h"
#include "Engine/World.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <functional>
#include "Testing/RecordedWorldQueries.h"

namespace
{
	// Spawns an actor with one shape as its root, and registers the shape last, when its size,
	// responses and place are already set. Configure runs during the call, so a temporary lambda
	// can be passed. The actor is the shape's outer, and callers get a plain pointer.
	template <typename TShape>
	TShape* SpawnShape(UWorld* World, const FVector& Location, const FRotator& Rotation,
		TFunctionRef<void(TShape&)> Configure)
	{
		AActor* Actor = World->SpawnActor<AActor>();
		TShape* Shape = NewObject<TShape>(Actor);
		Configure(*Shape);
		// A bare actor has no root. Making the shape the root lets its transform stand for the
		// actor's place.
		Actor->SetRootComponent(Shape);
		Shape->SetWorldLocationAndRotation(Location, Rotation);
		Shape->RegisterComponent();
		return Shape;
	}
}

class WorldCollisionTest : public testing::Test
{
protected:
	void SetUp() override { World = UWorld::CreateWorld(EWorldType::Game, false); }

	void TearDown() override
	{
		World->DestroyWorld(false);
		// Runs after the world is destroyed, so that its actors and shapes are no longer held by
		// it and can be freed.
		CollectGarbage(RF_NoFlags);
	}

	// A sphere of radius 1 swept 20 units along X, from x = -10, at height Y.
	bool SweepAlongX(TArray<FHitResult>& OutHits, double Y = 0.0,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam) const
	{
		// The result tells whether something blocked the sweep. Overlaps are put in OutHits even
		// when it is false.
		return World->SweepMultiByChannel(OutHits, FVector(-10.0, Y, 0.0), FVector(10.0, Y, 0.0), FQuat::Identity,
			ECC_WorldDynamic, FCollisionShape::MakeSphere(1.f), Params);
	}

	UWorld* World = nullptr;
};

TEST_F(WorldCollisionTest, ASweptSphereStopsAtEachShapeKind)
{
	const double Root2 = FMath::Sqrt(2.0);
	struct FCase
	{
		const char* Name;
		std::function<void(UWorld*, const FVector&)> Spawn;
		// Fraction of the 20-unit sweep covered at contact: (10 - reach - 1) / 20. A reach of 2
		// gives 7 / 20 = 0.35.
		double Time;
		// Relative to the shape's centre.
		FVector ImpactPoint;
	};
	// The sweeping sphere touches when its centre is at x = -(reach of the shape + 1).
	const FCase Cases[] = {
		{"sphere",
			[](UWorld* W, const FVector& At)
	{
		SpawnShape<USphereComponent>(W, At, FRotator::ZeroRotator, [](USphereComponent& S) { S.SetSphereRadius(2.f); });
	}, 0.35, FVector(-2.0, 0.0, 0.0)},
		{"box",
			[](UWorld* W, const FVector& At)
	{
		SpawnShape<UBoxComponent>(W, At, FRotator::ZeroRotator, [](UBoxComponent& B) { B.SetBoxExtent(FVector(2.0)); });
	}, 0.35, FVector(-2.0, 0.0, 0.0)},
		{"box turned 45 degrees (an edge faces the sweep)",
			[](UWorld* W, const FVector& At)
	{
		// The half extent of 2 turned by 45 degrees points an edge at the sweep, 2 * sqrt(2),
		// about 2.83, from the centre. Contact comes earlier than with the flat face, at about
		// 0.309.
		SpawnShape<UBoxComponent>(W, At, FRotator(0.0, 45.0, 0.0),
			[](UBoxComponent& B) { B.SetBoxExtent(FVector(2.0)); });
	}, (10.0 - (2.0 * Root2 + 1.0)) / 20.0, FVector(-2.0 * Root2, 0.0, 0.0)},
		{"upright capsule",
			[](UWorld* W, const FVector& At)
	{
		// Upright, the capsule presents its radius of 1, so contact is at (10 - 2) / 20 = 0.4.
		SpawnShape<UCapsuleComponent>(W, At, FRotator::ZeroRotator,
			[](UCapsuleComponent& C) { C.SetCapsuleSize(1.f, 4.f); });
	}, 0.4, FVector(-1.0, 0.0, 0.0)},
		{"capsule lying along the sweep (its cap faces it)",
			[](UWorld* W, const FVector& At)
	{
		// A pitch of 90 degrees turns the long axis onto X. The half height of 4 already includes
		// the cap, so the reach is 4 and the time (10 - 5) / 20 = 0.25.
		SpawnShape<UCapsuleComponent>(W, At, FRotator(90.0, 0.0, 0.0),
			[](UCapsuleComponent& C) { C.SetCapsuleSize(1.f, 4.f); });
	}, 0.25, FVector(-4.0, 0.0, 0.0)},
		{"sphere scaled by 3",
			[](UWorld* W, const FVector& At)
	{
		USphereComponent* Sphere = SpawnShape<USphereComponent>(W, At, FRotator::ZeroRotator,
			[](USphereComponent& S) { S.SetSphereRadius(1.f); });
		// The scale is set after registration, so the query has to use the current transform. The
		// radius of 1 becomes 3, and the time (10 - 4) / 20 = 0.3.
		Sphere->SetWorldScale3D(FVector(3.0));
	}, 0.3, FVector(-3.0, 0.0, 0.0)},
	};
	// Each shape in a lane of its own.
	double Y = 0.0;
	for (const FCase& Case : Cases)
	{
		// Earlier shapes stay in the world. Lanes 100 apart keep them out of later sweeps, as no
		// shape reaches further than 4 from its centre.
		Y += 100.0;
		Case.Spawn(World, FVector(0.0, Y, 0.0));
		FHitResult Hit;
		ASSERT_TRUE(World->SweepSingleByChannel(Hit, FVector(-10.0, Y, 0.0), FVector(10.0, Y, 0.0), FQuat::Identity,
			ECC_WorldDynamic, FCollisionShape::MakeSphere(1.f)))
			<< Case.Name;
		EXPECT_TRUE(Hit.bBlockingHit) << Case.Name;
		EXPECT_FALSE(Hit.bStartPenetrating) << Case.Name;
		EXPECT_NEAR(Hit.Time, Case.Time, 1e-6) << Case.Name;
		EXPECT_NEAR(Hit.Distance, 20.0 * Case.Time, 1e-5) << Case.Name;
		// Location is the centre of the swept sphere at contact, one radius short of ImpactPoint.
		// For the first case these are x = -3 and x = -2.
		EXPECT_TRUE(Hit.Location.Equals(FVector(-10.0 + 20.0 * Case.Time, Y, 0.0), 1e-5)) << Case.Name;
		EXPECT_TRUE(Hit.ImpactPoint.Equals(Case.ImpactPoint + FVector(0.0, Y, 0.0), 1e-5))
			<< Case.Name << " " << TCHAR_TO_UTF8(*Hit.ImpactPoint.ToString());
		EXPECT_TRUE(Hit.Normal.Equals(FVector(-1.0, 0.0, 0.0), 1e-5)) << Case.Name;
		EXPECT_NE(Hit.GetComponent(), nullptr) << Case.Name;
	}
}

TEST_F(WorldCollisionTest, AStartInsideAShapeReportsTheWayOut)
{
	SpawnShape<USphereComponent>(World, FVector::ZeroVector, FRotator::ZeroRotator,
		[](USphereComponent& S) { S.SetSphereRadius(2.f); });
	SpawnShape<UBoxComponent>(World, FVector(0.0, 50.0, 0.0), FRotator::ZeroRotator,
		[](UBoxComponent& B) { B.SetBoxExtent(FVector(4.0, 4.0, 4.0)); });
	struct FCase
	{
		FVector Start;
		FVector Normal;
		double Depth;
	};
	// Depth is how far the sphere must move along Normal to come free. In the first case the
	// centres are 0.5 apart and the radii add up to 3, which leaves 2.5. In the second the box
	// face is at y = 54, so a centre at 53 has to reach 55, a depth of 2. The third starts at 55
	// and just touches.
	for (const FCase& Case : {FCase{FVector(0.5, 0.0, 0.0), FVector(1.0, 0.0, 0.0), 2.5},
			 FCase{FVector(0.0, 53.0, 0.0), FVector(0.0, 1.0, 0.0), 2.0},
			 FCase{FVector(0.0, 55.0, 0.0), FVector(0.0, 1.0, 0.0), 0.0}})
	{
		FHitResult Hit;
		// The sweep runs along Z, parallel to the box face, so the touching case comes no nearer
		// to the box on its way.
		const bool bHit = World->SweepSingleByChannel(Hit, Case.Start, Case.Start + FVector(0.0, 0.0, 1.0),
			FQuat::Identity, ECC_WorldDynamic, FCollisionShape::MakeSphere(1.f));
		// A depth of exactly 0 marks the case that expects no hit.
		if (Case.Depth == 0.0)
		{
			EXPECT_FALSE(bHit) << "a sphere exactly touching is not inside";
			continue;
		}
		ASSERT_TRUE(bHit);
		EXPECT_TRUE(Hit.bStartPenetrating);
		EXPECT_EQ(Hit.Time, 0.f);
		EXPECT_TRUE(Hit.Normal.Equals(Case.Normal, 1e-6));
		EXPECT_NEAR(Hit.PenetrationDepth, Case.Depth, 1e-6);
	}
}

TEST_F(WorldCollisionTest, MultiSweepsListOverlapsUpToTheFirstBlockAndHonourChannelsAndIgnores)
{
	auto SpawnSphere = [this](double X, ECollisionResponse Response)
	{
		return SpawnShape<USphereComponent>(World, FVector(X, 0.0, 0.0), FRotator::ZeroRotator,
			[Response](USphereComponent& S)
		{
			S.SetSphereRadius(1.f);
			S.SetCollisionResponseToAllChannels(Response);
		});
	};
	USphereComponent* Early = SpawnSphere(-5.0, ECR_Overlap);
	USphereComponent* Block = SpawnSphere(5.0, ECR_Block);
	// The sweep is blocked with its centre at x = 3, before it could touch this sphere at x = 6.
	// It must be absent from the first list.
	SpawnSphere(8.0, ECR_Overlap);
	USphereComponent* Ignoring = SpawnSphere(0.0, ECR_Block);
	// The shape blocks every channel except the one the sweeps use, so they pass through it.
	Ignoring->SetCollisionResponseToChannel(ECC_WorldDynamic, ECR_Ignore);
	USphereComponent* NoQuery = SpawnSphere(-2.0, ECR_Block);
	// PhysicsOnly takes the shape out of queries, even though its response is to block.
	NoQuery->SetCollisionEnabled(ECollisionEnabled::PhysicsOnly);

	TArray<FHitResult> Hits;
	EXPECT_TRUE(SweepAlongX(Hits));
	ASSERT_EQ(Hits.Num(), 2);
	EXPECT_EQ(Hits[0].GetComponent(), Early);
	EXPECT_FALSE(Hits[0].bBlockingHit);
	EXPECT_EQ(Hits[1].GetComponent(), Block);
	EXPECT_TRUE(Hits[1].bBlockingHit);

	FCollisionQueryParams Params(SCENE_QUERY_STAT(TestSweep), false, nullptr);
	Params.AddIgnoredComponent(Block);
	// Recording starts after the first sweep, so entry 0 is the sweep that ignores Block and entry
	// 1 the single sweep.
	FRecordedWorldQueries::SetRecording(*World, true);
	EXPECT_FALSE(SweepAlongX(Hits, 0.0, Params));
	// With Block ignored nothing stops the sweep. It returns false but lists both overlaps, at x =
	// -5 and x = 8.
	EXPECT_EQ(Hits.Num(), 2);

	// The query's own response to the object's channel counts too.
	FHitResult Single;
	// Block is not ignored here, but the query itself answers with overlap, and the weaker of the
	// two responses counts. A single sweep reports blocking hits, so it finds none.
	EXPECT_FALSE(World->SweepSingleByChannel(Single, FVector(-10.0, 0.0, 0.0), FVector(10.0, 0.0, 0.0), FQuat::Identity,
		ECC_WorldDynamic, FCollisionShape::MakeSphere(1.f), FCollisionQueryParams::DefaultQueryParam,
		FCollisionResponseParams(ECR_Overlap)));

	const TArray<FStandInCollisionQuery> Queries = FRecordedWorldQueries::Get(*World);
	ASSERT_EQ(Queries.Num(), 2);
	EXPECT_EQ(Queries[0].TraceTag, FName(TEXT("TestSweep")));
	EXPECT_TRUE(Queries[0].bMulti);
	EXPECT_EQ(Queries[0].IgnoredComponents, TArray<const UPrimitiveComponent*>{Block});
	EXPECT_EQ(Queries[0].Shape.GetSphereRadius(), 1.f);
	EXPECT_FALSE(Queries[1].bMulti);
}
