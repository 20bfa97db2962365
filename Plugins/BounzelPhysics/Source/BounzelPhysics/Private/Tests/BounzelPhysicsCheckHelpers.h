// What the built-in checks share: their flags, the per-component comparison and the records they build by hand.
#pragma once

#include "AnimNode_BounzelPhysics.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysics::Checks
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	inline bool IsNear(double Got, double Expected, double Tolerance)
	{
		return FMath::Abs(Got - Expected) <= Tolerance;
	}

	// Every component within Tolerance.
	inline bool IsNear(const FVector& Got, const FVector& Expected, double Tolerance)
	{
		return IsNear(Got.X, Expected.X, Tolerance) && IsNear(Got.Y, Expected.Y, Tolerance)
			&& IsNear(Got.Z, Expected.Z, Tolerance);
	}

	// Fails under FString::Printf (Format, obtained) unless every component of Got is within Tolerance of Expected.
	inline bool TestVector(FAutomationTestBase& Test, const TCHAR* Format, const FVector& Got, const FVector& Expected,
		double Tolerance)
	{
		return Test.TestTrue(FString::Printf(Format, *Got.ToString()), IsNear(Got, Expected, Tolerance));
	}

	// As TestVector, with the message "<What>: got <obtained> expected <Expected>".
	inline bool TestGotExpected(FAutomationTestBase& Test, const TCHAR* What, const FVector& Got,
		const FVector& Expected, double Tolerance)
	{
		return Test.TestTrue(FString::Printf(TEXT("%s: got %s expected %s"), What, *Got.ToString(),
								 *Expected.ToString()),
			IsNear(Got, Expected, Tolerance));
	}

	// A default bone at P, at rest there, with collision radius Radius.
	inline FBounzelPhysicsModifyBone MakeCheckBone(const FVector& P, float Radius)
	{
		FBounzelPhysicsModifyBone Bone;
		Bone.Location = P;
		Bone.PrevLocation = P;
		Bone.PoseLocation = P;
		Bone.PhysicsSettings.Radius = Radius;
		return Bone;
	}

	// An enabled limit at the origin with identity rotation; shape values at their defaults.
	template <typename TLimit>
	TLimit MakeCheckLimit()
	{
		TLimit Limit;
		Limit.Location = FVector::ZeroVector;
		Limit.Rotation = FQuat::Identity;
		Limit.bEnable = true;
		return Limit;
	}
}

#endif
