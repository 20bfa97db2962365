/*
 * Draws the node's debug picture into the preview viewport. Render first checks that the node is
 * evaluating and that the mesh is ready, then follows the graph node's switches and hands each
 * enabled part to a helper. The helpers read the runtime node's arrays without checking the
 * pointer again, so they depend on that gate. Limits are drawn under a hit proxy that carries
 * type, index and source, which is how a click finds its way back to an array element. The
 * selected limit's marker comes last, with the proxy cleared.
 */
#include "EditMode/BounzelPhysicsEditMode.h"

#include "AnimGraphNode_BounzelPhysics.h"
#include "AnimNode_BounzelPhysics.h"
#include "Animation/DebugSkelMeshComponent.h"
#include "EditMode/BounzelPhysicsHitProxy.h"
#include "EditMode/BounzelPhysicsLimitArrays.h"
#include "Engine/Engine.h"
#include "Engine/SkeletalMesh.h"
#include "ExternalForces/BounzelPhysics_ExternalForce.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Math/QuatRotationTranslationMatrix.h"
#include "Math/RotationMatrix.h"
#include "Math/RotationTranslationMatrix.h"
#include "Math/ScaleMatrix.h"
#include "SceneManagement.h"

namespace
{
	// Alpha must be strictly above this for anything to be drawn, so a node blended out to 0 shows
	// no debug shapes.
	constexpr float MinDrawnAlpha = 1.e-5f;
	// Rounded factor: 90 degrees become 1.570797 radians.
	constexpr double DegreesToRadians = 0.0174533;
	const FLinearColor WireColor = FLinearColor::Black;

	// These overloads turn a limit's C++ type into its enum value at compile time. Only the
	// pointer's type matters: DrawLimitKind passes null and the argument is never read.
	constexpr ECollisionLimitType GetLimitType(const FSphericalLimit*)
	{
		return ECollisionLimitType::Spherical;
	}
	constexpr ECollisionLimitType GetLimitType(const FCapsuleLimit*)
	{
		return ECollisionLimitType::Capsule;
	}
	constexpr ECollisionLimitType GetLimitType(const FBoxLimit*)
	{
		return ECollisionLimitType::Box;
	}
	constexpr ECollisionLimitType GetLimitType(const FPlanarLimit*)
	{
		return ECollisionLimitType::Planar;
	}

	// A limit's location and rotation as drawn, in component space.
	struct FDrawnPlacement
	{
		// DrawLimitKind fills this struct with a braced list, so the order of the two fields must
		// stay location, then rotation.
		FVector Location;
		FQuat Rotation;
	};

	// DrawLimitKind picks among the DrawLimitShape overloads by limit type. The caller has already
	// set the hit proxy, so whatever is drawn here becomes the clickable area.
	void DrawLimitShape(FPrimitiveDrawInterface* PDI, const FSphericalLimit& Sphere, const FDrawnPlacement& Placement,
		const FMaterialRenderProxy* Material)
	{
		// A disabled or empty sphere leaves nothing on screen and therefore cannot be clicked in
		// the viewport.
		if (!Sphere.bEnable || Sphere.Radius <= 0.f)
		{
			return;
		}
		// The solid ball ignores the rotation, which would not change its shape; the axes below
		// show it. They go to the foreground group so that the mesh does not hide them.
		DrawSphere(PDI, Placement.Location, FRotator::ZeroRotator, FVector(Sphere.Radius), 24, 6, Material, SDPG_World);
		DrawWireSphere(PDI, Placement.Location, WireColor, Sphere.Radius, 24, SDPG_World);
		DrawCoordinateSystem(PDI, Placement.Location, Placement.Rotation.Rotator(), Sphere.Radius, SDPG_Foreground);
	}

	void DrawLimitShape(FPrimitiveDrawInterface* PDI, const FCapsuleLimit& Capsule, const FDrawnPlacement& Placement,
		const FMaterialRenderProxy* Material)
	{
		// Length must be positive too: a capsule of zero length is not drawn as a sphere.
		if (!Capsule.bEnable || Capsule.Radius <= 0.f || Capsule.Length <= 0.f)
		{
			return;
		}
		const FVector& Location = Placement.Location;
		const FQuat& Rotation = Placement.Rotation;
		const FVector AxisX = Rotation.GetAxisX();
		const FVector AxisY = Rotation.GetAxisY();
		const FVector AxisZ = Rotation.GetAxisZ();
		// Length measures only the straight part between the cap centres. With Length 20 and
		// Radius 5 the cylinder runs from -10 to 10 along Z, and the caps are centred at its two
		// ends.
		const double HalfLength = Capsule.Length * 0.5;
		DrawCylinder(PDI, Location, AxisX, AxisY, AxisZ, Capsule.Radius, HalfLength, 25, Material, SDPG_World);
		DrawSphere(PDI, Location + AxisZ * HalfLength, Rotation.Rotator(), FVector(Capsule.Radius), 24, 6, Material,
			SDPG_World);
		DrawSphere(PDI, Location - AxisZ * HalfLength, Rotation.Rotator(), FVector(Capsule.Radius), 24, 6, Material,
			SDPG_World);
		// DrawWireCapsule expects a half height that includes the caps, hence the added radius: 10
		// + 5 = 15 in the example above. With 10 alone the wire would be shorter than the solid
		// shape.
		DrawWireCapsule(PDI, Location, AxisX, AxisY, AxisZ, WireColor, Capsule.Radius, HalfLength + Capsule.Radius, 25,
			SDPG_World);
		DrawCoordinateSystem(PDI, Location, Rotation.Rotator(), Capsule.Radius, SDPG_Foreground);
	}

	void DrawLimitShape(FPrimitiveDrawInterface* PDI, const FBoxLimit& Box, const FDrawnPlacement& Placement,
		const FMaterialRenderProxy* Material)
	{
		// The test uses the length of the whole vector, so a box that is flat along one axis is
		// still drawn; a zero vector is not.
		if (!Box.bEnable || Box.Extent.Size() <= 0.0)
		{
			return;
		}
		const FMatrix BoxToComponent = FQuatRotationTranslationMatrix(Placement.Rotation, Placement.Location);
		// Extent holds half sizes: (3, 4, 12) gives a box of 6 by 8 by 24.
		DrawBox(PDI, BoxToComponent, Box.Extent, Material, SDPG_World);
		DrawWireBox(PDI, BoxToComponent, FBox(-Box.Extent, Box.Extent), WireColor, SDPG_World);
		// The axes are as long as half the box's diagonal, 13 for an extent of (3, 4, 12), so they
		// reach at least as far as the faces.
		DrawCoordinateSystem(PDI, Placement.Location, Placement.Rotation.Rotator(), Box.Extent.Size(), SDPG_Foreground);
	}

	// Drawn whether enabled or not: a switched-off plane can still be picked and switched on again.
	void DrawLimitShape(FPrimitiveDrawInterface* PDI, const FPlanarLimit& Plane, const FDrawnPlacement& Placement,
		const FMaterialRenderProxy* Material)
	{
		// The matrix is built on the assumption of a unit quaternion; one of another length would
		// distort the plane and its arrow.
		const FMatrix PlaneToComponent =
			FQuatRotationTranslationMatrix(Placement.Rotation.GetNormalized(), Placement.Location);
		// 200 is the reach to each side of the location, so the drawn square is 400 units across.
		DrawPlane10x10(PDI, PlaneToComponent, 200.f, FVector2D(0.0, 0.0), FVector2D(1.0, 1.0), Material, SDPG_World);
		// DrawDirectionalArrow points along local X. A pitch of 90 degrees turns X onto Z, and
		// since the left matrix applies first, the arrow ends up along the plane's own Z axis.
		const FMatrix NormalToComponent = FRotationMatrix(FRotator(90.0, 0.0, 0.0)) * PlaneToComponent;
		DrawDirectionalArrow(PDI, NormalToComponent, FLinearColor::Blue, 50.f, 20.f, SDPG_Foreground, 0.5f);
	}

	// Only the movement along the axes the sync bone applies, scaled as it is applied.
	double FilterSyncDirection(double Value, ESyncBoneDirection Direction, double Scale)
	{
		// The sign is tested before scaling. A value of -3 with scale 0.5 gives -1.5 for Negative
		// or Both, and 0 for Positive.
		switch (Direction)
		{
		case ESyncBoneDirection::Both:
			return Value * Scale;
		case ESyncBoneDirection::Positive:
			return Value > 0.0 ? Value * Scale : 0.0;
		case ESyncBoneDirection::Negative:
			return Value < 0.0 ? Value * Scale : 0.0;
		default:
			return 0.0;
		}
	}

	// Shows the movement that is applied after direction filter and scale, starting at the bone's
	// initial pose location. DrawSyncBones draws the full, unfiltered movement beside it.
	void DrawSyncBoneArrow(FPrimitiveDrawInterface* PDI, const FBounzelPhysicsSyncBone& SyncBone)
	{
		const FVector& Delta = SyncBone.DeltaDistance;
		// The scale is applied in single precision, as the node applies it.
		const FVector Scale(float(SyncBone.GlobalScale.X), float(SyncBone.GlobalScale.Y),
			float(SyncBone.GlobalScale.Z));
		// Each axis has its own direction setting and scale, so the arrow may point elsewhere than
		// DeltaDistance does.
		const FVector Applied(FilterSyncDirection(Delta.X, SyncBone.ApplyDirectionX, Scale.X),
			FilterSyncDirection(Delta.Y, SyncBone.ApplyDirectionY, Scale.Y),
			FilterSyncDirection(Delta.Z, SyncBone.ApplyDirectionZ, Scale.Z));
		const double SizeSquared = Applied.SizeSquared();
		// Normalizes by hand. A squared length of exactly 1 is used as it is, and one below 1.e-8,
		// a movement shorter than 0.0001, keeps the zero vector so that nothing is divided by
		// almost zero. An applied movement of (3, 4, 0) has squared length 25 and becomes (0.6,
		// 0.8, 0).
		FVector Direction = FVector::ZeroVector;
		if (SizeSquared == 1.0)
		{
			Direction = Applied;
		}
		else if (SizeSquared >= 1.e-8)
		{
			Direction = Applied / FMath::Sqrt(SizeSquared);
		}
		const FMatrix ArrowToComponent =
			FRotationTranslationMatrix(FRotationMatrix::MakeFromX(Direction).Rotator(), SyncBone.InitialPoseLocation);
		// The arrow is as long as the applied movement, 5 in the example above.
		DrawDirectionalArrow(PDI, ArrowToComponent, FLinearColor::Green, float(FMath::Sqrt(SizeSquared)), 2.f,
			SDPG_Foreground, 0.f);
	}

	// Length is passed in so that a caller drawing both ways measures the distance once. It should
	// match the distance from From to To, or the head misses its target.
	void DrawArrowBetween(FPrimitiveDrawInterface* PDI, const FVector& From, const FVector& To, double Length)
	{
		// Coinciding points yield a zero direction here instead of a division by zero.
		FMatrix ArrowToComponent = FRotationMatrix::MakeFromX((To - From).GetSafeNormal(1.e-8));
		// MakeFromX gives a rotation only, so the start point has to be set afterwards.
		ArrowToComponent.SetOrigin(From);
		DrawDirectionalArrow(PDI, ArrowToComponent, FLinearColor::Red, float(Length), 1.f, SDPG_Foreground, 0.f);
	}
}

void FBounzelPhysicsEditMode::Render(const FSceneView* View, FViewport* Viewport, FPrimitiveDrawInterface* PDI)
{
	// Only the node's own drawing depends on these checks; the base class renders in either case.
	if (PDI && IsNodeEvaluating() && IsPreviewMeshReady())
	{
		// The engine's constraint materials tell the sources apart: X for the node's own limits
		// and the angle cones, Y for limits from the data arrays, Z for the sync bone markers.
		// Physics asset limits use a separate material, chosen in DrawLimitKind.
		const FMaterialRenderProxy* const NodeMaterial = GEngine->ConstraintLimitMaterialX->GetRenderProxy();
		const FMaterialRenderProxy* const AssetMaterial = GEngine->ConstraintLimitMaterialY->GetRenderProxy();
		const FMaterialRenderProxy* const MarkerMaterial = GEngine->ConstraintLimitMaterialZ->GetRenderProxy();
		// Safe to dereference because IsNodeEvaluating has already tested the pointer.
		const UAnimGraphNode_BounzelPhysics& Switches = *EditorGraphNode;
		if (Switches.bEnableDebugDrawBone)
		{
			DrawBones(PDI);
		}
		if (Switches.bEnableDebugDrawLimitAngle)
		{
			DrawAngleLimits(PDI, NodeMaterial);
		}
		if (Switches.bEnableDebugDrawSyncBone)
		{
			DrawSyncBones(PDI, MarkerMaterial);
		}
		if (Switches.bEnableDebugDrawSphereLimit)
		{
			DrawLimitKind<BounzelPhysicsEd::FSphericalKind>(PDI, NodeMaterial, AssetMaterial);
		}
		if (Switches.bEnableDebugDrawCapsuleLimit)
		{
			DrawLimitKind<BounzelPhysicsEd::FCapsuleKind>(PDI, NodeMaterial, AssetMaterial);
		}
		if (Switches.bEnableDebugDrawBoxLimit)
		{
			DrawLimitKind<BounzelPhysicsEd::FBoxKind>(PDI, NodeMaterial, AssetMaterial);
		}
		if (Switches.bEnableDebugDrawPlanerLimit)
		{
			DrawLimitKind<BounzelPhysicsEd::FPlanarKind>(PDI, NodeMaterial, AssetMaterial);
		}
		if (Switches.bEnableDebugDrawBoneConstraint)
		{
			DrawBoneConstraints(PDI);
		}
		if (Switches.bEnableDebugDrawExternalForce)
		{
			DrawExternalForces(PDI);
		}
		// Without this reset, the marker and whatever the base class draws could be picked as if
		// they belonged to a limit.
		PDI->SetHitProxy(nullptr);
		// No switch governs the marker, so a selection stays visible even when the drawing of its
		// limit kind is off.
		DrawSelectedLimitMarker(PDI);
	}
	FAnimNodeEditMode::Render(View, Viewport, PDI);
}

// Both pointers are tested before use, and callers rely on that. DrawHUD asks the same question to
// choose between its help text and its notice.
bool FBounzelPhysicsEditMode::IsNodeEvaluating() const
{
	return PreviewRuntimeNode && EditorGraphNode && PreviewRuntimeNode->GetAlpha() > MinDrawnAlpha
		&& PreviewRuntimeNode->IsRecentlyEvaluated();
}

// A missing component, a component without a mesh and a mesh without a skeleton all count as not
// ready.
bool FBounzelPhysicsEditMode::IsPreviewMeshReady() const
{
	const USkeletalMeshComponent* const MeshComponent = GetPreviewMeshComponent();
	const USkeletalMesh* const Mesh = MeshComponent ? MeshComponent->GetSkeletalMeshAsset() : nullptr;
	return Mesh && Mesh->GetSkeleton();
}

void FBounzelPhysicsEditMode::DrawBones(FPrimitiveDrawInterface* PDI) const
{
	const TArray<FBounzelPhysicsModifyBone>& Bones = PreviewRuntimeNode->ModifyBones;
	for (const FBounzelPhysicsModifyBone& Bone : Bones)
	{
		const FVector Location = ToComponentSpace(Bone.Location);
		PDI->DrawPoint(Location, FLinearColor::White, 5.f, SDPG_Foreground);
		// Without a radius only the centre point is shown.
		if (Bone.PhysicsSettings.Radius > 0.f)
		{
			// The order decides when several flags are set: a bone marked both bBridgeDummy and
			// bDummy is green, not red.
			const FColor Color = Bone.bBridgeDummy ? FColor::Green
				: Bone.bInterBoneDummy             ? FColor::Cyan
				: Bone.bDummy                      ? FColor::Red
												   : FColor::Yellow;
			DrawWireSphere(PDI, Location, FLinearColor(Color), Bone.PhysicsSettings.Radius, 16, SDPG_Foreground);
		}
		// Links are drawn from the parent's side, and an index outside the array is passed over.
		for (const int32 ChildIndex : Bone.ChildIndices)
		{
			if (Bones.IsValidIndex(ChildIndex))
			{
				DrawDashedLine(PDI, Location, ToComponentSpace(Bones[ChildIndex].Location), FLinearColor::White, 1.0,
					SDPG_Foreground);
			}
		}
	}
}

void FBounzelPhysicsEditMode::DrawAngleLimits(FPrimitiveDrawInterface* PDI,
	const FMaterialRenderProxy* NodeMaterial) const
{
	const TArray<FBounzelPhysicsModifyBone>& Bones = PreviewRuntimeNode->ModifyBones;
	for (const FBounzelPhysicsModifyBone& Bone : Bones)
	{
		// A chain's root has no valid parent to hang the cone on, and an angle of 0 or less means
		// there is no cone to show.
		if (Bone.bSkipSimulate || Bone.PhysicsSettings.LimitAngle <= 0.f || !Bones.IsValidIndex(Bone.ParentIndex))
		{
			continue;
		}
		// Both ends use PrevLocation, unlike DrawBones, so that the direction comes from one and
		// the same set of positions. Mixing it with Location would tilt the cone.
		const FVector ParentLocation = ToComponentSpace(Bones[Bone.ParentIndex].PrevLocation);
		const FVector Direction = ToComponentSpace(Bone.PrevLocation) - ParentLocation;
		// The cone's tip sits at the parent and its axis points at the bone. The scale stands on
		// the left so that it applies first and enlarges only the cone, not the parent's position.
		const FMatrix ConeToComponent =
			FScaleMatrix(5.0) * FRotationTranslationMatrix(Direction.Rotation(), ParentLocation);
		// DrawCone takes radians: a limit of 30 degrees becomes about 0.5236. The same angle on
		// both axes makes the cone round.
		const float Angle = float(Bone.PhysicsSettings.LimitAngle * DegreesToRadians);
		DrawCone(PDI, ConeToComponent, Angle, Angle, 24, true, FLinearColor::White, NodeMaterial, SDPG_World);
	}
}

void FBounzelPhysicsEditMode::DrawSyncBones(FPrimitiveDrawInterface* PDI,
	const FMaterialRenderProxy* MarkerMaterial) const
{
	// Sync bones keep their positions in component space whatever the simulation space.
	for (const FBounzelPhysicsSyncBone& SyncBone : PreviewRuntimeNode->SyncBones)
	{
		const FVector& Start = SyncBone.InitialPoseLocation;
		// The end point includes the whole delta, before any direction filter or scale.
		const FVector End = Start + SyncBone.DeltaDistance;
		DrawBox(PDI, FTranslationMatrix(Start), FVector(1.0), MarkerMaterial, SDPG_World);
		DrawBox(PDI, FTranslationMatrix(End), FVector(1.0), MarkerMaterial, SDPG_World);
		DrawDashedLine(PDI, Start, End, FLinearColor::Green, 0.1, SDPG_World);
		if (SyncBone.bEnableDistanceAttenuation)
		{
			// The attenuation spheres surround the moved position, not the initial one, and a
			// radius of 0 or less draws none.
			if (SyncBone.AttenuationInnerRadius > 0.f)
			{
				DrawWireSphere(PDI, End, FLinearColor(0.f, 0.8f, 1.f, 1.f), SyncBone.AttenuationInnerRadius, 24,
					SDPG_World);
			}
			if (SyncBone.AttenuationOuterRadius > 0.f)
			{
				DrawWireSphere(PDI, End, FLinearColor(0.f, 0.3f, 0.f, 1.f), SyncBone.AttenuationOuterRadius, 24,
					SDPG_World);
			}
		}
		DrawSyncBoneArrow(PDI, SyncBone);
		for (const FBounzelPhysicsSyncTargetRoot& Root : SyncBone.TargetRoots)
		{
			Root.DebugDraw(PDI, PreviewRuntimeNode);
			for (const FBounzelPhysicsSyncTarget& Child : Root.ChildTargets)
			{
				Child.DebugDraw(PDI, PreviewRuntimeNode);
			}
		}
	}
}

// Draws one kind of limit from both of the runtime node's arrays. KindType supplies the limit type
// and the access to its own and data arrays, so the index loops are the same for every shape.
template <typename KindType>
void FBounzelPhysicsEditMode::DrawLimitKind(FPrimitiveDrawInterface* PDI, const FMaterialRenderProxy* NodeMaterial,
	const FMaterialRenderProxy* AssetMaterial) const
{
	using LimitType = typename KindType::LimitType;
	constexpr bool bPlanar = std::is_same_v<LimitType, FPlanarLimit>;
	constexpr ECollisionLimitType Type = GetLimitType(static_cast<const LimitType*>(nullptr));
	// Stays null until the material exists; physics asset limits of the non-planar kinds are then
	// left out.
	const FMaterialRenderProxy* const PhysicsAssetMaterial =
		PhysicsAssetLimitMaterial && PhysicsAssetLimitMaterial->IsValidLowLevel()
		? PhysicsAssetLimitMaterial->GetRenderProxy()
		: nullptr;

	// A proxy names the array drawn from through its source, whatever source the element itself claims, so that a
	// click edits or deletes the very limit that was drawn.
	const auto DrawOne = [this, PDI](const LimitType& Limit, int32 Index, const FMaterialRenderProxy* Material,
							 const ECollisionSourceType* ProxySource)
	{
		// Hit proxies are reference counted and held by the drawing interface, so there is no
		// delete here. A null source draws the shape without making it clickable.
		PDI->SetHitProxy(ProxySource ? new HBounzelPhysicsHitProxy(Type, Index, *ProxySource) : nullptr);
		DrawLimitShape(PDI, Limit, {ToComponentSpace(Limit.Location), ToComponentSpace(Limit.Rotation)}, Material);
		PDI->SetHitProxy(nullptr);
	};

	const TArray<LimitType>& OwnLimits = KindType::GetOwnArray(*PreviewRuntimeNode);
	const ECollisionSourceType OwnSource = ECollisionSourceType::AnimNode;
	for (int32 Index = 0; Index < OwnLimits.Num(); ++Index)
	{
		DrawOne(OwnLimits[Index], Index, NodeMaterial, &OwnSource);
	}

	const TArray<LimitType>& DataLimits = KindType::GetDataArray(*PreviewRuntimeNode);
	for (int32 Index = 0; Index < DataLimits.Num(); ++Index)
	{
		const LimitType& Limit = DataLimits[Index];
		const bool bFromAsset = Limit.SourceType == ECollisionSourceType::DataAsset;
		// Planes in the data array are drawn whatever source they claim; the other shapes must
		// come from the data asset to be clickable.
		if (bPlanar || bFromAsset)
		{
			// A plane here that claims AnimNode would send a click to the node's own array at the
			// same index. It is therefore reported as DataAsset, while other sources are kept.
			const ECollisionSourceType DataSource =
				Limit.SourceType == ECollisionSourceType::AnimNode ? ECollisionSourceType::DataAsset : Limit.SourceType;
			DrawOne(Limit, Index, AssetMaterial, &DataSource);
		}
		else if (PhysicsAssetMaterial)
		{
			// The null source makes these limits display only: they can be seen but not selected
			// by a click.
			DrawOne(Limit, Index, PhysicsAssetMaterial, nullptr);
		}
	}
}

void FBounzelPhysicsEditMode::DrawBoneConstraints(FPrimitiveDrawInterface* PDI) const
{
	const TArray<FBounzelPhysicsModifyBone>& Bones = PreviewRuntimeNode->ModifyBones;
	for (const FModifyBoneConstraint& Constraint : PreviewRuntimeNode->MergedBoneConstraints)
	{
		// A constraint can be drawn only when both of its bones are in ModifyBones.
		if (!Bones.IsValidIndex(Constraint.ModifyBoneIndex1) || !Bones.IsValidIndex(Constraint.ModifyBoneIndex2))
		{
			continue;
		}
		const FVector Location1 = ToComponentSpace(Bones[Constraint.ModifyBoneIndex1].PrevLocation);
		const FVector Location2 = ToComponentSpace(Bones[Constraint.ModifyBoneIndex2].PrevLocation);
		const double Distance = FVector::Dist(Location1, Location2);
		// Two arrows of equal length in opposite directions look like one line with a head at each
		// end.
		DrawArrowBetween(PDI, Location1, Location2, Distance);
		DrawArrowBetween(PDI, Location2, Location1, Distance);
	}
}

void FBounzelPhysicsEditMode::DrawExternalForces(FPrimitiveDrawInterface* PDI) const
{
	for (FInstancedStruct& Element : PreviewRuntimeNode->ExternalForces)
	{
		FBounzelPhysics_ExternalForce* const Force = FBounzelPhysics_ExternalForce::FromInstancedStruct(Element);
		// An element that yields no external force is skipped without ending the loop.
		if (!Force)
		{
			continue;
		}
		// The force is asked once per bone, so 3 forces on 40 bones make 120 calls.
		for (const FBounzelPhysicsModifyBone& Bone : PreviewRuntimeNode->ModifyBones)
		{
			Force->AnimDrawDebugForEditMode(Bone, *PreviewRuntimeNode, PDI);
		}
	}
}

void FBounzelPhysicsEditMode::DrawSelectedLimitMarker(FPrimitiveDrawInterface* PDI) const
{
	// Null means that nothing is selected or that the selection no longer resolves to a limit.
	const FCollisionLimitBase* const Limit = GetSelectedRuntimeLimit();
	if (!Limit)
	{
		return;
	}
	// With no driving bone, or one that the pose lacks, the marker falls back to the component's
	// origin.
	FVector BoneLocation = FVector::ZeroVector;
	// The reference cannot be const: the pose may work out a component space transform only when
	// asked for it.
	FCSPose<FCompactHeapPose>& Pose = PreviewRuntimeNode->ForwardedPose;
	const int32 NumPoseBones = Pose.GetPose().GetNumBones();
	if (Limit->DrivingBone.BoneIndex >= 0 && NumPoseBones > 0)
	{
		// DrivingBone stores a mesh bone index, while the pose holds only the bones it needs under
		// compact indices. The mesh index must be converted before the lookup.
		const FCompactPoseBoneIndex CompactIndex =
			Pose.GetPose().GetBoneContainer().MakeCompactPoseIndex(FMeshPoseBoneIndex(Limit->DrivingBone.BoneIndex));
		// A bone left out of the pose (another level of detail) has no transform to draw at.
		if (CompactIndex.IsValid() && CompactIndex.GetInt() < NumPoseBones)
		{
			BoneLocation = Pose.GetComponentSpaceTransform(CompactIndex).GetTranslation();
		}
	}
	PDI->DrawPoint(BoneLocation, FLinearColor::White, 10.f, SDPG_Foreground);
	DrawDashedLine(PDI, ToComponentSpace(Limit->Location), BoneLocation, FLinearColor::White, 1.0, SDPG_Foreground);
	// The axes stand at the bone but show the limit's rotation. The bone's position is in
	// component space already and needs no conversion; the limit's values do.
	DrawCoordinateSystem(PDI, BoneLocation, ToComponentSpace(Limit->Rotation).Rotator(), 20.f, SDPG_Foreground);
}
