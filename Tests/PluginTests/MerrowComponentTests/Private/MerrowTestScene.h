#pragma once

#if WITH_DEV_AUTOMATION_TESTS

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

class AActor;
class FAutomationTestBase;
class UMaterial;
class UMerrowSampler;
class USkeletalMesh;
class USkeletalMeshComponent;
class UTextureRenderTarget2D;
class UWorld;

namespace Merrow::Tests
{
	// Bones of the test skeleton: root -> spine -> hand, and the socket "grip" on the hand.
	extern const FName RootBone;
	extern const FName SpineBone;
	extern const FName HandBone;
	extern const FName GripSocket;

	/** One decal slot as a material reads it: five RGBA16f texels. */
	struct FDecodedDecal
	{
		FVector Location = FVector::ZeroVector;
		FVector BasisX = FVector::ZeroVector;
		FVector BasisY = FVector::ZeroVector;
		FVector BasisZ = FVector::ZeroVector;
		FVector Info = FVector::ZeroVector;
		// Alpha of each of the five texels.
		float Alpha[5] = {};

		// A freed or cleared slot: every texel (0, 0, 0, 1).
		bool IsFree() const;
	};

	// Half-float storage keeps about three significant digits: compares within that, plus Slack.
	bool TestHalfNear(FAutomationTestBase& Test, const FString& What, const FVector& Actual, const FVector& Expected,
		double Slack = 1e-3);

	// IEEE binary16 to float, written from the format's definition rather than through the engine's half type.
	float DecodeHalf(uint16 Bits);
	// The decal of a slot in the target's texels; a slot beyond the target's width decodes as all zero.
	FDecodedDecal DecodeSlot(UTextureRenderTarget2D* Target, int32 Slot);

	/**
	 * A world with one actor whose root is a skeletal mesh component (three bones, one socket) and which owns a
	 * sampler with an overlay material of its own. Everything is destroyed with the scene.
	 */
	class FMerrowTestScene
	{
	public:
		explicit FMerrowTestScene(EWorldType::Type WorldType = EWorldType::Game);
		~FMerrowTestScene();

		// Another skeletal mesh component of the actor, registered; optionally following the main mesh.
		USkeletalMeshComponent* AddMeshComponent(const TCHAR* Name, USkeletalMeshComponent* Leader = nullptr);
		UMerrowSampler* AddSampler(const TCHAR* Name);
		// Turns the spine and the hand away from the reference pose.
		void PoseMesh(const FRotator& SpineRotation, const FRotator& HandRotation);
		// The bone's reference-pose component-space transform, composed here from the reference skeleton's locals.
		FTransform RefPoseComponentSpace(FName Bone) const;
		// The bone's current world transform, composed here from the local pose and the component's world transform.
		FTransform CurrentBoneWorld(FName Bone) const;

		UWorld* World = nullptr;
		AActor* Actor = nullptr;
		USkeletalMesh* SkeletalMesh = nullptr;
		USkeletalMeshComponent* MeshComponent = nullptr;
		UMaterial* OverlayMaterial = nullptr;
		UMerrowSampler* Sampler = nullptr;

	private:
		FTransform ComposeUp(FName Bone, const TArray<FTransform>& Locals) const;
	};

	// A save slot name that no other test run uses; the slot is deleted when the guard goes.
	class FScopedSaveSlot
	{
	public:
		explicit FScopedSaveSlot(const TCHAR* Purpose);
		~FScopedSaveSlot();
		const FString Name;
	};
}

#endif
