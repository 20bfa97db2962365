// Collision limits: simple colliders attached to animated bones that the simulated bones may not enter.
#pragma once

#include "CoreMinimal.h"
#include "Animation/BoneReference.h"
#include "BoneControllers/AnimNode_AnimDynamics.h"
#include "BounzelPhysicsTypes.h"
#include "HAL/UnrealMemory.h"
#include "BounzelPhysicsCollisionLimits.generated.h"

UENUM()
enum class ECollisionLimitType : uint8
{
	None,
	Spherical,
	Capsule,
	Box,
	Planar,
};

/** リミットの出所。
 Where a limit came from. */
UENUM()
enum class ECollisionSourceType : uint8
{
	/** ノードに設定されたリミット / Set on the node */
	AnimNode,
	/** リミットデータアセットから / Taken from the limits data asset */
	DataAsset,
	/** フィジックスアセットから / Built from the physics asset */
	PhysicsAsset,
};

/** Where a limit was last placed on its driving bone and what that was worked out from: the same inputs, bit for bit,
 place it there again without the transforms. */
struct FCollisionLimitPlacement
{
	FTransform DrivingBoneTransform = FTransform::Identity;
	FVector OffsetLocation = FVector::ZeroVector;
	FRotator OffsetRotation = FRotator::ZeroRotator;
	EBounzelPhysicsSimulationSpace SimulationSpace = EBounzelPhysicsSimulationSpace::ComponentSpace;
	// Read only outside component space, where the placement is converted with it.
	FTransform ComponentToSimulation = FTransform::Identity;
	FVector Location = FVector::ZeroVector;
	FQuat Rotation = FQuat::Identity;
	bool bTaken = false;
};

/** A driving bone's component-space transform and the same taken into the bone's own space, where limit offsets apply:
 one for all the limits on the bone while the bone stays where it was, bit for bit. */
struct FCollisionLimitBoneSpace
{
	FTransform ComponentSpace = FTransform::Identity;
	FTransform BoneSpace = FTransform::Identity;
	bool bTaken = false;
};

/** ボーンに付くコリジョンリミットの基底。
 Base of the collision limits attached to a bone. */
USTRUCT()
struct alignas(16) FCollisionLimitBase
{
	GENERATED_BODY()

	FCollisionLimitBase() : FCollisionLimitBase(ECollisionLimitType::None) {}

	explicit FCollisionLimitBase(ECollisionLimitType InType)
	{
#if WITH_EDITORONLY_DATA
		Guid = FGuid::NewGuid();
		Type = InType;
#endif
	}

	/** リミットが付くボーン。
	 Bone the limit is attached to. */
	UPROPERTY(EditAnywhere, Category = "CollisionLimitBase")
	FBoneReference DrivingBone;

	/** ドライビングボーンのローカル空間での位置。
	 Position in the driving bone's local frame. */
	UPROPERTY(EditAnywhere, Category = "CollisionLimitBase")
	FVector OffsetLocation = FVector::ZeroVector;

	/** ドライビングボーンに対する回転。
	 Rotation relative to the driving bone. */
	UPROPERTY(EditAnywhere, Category = "CollisionLimitBase", meta = (ClampMin = "-360", ClampMax = "360"))
	FRotator OffsetRotation = FRotator::ZeroRotator;

	/** シミュレーション空間での位置（配置で更新）。
	 Position in the simulation space, written by placement. */
	UPROPERTY()
	FVector Location = FVector::ZeroVector;

	/** シミュレーション空間での回転（配置で更新）。
	 Rotation in the simulation space, written by placement. */
	UPROPERTY()
	FQuat Rotation = FQuat::Identity;

	/** 無効なリミットは押し出しで無視される。
	 A disabled limit is skipped by the push-out. */
	UPROPERTY()
	bool bEnable = true;

	/** リミットの出所。
	 Where the limit came from. */
	UPROPERTY(VisibleAnywhere, Category = "CollisionLimitBase")
	ECollisionSourceType SourceType = ECollisionSourceType::AnimNode;

#if WITH_EDITORONLY_DATA
	/** エディタでリミットを識別する ID。
	 Identity of the limit in the editor. */
	UPROPERTY(VisibleAnywhere, Category = "Debug")
	FGuid Guid;

	UPROPERTY()
	ECollisionLimitType Type = ECollisionLimitType::None;
#endif

	/** The last placement on the driving bone (not for planes, which are placed every evaluation). */
	FCollisionLimitPlacement Placement;

	/** OffsetRotation as a quaternion, worked out again only after OffsetRotation changed (bit for bit). */
	const FQuat& GetOffsetQuaternion() const
	{
		if (!bOffsetQuaternionTaken || !IsSameAngle(OffsetQuaternionSource.Pitch, OffsetRotation.Pitch)
			|| !IsSameAngle(OffsetQuaternionSource.Yaw, OffsetRotation.Yaw)
			|| !IsSameAngle(OffsetQuaternionSource.Roll, OffsetRotation.Roll))
		{
			OffsetQuaternionSource = OffsetRotation;
			OffsetQuaternion = OffsetRotation.Quaternion();
			bOffsetQuaternionTaken = true;
		}
		return OffsetQuaternion;
	}

private:
	// Equal, and of the same sign when zero: the sine keeps the sign of a zero angle.
	static bool IsSameAngle(double A, double B) { return A == B && (A != 0.0 || 1.0 / A == 1.0 / B); }

	mutable FRotator OffsetQuaternionSource = FRotator::ZeroRotator;
	mutable FQuat OffsetQuaternion = FQuat::Identity;
	mutable bool bOffsetQuaternionTaken = false;
};

USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FSphericalLimit : public FCollisionLimitBase
{
	GENERATED_BODY()

	FSphericalLimit() : FCollisionLimitBase(ECollisionLimitType::Spherical) {}

	/** 球の半径。
	 Radius of the sphere. */
	UPROPERTY(EditAnywhere, Category = "SphericalLimit", meta = (ClampMin = "0"))
	float Radius = 5.0f;

	/** ボーンを球の内側に保つか外側に保つか。
	 Whether the bone stays inside or outside the sphere. */
	UPROPERTY(EditAnywhere, Category = "SphericalLimit")
	ESphericalLimitType LimitType = ESphericalLimitType::Outer;
};

USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FCapsuleLimit : public FCollisionLimitBase
{
	GENERATED_BODY()

	FCapsuleLimit() : FCollisionLimitBase(ECollisionLimitType::Capsule) {}

	/** カプセルの半径。
	 Radius of the capsule. */
	UPROPERTY(EditAnywhere, Category = "CapsuleLimit", meta = (ClampMin = "0"))
	float Radius = 5.0f;

	/** 両端の半球の中心間の距離（ローカル Z 軸方向）。
	 Distance between the centres of the two end hemispheres, along the local Z axis. */
	UPROPERTY(EditAnywhere, Category = "CapsuleLimit", meta = (ClampMin = "0"))
	float Length = 10.0f;

	/** The up axis turned by Rotation, worked out again only after Rotation changed (bit for bit). */
	const FVector& GetAxis() const
	{
		if (!bAxisTaken || FMemory::Memcmp(&AxisRotation, &Rotation, sizeof(FQuat)) != 0)
		{
			AxisRotation = Rotation;
			Axis = Rotation.RotateVector(FVector::UpVector);
			bAxisTaken = true;
		}
		return Axis;
	}

private:
	mutable FQuat AxisRotation = FQuat::Identity;
	mutable FVector Axis = FVector::UpVector;
	mutable bool bAxisTaken = false;
};

USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FBoxLimit : public FCollisionLimitBase
{
	GENERATED_BODY()

	FBoxLimit() : FCollisionLimitBase(ECollisionLimitType::Box) {}

	/** ローカル X, Y, Z 方向の半分のサイズ。
	 Half size along the local X, Y and Z axes. */
	UPROPERTY(EditAnywhere, Category = "BoxLimit")
	FVector Extent = FVector(5.0, 5.0, 5.0);
};

USTRUCT(BlueprintType)
struct BOUNZELPHYSICS_API FPlanarLimit : public FCollisionLimitBase
{
	GENERATED_BODY()

	FPlanarLimit() : FCollisionLimitBase(ECollisionLimitType::Planar) {}

	/** 平面（法線はローカル Z 軸、配置で更新）。
	 The plane: normal along the local Z axis, written by placement. */
	UPROPERTY()
	FPlane Plane = FPlane(0.0, 0.0, 0.0, 0.0);
};
