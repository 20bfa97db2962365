// Recorded drawing: the primitive draw interface with hit proxies, and debug drawing into a world.
#include "Animation/AnimInstanceProxy.h"
#include "DrawDebugHelpers.h"
#include "Engine/World.h"
#include "SceneManagement.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>
#include "Testing/RecordedPrimitive.h"

namespace
{
	// Reports its own destruction through a borrowed pointer, so the bool must outlive the proxy.
	// The test uses it to see when the last reference is dropped.
	struct HTestProxy : public HHitProxy
	{
		DECLARE_HIT_PROXY()

		explicit HTestProxy(bool* InDeleted) : HHitProxy(HPP_Wireframe), Deleted(InDeleted) {}
		~HTestProxy() override { *Deleted = true; }
		EMouseCursor::Type GetMouseCursor() override { return EMouseCursor::Crosshairs; }

		bool* Deleted;
	};
	IMPLEMENT_HIT_PROXY(HTestProxy, HHitProxy)
}

TEST(PrimitiveDrawInterfaceTest, RecordsEachDrawingWithItsLookAndTheCurrentHitProxy)
{
	bool bDeleted = false;
	{
		// The inner scope ends the life of the interface, and with it the recording, before the
		// last check reads the flag.
		FPrimitiveDrawInterface PDI;
		PDI.SetHitProxy(new HTestProxy(&bDeleted));
		DrawWireSphere(&PDI, FVector(1.0, 2.0, 3.0), FLinearColor::Green, 5.0, 16, SDPG_Foreground, 2.f);
		// The current proxy applies to drawings made after it is set. Clearing it leaves the
		// sphere's proxy in place and gives the point and the arrow none.
		PDI.SetHitProxy(nullptr);
		PDI.DrawPoint(FVector::ZeroVector, FLinearColor::White, 10.f, SDPG_Foreground);
		DrawDirectionalArrow(&PDI, FRotationTranslationMatrix(FRotator(0.0, 90.0, 0.0), FVector(0.0, 0.0, 1.0)),
			FLinearColor::Blue, 50.f, 20.f, SDPG_World, 0.5f);

		const TArray<FRecordedPrimitive>& Drawn = FRecordedDrawing::Get(PDI);
		ASSERT_EQ(Drawn.Num(), 3);
		EXPECT_EQ(Drawn[0].Kind, ERecordedPrimitiveKind::WireSphere);
		EXPECT_EQ(Drawn[0].Start, FVector(1.0, 2.0, 3.0));
		EXPECT_EQ(Drawn[0].Radius, 5.f);
		EXPECT_EQ(Drawn[0].Segments, 16);
		EXPECT_EQ(Drawn[0].Thickness, 2.f);
		EXPECT_EQ(Drawn[0].DepthPriority, SDPG_Foreground);
		EXPECT_EQ(Drawn[0].LinearColor, FLinearColor::Green);
		ASSERT_NE(Drawn[0].HitProxy, nullptr);
		EXPECT_TRUE(Drawn[0].HitProxy->IsA(HTestProxy::StaticGetType()));
		// IsA accepts the base type as well as the exact one.
		EXPECT_TRUE(Drawn[0].HitProxy->IsA(HHitProxy::StaticGetType()));
		EXPECT_EQ(Drawn[0].HitProxy->GetMouseCursor(), EMouseCursor::Crosshairs);
		EXPECT_EQ(Drawn[0].HitProxy->Priority, HPP_Wireframe);
		EXPECT_EQ(Drawn[1].HitProxy, nullptr);
		EXPECT_EQ(Drawn[1].Size, 10.f);
		// The arrow runs along the matrix's X axis, which a yaw of 90 turns into Y: 50 units from
		// (0, 0, 1) end at (0, 50, 1).
		EXPECT_TRUE(Drawn[2].End.Equals(FVector(0.0, 50.0, 1.0), 1e-9));
		EXPECT_EQ(Drawn[2].Size, 20.f);
		EXPECT_EQ(FRecordedDrawing::Get(PDI, ERecordedPrimitiveKind::Point).Num(), 1);
		// The recording keeps the proxy alive after the interface let go of it.
		EXPECT_FALSE(bDeleted);
	}
	EXPECT_TRUE(bDeleted);
}

TEST(DebugDrawTest, WorldDrawingsLiveOneFrameTheirLifetimeOrUntilFlushed)
{
	UWorld* World = UWorld::CreateWorld(EWorldType::Game, false);
	// Three lifetimes are set up: -1 lasts one frame, the sphere lasts 0.25 seconds, and the box
	// is persistent. The line with a null world is dropped, so three drawings are expected.
	DrawDebugLine(World, FVector::ZeroVector, FVector(1.0, 0.0, 0.0), FColor::Red, false, -1.f, SDPG_Foreground, 3.f);
	DrawDebugSphere(World, FVector::ZeroVector, 4.f, 12, FColor::Yellow, false, 0.25f);
	DrawDebugBox(World, FVector::ZeroVector, FVector(1.0), FColor::Cyan, true);
	DrawDebugLine(nullptr, FVector::ZeroVector, FVector::OneVector, FColor::Red);

	TArray<FRecordedPrimitive> Drawn = FRecordedDrawing::Get(*World);
	ASSERT_EQ(Drawn.Num(), 3);
	EXPECT_EQ(Drawn[0].Color, FColor::Red);
	EXPECT_EQ(Drawn[0].Thickness, 3.f);
	EXPECT_EQ(Drawn[1].Kind, ERecordedPrimitiveKind::WireSphere);

	// The first tick removes the one-frame line and leaves the sphere 0.25 - 0.1 = 0.15 seconds,
	// which the second tick of 0.2 uses up.
	World->Tick(LEVELTICK_All, 0.1f);
	EXPECT_EQ(FRecordedDrawing::Get(*World).Num(), 2);
	World->Tick(LEVELTICK_All, 0.2f);
	ASSERT_EQ(FRecordedDrawing::Get(*World).Num(), 1);
	// The box outlasts any tick, so it takes a flush to remove it.
	FlushPersistentDebugLines(World);
	EXPECT_TRUE(FRecordedDrawing::Get(*World).IsEmpty());

	// Anim proxies queue their drawings; flushing draws them into the world.
	FAnimInstanceProxy Proxy;
	// Nothing reaches the world at this point; the items wait in the proxy until it is flushed,
	// and the flush empties the queue.
	Proxy.AnimDrawDebugSphere(FVector(0.0, 0.0, 5.0), 3.f, 8, FColor::Green, false, -1.f, 1.5f, SDPG_Foreground);
	Proxy.AnimDrawDebugInWorldMessage(TEXT("bone"), FVector(1.0, 0.0, 0.0), FColor::White, 1.f);
	ASSERT_EQ(Proxy.GetQueuedDrawDebugItems().Num(), 2);
	Proxy.FlushQueuedDebugDrawItems(nullptr, World);
	EXPECT_TRUE(Proxy.GetQueuedDrawDebugItems().IsEmpty());
	Drawn = FRecordedDrawing::Get(*World);
	// The world was empty after the flush above, so both drawings come from the proxy, in the
	// order they were queued.
	ASSERT_EQ(Drawn.Num(), 2);
	EXPECT_EQ(Drawn[0].Radius, 3.f);
	EXPECT_EQ(Drawn[0].DepthPriority, SDPG_Foreground);
	EXPECT_EQ(Drawn[1].Kind, ERecordedPrimitiveKind::String);
	EXPECT_EQ(Drawn[1].Text, TEXT("bone"));

	// Destroying the world comes first, so that the collection can then free it.
	World->DestroyWorld(false);
	CollectGarbage(RF_NoFlags);
}
