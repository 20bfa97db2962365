/*
 * Checks the contract of a shared-collision slot: what a publisher hands over, what a reader gets
 * appended, and when the data counts as too old. Helpers build payloads whose numbers all derive
 * from a base value, so an expected result can be worked out by hand. Each scoped block starts
 * with a fresh slot, publishes, reads back through AppendTo or IsExpired and compares with
 * literals, so no block depends on an earlier one. Publish exchanges buffers with its argument,
 * which is why the payload passed in is not used afterwards as the expected value.
 */
#include "Tests/BounzelPhysicsCheckHelpers.h"
#include "BounzelPhysicsSharedCollisionTypes.h"
#include "CoreGlobals.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::SourceSlotCheck
{
	// Count spheres, sphere i with a = Base + 10 i at (a, a + 1, a + 2) and radius a + 3.
	FBounzelPhysicsSharedCollisionData MakeSpherePayload(int32 Base, int32 Count)
	{
		FBounzelPhysicsSharedCollisionData Payload;
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// The step of ten exceeds the largest offset of three, so no two spheres share a
			// value. Base 50, index 1 gives A = 60: location (60, 61, 62), radius 63.
			const double A = Base + 10 * Index;
			// The reference points into the array and would dangle once a later add reallocates
			// it, so it lives for one iteration only.
			FSphericalLimit& Sphere = Payload.SphericalLimits.AddDefaulted_GetRef();
			Sphere.Location = FVector(A, A + 1, A + 2);
			Sphere.Radius = static_cast<float>(A + 3);
			Sphere.LimitType = ESphericalLimitType::Outer;
			Sphere.bEnable = true;
		}
		return Payload;
	}

	// One limit of each kind, their values counting up from Base in steps of ten.
	FBounzelPhysicsSharedCollisionData MakeMixedPayload(int32 Base)
	{
		// Each kind has its own decade, so a mixed-up field shows as a wrong number. Base 10 gives
		// the sphere 10 to 13, the capsule 20 to 24, the box 30 to 35 and the plane 40 to 43.
		FBounzelPhysicsSharedCollisionData Payload = MakeSpherePayload(Base, 1);
		FCapsuleLimit& Capsule = Payload.CapsuleLimits.AddDefaulted_GetRef();
		Capsule.Location = FVector(Base + 10, Base + 11, Base + 12);
		Capsule.Radius = Base + 13;
		Capsule.Length = Base + 14;
		Capsule.bEnable = true;
		FBoxLimit& Box = Payload.BoxLimits.AddDefaulted_GetRef();
		Box.Location = FVector(Base + 20, Base + 21, Base + 22);
		Box.Extent = FVector(Base + 23, Base + 24, Base + 25);
		Box.bEnable = true;
		FPlanarLimit& Plane = Payload.PlanarLimits.AddDefaulted_GetRef();
		Plane.Location = FVector(Base + 30, Base + 31, Base + 32);
		Plane.Plane = FPlane(0, 0, 1, Base + 33);
		Plane.bEnable = true;
		return Payload;
	}

	template <typename TLimit>
	const TLimit* GetLimit(const TArray<TLimit>& Limits, int32 Index)
	{
		// Null for a missing element lets the test report a failure and go on, where indexing
		// would trip the array's bounds check.
		return Limits.IsValidIndex(Index) ? &Limits[Index] : nullptr;
	}

	bool HasRadius(const FBounzelPhysicsSharedCollisionData& Data, int32 Index, double Radius)
	{
		const FSphericalLimit* Sphere = GetLimit(Data.SphericalLimits, Index);
		// A missing sphere counts as a wrong radius.
		return Sphere && BounzelPhysics::Checks::IsNear(Sphere->Radius, Radius, 0.001);
	}

	uint64 CurrentFrame()
	{
		return GFrameCounter;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsSharedCollisionSourceSlotTest,
	"BounzelPhysics.SharedCollision.SourceSlot",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsSharedCollisionSourceSlotTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysics::SourceSlotCheck;
	using BounzelPhysics::Checks::IsNear;
	constexpr double Tolerance = 0.001;
	{
		FBounzelPhysicsSharedCollisionSourceSlot Slot;
		// Nothing was published yet, so even the current frame must find the slot expired.
		TestTrue(TEXT("Default slot is expired"), Slot.IsExpired(CurrentFrame(), 1));
		FBounzelPhysicsSharedCollisionData Out;
		Slot.AppendTo(Out);
		TestTrue(TEXT("Default slot appends no data"), Out.IsEmpty());
	}
	{
		FBounzelPhysicsSharedCollisionSourceSlot Slot;
		FBounzelPhysicsSharedCollisionData In = MakeMixedPayload(10);
		Slot.Publish(In);
		FBounzelPhysicsSharedCollisionData Out;
		Slot.AppendTo(Out);
		TestEqual(TEXT("Published data appends one sphere"), Out.SphericalLimits.Num(), 1);
		TestEqual(TEXT("Published data appends one capsule"), Out.CapsuleLimits.Num(), 1);
		TestEqual(TEXT("Published data appends one box"), Out.BoxLimits.Num(), 1);
		TestEqual(TEXT("Published data appends one plane"), Out.PlanarLimits.Num(), 1);
		// These pointers lead into Out's arrays and hold only while Out is left unchanged.
		const FSphericalLimit* Sphere = GetLimit(Out.SphericalLimits, 0);
		const FCapsuleLimit* Capsule = GetLimit(Out.CapsuleLimits, 0);
		const FBoxLimit* Box = GetLimit(Out.BoxLimits, 0);
		const FPlanarLimit* Plane = GetLimit(Out.PlanarLimits, 0);
		TestTrue(TEXT("Sphere location is preserved"),
			Sphere && IsNear(Sphere->Location, FVector(10, 11, 12), Tolerance));
		TestTrue(TEXT("Sphere radius is preserved"), Sphere && IsNear(Sphere->Radius, 13, Tolerance));
		TestTrue(TEXT("Capsule location is preserved"),
			Capsule && IsNear(Capsule->Location, FVector(20, 21, 22), Tolerance));
		TestTrue(TEXT("Capsule radius is preserved"), Capsule && IsNear(Capsule->Radius, 23, Tolerance));
		TestTrue(TEXT("Box extent is preserved"), Box && IsNear(Box->Extent, FVector(33, 34, 35), Tolerance));
		TestTrue(TEXT("Planar limit is preserved"), Plane && IsNear(Plane->Plane.W, 43, Tolerance));
	}
	{
		FBounzelPhysicsSharedCollisionSourceSlot Slot;
		// The first payload fills all four kinds and the second only spheres, so any leftover of
		// the first shows in the counts.
		FBounzelPhysicsSharedCollisionData First = MakeMixedPayload(1);
		Slot.Publish(First);
		FBounzelPhysicsSharedCollisionData Second = MakeSpherePayload(50, 2);
		Slot.Publish(Second);
		FBounzelPhysicsSharedCollisionData Out;
		Slot.AppendTo(Out);
		TestEqual(TEXT("Second publish replaces spherical data"), Out.SphericalLimits.Num(), 2);
		TestEqual(TEXT("Second publish removes old capsule data"), Out.CapsuleLimits.Num(), 0);
		TestEqual(TEXT("Second publish removes old box data"), Out.BoxLimits.Num(), 0);
		TestEqual(TEXT("Second publish removes old planar data"), Out.PlanarLimits.Num(), 0);
		TestTrue(TEXT("Second publish first sphere radius"), HasRadius(Out, 0, 53));
		TestTrue(TEXT("Second publish second sphere radius"), HasRadius(Out, 1, 63));
	}
	{
		FBounzelPhysicsSharedCollisionSourceSlot Slot;
		FBounzelPhysicsSharedCollisionData In = MakeSpherePayload(100, 1);
		Slot.Publish(In);
		FBounzelPhysicsSharedCollisionData Out;
		Slot.AppendTo(Out);
		// The same output is passed twice: one sphere per call makes two, both with radius 100 +
		// 3.
		Slot.AppendTo(Out);
		TestEqual(TEXT("AppendTo does not reset output data"), Out.SphericalLimits.Num(), 2);
		TestTrue(TEXT("AppendTo preserves appended values"), HasRadius(Out, 0, 103) && HasRadius(Out, 1, 103));
	}
	{
		// Publish and the reading of the frame fall into the same engine frame.
		FBounzelPhysicsSharedCollisionSourceSlot Slot;
		FBounzelPhysicsSharedCollisionData In = MakeSpherePayload(200, 1);
		Slot.Publish(In);
		const uint64 Frame = CurrentFrame();
		TestFalse(TEXT("Recently published slot is not expired"), Slot.IsExpired(Frame, 1));
		// An age of one frame equals MaxAge and still counts as fresh.
		TestFalse(TEXT("MaxAge boundary is inclusive"), Slot.IsExpired(Frame + 1, 1));
		TestTrue(TEXT("Slot expires after MaxAge"), Slot.IsExpired(Frame + 10, 1));
	}
	{
		FBounzelPhysicsSharedCollisionSourceSlot Slot;
		FBounzelPhysicsSharedCollisionData In = MakeSpherePayload(300, 1);
		Slot.Publish(In);
		// A slot published in this frame would otherwise be fresh, so the expiry below can come
		// only from this call.
		Slot.MarkExpired();
		TestTrue(TEXT("MarkExpired makes the slot expired"), Slot.IsExpired(CurrentFrame(), 1));
	}
	{
		FBounzelPhysicsSharedCollisionSourceSlot Slot;
		FBounzelPhysicsSharedCollisionData In = MakeSpherePayload(400, 1);
		Slot.Publish(In);
		// Three spheres against one lets the counts tell which buffer ended up where.
		FBounzelPhysicsSharedCollisionData In2 = MakeSpherePayload(500, 3);
		Slot.Publish(In2);
		FBounzelPhysicsSharedCollisionData Out;
		Slot.AppendTo(Out);
		TestTrue(TEXT("First publish swaps the empty old buffer back into input"), In.IsEmpty());
		// The slot held the payload of base 400 when In2 was published, so In2 comes back with
		// that one sphere, radius 403, while the slot keeps the three of base 500.
		TestEqual(TEXT("Second publish returns the previously published buffer"), In2.SphericalLimits.Num(), 1);
		TestTrue(TEXT("Returned buffer holds the first published sphere"), HasRadius(In2, 0, 403));
		TestEqual(TEXT("Latest published data has three spheres"), Out.SphericalLimits.Num(), 3);
	}
	return true;
}

#endif
