/*
 * Draws the simulated chain and its collision limits in the world for debugging. AnimDrawDebug is
 * the entry point: it reads the console variable and, when that is set, hands over to
 * DrawDebugChain, which converts from the simulation space to world space and passes the shapes to
 * the anim instance proxy. Bones are coloured by kind and limits by the set they come from. Boxes
 * go through AnimDrawDebugBox, which builds them from lines. The code here writes no member of the
 * node.
 */
#include "AnimNode_BounzelPhysics.h"

#include "Animation/AnimInstanceProxy.h"
#include "BounzelPhysicsConsoleVariables.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/World.h"

namespace BounzelPhysics::DebugDraw
{
	constexpr int32 SphereSegments = 8;
	constexpr float PlaneRadius = 50.0f;
	const FColor NodeLimitColor = FColor::Orange;
	const FColor AssetLimitColor = FColor::Blue;
	const FColor SharedLimitColor = FColor::Green;

	// The order of the tests matters because the flags overlap: an inter-bone dummy has bDummy set
	// as well, so testing bDummy first would paint it red instead of cyan. Yellow is left for real
	// bones.
	FColor GetBoneColor(const FBounzelPhysicsModifyBone& Bone)
	{
		if (Bone.bBridgeDummy)
		{
			return FColor::Green;
		}
		if (Bone.bInterBoneDummy)
		{
			return FColor::Cyan;
		}
		return Bone.bDummy ? FColor::Red : FColor::Yellow;
	}

	// One face of a box: its local normal and the two local axes whose half sizes it spans.
	struct FBoxFace
	{
		FVector Normal;
		int32 NormalAxis;
		int32 SpanAxisU;
		int32 SpanAxisV;
	};

	// The three axis numbers of a row index the half size vector in AnimDrawDebugBox, so they have
	// to differ, or one dimension of the box would be used twice.
	const FBoxFace BoxFaces[] = {
		{FVector(1.0, 0.0, 0.0), 0, 1, 2},
		{FVector(-1.0, 0.0, 0.0), 0, 1, 2},
		{FVector(0.0, 1.0, 0.0), 1, 0, 2},
		{FVector(0.0, -1.0, 0.0), 1, 0, 2},
		{FVector(0.0, 0.0, 1.0), 2, 0, 1},
		{FVector(0.0, 0.0, -1.0), 2, 0, 1},
	};
}

void FAnimNode_BounzelPhysics::AnimDrawDebug(FComponentSpacePoseContext& Output)
{
	// Drawing is off unless asked for: that is looked at before the component and its world.
	if (CVarBounzelPhysicsDebug.GetValueOnAnyThread())
	{
		DrawDebugChain(Output);
	}
}

// Out of line: an evaluation that draws nothing takes none of its registers.
FORCENOINLINE void FAnimNode_BounzelPhysics::DrawDebugChain(FComponentSpacePoseContext& Output)
{
	using namespace BounzelPhysics::DebugDraw;
	FAnimInstanceProxy* Proxy = Output.AnimInstanceProxy;
	const USkeletalMeshComponent* SkelComp = Proxy ? Proxy->GetSkelMeshComponent() : nullptr;
	const UWorld* World = SkelComp ? SkelComp->GetWorld() : nullptr;
	// A null proxy or component carries through to World, so testing World covers all three, and
	// the code below uses Proxy and SkelComp without further checks. It has to stay the first
	// test, as the others dereference.
	if (!World || World->IsPreviewWorld() || !SkelComp->IsVisible())
	{
		return;
	}
	const float Thickness = FMath::Max(CVarBounzelPhysicsDebugDrawThickness.GetValueOnAnyThread(), 0.0f);
	const auto ToWorld = [this, &Output](const FVector& Location)
	{
		return ConvertSimulationSpaceLocation(Output, SimulationSpace, EBounzelPhysicsSimulationSpace::WorldSpace,
			Location);
	};
	const auto ToWorldTransform = [this, &Output](const FTransform& Transform)
	{
		return ConvertSimulationSpaceTransform(Output, SimulationSpace, EBounzelPhysicsSimulationSpace::WorldSpace,
			Transform);
	};

	for (const FBounzelPhysicsModifyBone& Bone : ModifyBones)
	{
		const FVector WorldLocation = ToWorld(Bone.Location);
		Proxy->AnimDrawDebugSphere(WorldLocation, Bone.PhysicsSettings.Radius, SphereSegments, GetBoneColor(Bone),
			false, -1.0f, Thickness, SDPG_Foreground);
		// At the bone's world position, so that the text stays with the bone in every simulation space.
		Proxy->AnimDrawDebugInWorldMessage(FString::Printf(TEXT("%.2f"), Bone.LengthRateFromRoot), WorldLocation,
			FColor::White, 1.0f);
	}

	const auto DrawSpheres = [&](const TArray<FSphericalLimit>& Limits, const FColor& Color)
	{
		for (const FSphericalLimit& Limit : Limits)
		{
			Proxy->AnimDrawDebugSphere(ToWorld(Limit.Location), Limit.Radius, SphereSegments, Color, false, -1.0f,
				Thickness, SDPG_Foreground);
		}
	};
	const auto DrawBoxes = [&](const TArray<FBoxLimit>& Limits, const FColor& Color)
	{
		for (const FBoxLimit& Limit : Limits)
		{
			// Location and rotation are passed in simulation space, as AnimDrawDebugBox does the
			// conversion; converting here as well would apply it twice.
			AnimDrawDebugBox(Output, Limit.Location, Limit.Rotation, Limit.Extent, Color, Thickness);
		}
	};
	const auto DrawPlanes = [&](const TArray<FPlanarLimit>& Limits, const FColor& Color)
	{
		for (const FPlanarLimit& Limit : Limits)
		{
			Proxy->AnimDrawDebugPlane(ToWorldTransform(FTransform(Limit.Rotation, Limit.Location)), PlaneRadius, Color,
				false, -1.0f, Thickness, SDPG_Foreground);
		}
	};
	const auto DrawCapsules = [&](const TArray<FCapsuleLimit>& Limits, const FColor& Color)
	{
		for (const FCapsuleLimit& Limit : Limits)
		{
			const FTransform WorldTransform = ToWorldTransform(FTransform(Limit.Rotation, Limit.Location));
			Proxy->AnimDrawDebugCapsule(WorldTransform.GetTranslation(), Limit.Length * 0.5f, Limit.Radius,
				WorldTransform.GetRotation().Rotator(), Color, false, -1.0f, Thickness);
		}
	};

	DrawSpheres(SphericalLimits, NodeLimitColor);
	DrawSpheres(SphericalLimitsData, AssetLimitColor);
	DrawBoxes(BoxLimits, NodeLimitColor);
	DrawBoxes(BoxLimitsData, AssetLimitColor);
	DrawPlanes(PlanarLimits, NodeLimitColor);
	DrawPlanes(PlanarLimitsData, AssetLimitColor);
	DrawCapsules(CapsuleLimits, NodeLimitColor);
	DrawCapsules(CapsuleLimitsData, AssetLimitColor);

	// The node that is itself the shared source skips these sets; another node that uses shared
	// collision draws them in addition to its own.
	if (bUseSharedCollision && !bSharedCollisionSource)
	{
		DrawSpheres(SharedSphericalLimits, SharedLimitColor);
		DrawBoxes(SharedBoxLimits, SharedLimitColor);
		DrawPlanes(SharedPlanarLimits, SharedLimitColor);
		DrawCapsules(SharedCapsuleLimits, SharedLimitColor);
	}
}

void FAnimNode_BounzelPhysics::AnimDrawDebugBox(FComponentSpacePoseContext& Output, const FVector& Location,
	const FQuat& Rotation, const FVector& Extent, const FColor& Color, float Thickness) const
{
	using namespace BounzelPhysics::DebugDraw;
	FAnimInstanceProxy* Proxy = Output.AnimInstanceProxy;
	if (!Proxy)
	{
		return;
	}
	const FVector Center =
		ConvertSimulationSpaceLocation(Output, SimulationSpace, EBounzelPhysicsSimulationSpace::WorldSpace, Location);
	const FQuat WorldRotation =
		ConvertSimulationSpaceRotation(Output, SimulationSpace, EBounzelPhysicsSimulationSpace::WorldSpace, Rotation);
	// The sizes are taken without their sign, so an extent of (10, -5, 2) gives half sizes of 10,
	// 5 and 2.
	const FVector HalfSize = Extent.GetAbs();
	for (const FBoxFace& Face : BoxFaces)
	{
		const FVector Normal = WorldRotation.RotateVector(Face.Normal);
		// The cross product of the up vector and a vertical normal is zero and would leave no
		// direction for U, so a normal within about 2.6 degrees of vertical takes the right vector
		// instead.
		const FVector Reference = FMath::Abs(Normal.Z) >= 0.999 ? FVector::RightVector : FVector::UpVector;
		const FVector UnitU = (Reference ^ Normal).GetSafeNormal();
		const FVector U = UnitU * HalfSize[Face.SpanAxisU];
		const FVector V = (Normal ^ UnitU).GetSafeNormal() * HalfSize[Face.SpanAxisV];
		const FVector FaceCenter = Center + Normal * HalfSize[Face.NormalAxis];
		const FVector Corners[] = {FaceCenter + U + V, FaceCenter - U + V, FaceCenter - U - V, FaceCenter + U - V};
		// The corners run round the face, so neighbours in the array share an edge, and the modulo
		// joins corner 3 back to corner 0.
		for (int32 Corner = 0; Corner < 4; ++Corner)
		{
			Proxy->AnimDrawDebugLine(Corners[Corner], Corners[(Corner + 1) % 4], Color, false, -1.0f, Thickness,
				SDPG_Foreground);
		}
	}
}
