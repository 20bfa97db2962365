/*
 * Sets up a small world for the sampler tests and reads the sampler's render target back as
 * numbers. A scene creates world, actor, mesh and sampler in its constructor and destroys the
 * world in its destructor; tests spawn decals on its sampler and pass the data target to
 * DecodeSlot. Half floats are decoded and bone transforms composed here by hand, so expected
 * values do not come from the engine code they are compared with.
 */
#include "MerrowTestScene.h"
#include "Testing/StandInSkeletalMeshComponent.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/SkeletalMeshSocket.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Kismet/GameplayStatics.h"
#include "Materials/Material.h"
#include "Math/Float16Color.h"
#include "MerrowSampler.h"
#include "Misc/Guid.h"
#include "ReferenceSkeleton.h"
#include "TextureResource.h"
#include "Misc/AutomationTest.h"
#include "UObject/Package.h"

#include <cmath>
#include <limits>

namespace Merrow::Tests
{
	const FName RootBone(TEXT("root"));
	const FName SpineBone(TEXT("spine"));
	const FName HandBone(TEXT("hand"));
	const FName GripSocket(TEXT("grip"));

	// A default FDecodedDecal is not free, since its alphas are 0; that keeps a failed read apart
	// from a cleared slot.
	bool FDecodedDecal::IsFree() const
	{
		const FVector* Vectors[] = {&Location, &BasisX, &BasisY, &BasisZ, &Info};
		for (int32 Texel = 0; Texel < 5; ++Texel)
		{
			if (!Vectors[Texel]->IsZero() || Alpha[Texel] != 1.f)
			{
				return false;
			}
		}
		return true;
	}

	bool TestHalfNear(FAutomationTestBase& Test, const FString& What, const FVector& Actual, const FVector& Expected,
		double Slack)
	{
		for (int32 Axis = 0; Axis < 3; ++Axis)
		{
			// The relative part grows with the expected value and Slack covers values near zero.
			// For an expected 60 and the default Slack the limit is 0.06 + 0.001 = 0.061. The
			// first axis beyond it reports both vectors and ends the comparison.
			if (FMath::Abs(Actual[Axis] - Expected[Axis]) > FMath::Abs(Expected[Axis]) * 1e-3 + Slack)
			{
				Test.AddError(FString::Printf(TEXT("Expected '%s' to be %s, but it was %s."), *What,
					*Expected.ToString(), *Actual.ToString()));
				return false;
			}
		}
		return true;
	}

	// One sign bit, five exponent bits and ten fraction bits, from the top down. 0x4900 has
	// exponent 18 and fraction 256, so the result is (256 + 1024) * 2^-7 = 10.
	float DecodeHalf(uint16 Bits)
	{
		const float Sign = (Bits & 0x8000) ? -1.f : 1.f;
		const int32 Exponent = (Bits >> 10) & 0x1f;
		const int32 Fraction = Bits & 0x3ff;
		if (Exponent == 0)
		{
			// Zero and subnormals have no implicit leading bit, so the fraction is scaled
			// directly: 0x0001 gives 2^-24.
			return Sign * std::ldexp(static_cast<float>(Fraction), -24);
		}
		if (Exponent == 31)
		{
			return Fraction == 0 ? Sign * std::numeric_limits<float>::infinity()
								 : std::numeric_limits<float>::quiet_NaN();
		}
		// 1024 is the implicit leading bit; 25 is the exponent bias of 15 plus the ten fraction
		// bits.
		return Sign * std::ldexp(static_cast<float>(Fraction + 1024), Exponent - 25);
	}

	// A null target or a failed read returns the default decal, all zero including alpha.
	FDecodedDecal DecodeSlot(UTextureRenderTarget2D* Target, int32 Slot)
	{
		FDecodedDecal Decal;
		TArray<FFloat16Color> Texels;
		if (!Target || !Target->GameThread_GetRenderTargetResource()->ReadFloat16Pixels(Texels))
		{
			return Decal;
		}
		FVector* Vectors[] = {&Decal.Location, &Decal.BasisX, &Decal.BasisY, &Decal.BasisZ, &Decal.Info};
		for (int32 Texel = 0; Texel < 5; ++Texel)
		{
			// A slot takes five neighbouring texels of the first row, so slot 2 covers columns 10
			// to 14. Columns outside the read texels, negative ones included, keep their zeros.
			const int32 Column = Slot * 5 + Texel;
			if (!Texels.IsValidIndex(Column))
			{
				continue;
			}
			const FFloat16Color& Color = Texels[Column];
			*Vectors[Texel] =
				FVector(DecodeHalf(Color.R.Encoded), DecodeHalf(Color.G.Encoded), DecodeHalf(Color.B.Encoded));
			Decal.Alpha[Texel] = DecodeHalf(Color.A.Encoded);
		}
		return Decal;
	}

	namespace
	{
		// Reference pose: the spine stands up from the root, the hand reaches out from the spine, both turned so that
		// no product of their rotations commutes.
		const FTransform SpineRef(FRotator(0.0, 30.0, 0.0), FVector(0.0, 0.0, 50.0));
		const FTransform HandRef(FRotator(45.0, 0.0, 10.0), FVector(20.0, 0.0, 30.0));
		const FTransform GripLocal(FRotator(0.0, 90.0, 0.0), FVector(5.0, 0.0, 0.0));

		USkeletalMesh* MakeSkeletalMesh()
		{
			USkeletalMesh* Mesh = NewObject<USkeletalMesh>(GetTransientPackage());
			FReferenceSkeletonModifier Modifier(Mesh->GetRefSkeleton(), nullptr);
			// Parents are added before their children because the last argument of FMeshBoneInfo
			// is the parent's index. The resulting order, root 0, spine 1, hand 2, is what
			// PoseMesh relies on.
			Modifier.Add(FMeshBoneInfo(RootBone, RootBone.ToString(), INDEX_NONE), FTransform::Identity);
			Modifier.Add(FMeshBoneInfo(SpineBone, SpineBone.ToString(), 0), SpineRef);
			Modifier.Add(FMeshBoneInfo(HandBone, HandBone.ToString(), 1), HandRef);
			USkeletalMeshSocket* Socket = NewObject<USkeletalMeshSocket>(Mesh);
			Socket->SocketName = GripSocket;
			Socket->BoneName = HandBone;
			Socket->RelativeLocation = GripLocal.GetLocation();
			Socket->RelativeRotation = GripLocal.Rotator();
			Mesh->AddSocket(Socket);
			return Mesh;
		}
	}

	// The order matters: AddMeshComponent uses Actor and SkeletalMesh, and AddSampler uses Actor
	// and OverlayMaterial, so these must exist before the two calls.
	FMerrowTestScene::FMerrowTestScene(EWorldType::Type WorldType)
	{
		World = UWorld::CreateWorld(WorldType, false);
		Actor = World->SpawnActor<AActor>();
		SkeletalMesh = MakeSkeletalMesh();
		MeshComponent = AddMeshComponent(TEXT("Body"));
		Actor->SetRootComponent(MeshComponent);
		OverlayMaterial = NewObject<UMaterial>(GetTransientPackage());
		Sampler = AddSampler(TEXT("Sampler"));
	}

	FMerrowTestScene::~FMerrowTestScene()
	{
		World->DestroyWorld(false);
	}

	USkeletalMeshComponent* FMerrowTestScene::AddMeshComponent(const TCHAR* Name, USkeletalMeshComponent* Leader)
	{
		USkeletalMeshComponent* Component = NewObject<USkeletalMeshComponent>(Actor, FName(Name));
		// Mesh and leader are set before RegisterComponent, so the component is registered with
		// its bones and leader already in place.
		Component->SetSkeletalMesh(SkeletalMesh);
		if (Leader)
		{
			Component->SetLeaderPoseComponent(Leader);
		}
		Component->RegisterComponent();
		return Component;
	}

	UMerrowSampler* FMerrowTestScene::AddSampler(const TCHAR* Name)
	{
		UMerrowSampler* NewSampler = NewObject<UMerrowSampler>(Actor, FName(Name));
		// Settings go in before RegisterComponent, so registration already finds the overlay
		// material.
		NewSampler->OverlayBlendMaterial = OverlayMaterial;
		NewSampler->MinDecalDistance = 0.f;
		NewSampler->RegisterComponent();
		return NewSampler;
	}

	void FMerrowTestScene::PoseMesh(const FRotator& SpineRotation, const FRotator& HandRotation)
	{
		// Replaces the rotations alone; the bones keep their local offsets. Editing this array
		// does not recompute the component-space pose, hence the refresh at the end.
		TArray<FTransform>& Locals = MeshComponent->GetEditableBoneSpaceTransforms();
		Locals[1].SetRotation(SpineRotation.Quaternion());
		Locals[2].SetRotation(HandRotation.Quaternion());
		FStandInSkeletalMeshComponent::RefreshComponentSpaceFromBoneSpace(*MeshComponent);
	}

	// Walks from the bone up to the root. The left factor of an FTransform product applies first,
	// so the hand becomes hand * spine * root. Locals must have an entry for each bone index on
	// the way. A name that is not a bone, such as the socket, gives identity.
	FTransform FMerrowTestScene::ComposeUp(FName Bone, const TArray<FTransform>& Locals) const
	{
		const FReferenceSkeleton& RefSkeleton = SkeletalMesh->GetRefSkeleton();
		FTransform Result = FTransform::Identity;
		for (int32 Index = RefSkeleton.FindBoneIndex(Bone); Index != INDEX_NONE;
			Index = RefSkeleton.GetParentIndex(Index))
		{
			Result = Result * Locals[Index];
		}
		return Result;
	}

	// For the hand, the spine's yaw of 30 turns the offset (20, 0, 30) into about (17.3, 10, 30),
	// and the spine's height of 50 brings it to (17.3, 10, 80).
	FTransform FMerrowTestScene::RefPoseComponentSpace(FName Bone) const
	{
		return ComposeUp(Bone, SkeletalMesh->GetRefSkeleton().GetRefBonePose());
	}

	FTransform FMerrowTestScene::CurrentBoneWorld(FName Bone) const
	{
		return ComposeUp(Bone, MeshComponent->GetBoneSpaceTransforms()) * MeshComponent->GetComponentTransform();
	}

	FScopedSaveSlot::FScopedSaveSlot(const TCHAR* Purpose)
		: Name(FString::Printf(TEXT("MerrowTest_%s_%s"), Purpose, *FGuid::NewGuid().ToString()))
	{
	}

	FScopedSaveSlot::~FScopedSaveSlot()
	{
		// User index 0 has to match the one the tests save with. Running in the destructor, the
		// deletion also happens when a test leaves its block early.
		UGameplayStatics::DeleteGameInSlot(Name, 0);
	}
}

#endif
