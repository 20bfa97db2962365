/*
 * Keeps each decal in the reference-pose space of a skeletal mesh and writes it as five texels of
 * a one-row texture that the mesh materials read. A spawn makes sure a main mesh and registered
 * materials exist, converts the world placement through the bone, chooses a slot, then stores and
 * draws the result. SamplerState holds the slot bookkeeping and DataTarget the pixels, linked by
 * slot number. Materials get the texture, its width and the stored count as parameters, so they
 * must be registered again when the target changes. Saved state holds no pixels; loading redraws
 * the recorded decals.
 */
#include "MerrowSampler.h"

#include "AnimationRuntime.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/Canvas.h"
#include "Engine/SkeletalMeshSocket.h"
#include "Engine/SkinnedAsset.h"
#include "Engine/TextureRenderTarget2D.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Kismet/GameplayStatics.h"
#include "Kismet/KismetMaterialLibrary.h"
#include "Kismet/KismetRenderingLibrary.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "MerrowInstance.h"
#include "UObject/ConstructorHelpers.h"

namespace
{
	// Location, three basis axes and info take one texel each, in that order.
	constexpr int32 TexelsPerDecal = 5;
	// The widest texture the renderer takes (16384 texels) holds this many decals.
	constexpr int32 MaxDecalCapacity = 3276;
	// Slots beyond the texture are stored but not drawn; beyond this bound they would only exhaust memory.
	constexpr int32 MaxStoredSlot = 65535;
	// Creation, clearing and removal all write this color, so a freed slot looks the same as one
	// never used.
	const FLinearColor FreeSlotColor(0.f, 0.f, 0.f, 1.f);
	const FName TranslucentDecalMeshTag(TEXT("TranslucentDecalMesh"));

	FVector NormalizedAxis(const FVector& Axis)
	{
		const double SquaredLength = Axis.SizeSquared();
		// An axis with a squared length of at most 1e-8 (length 0.0001) is returned as it is,
		// which avoids dividing by zero.
		return SquaredLength > 1e-8 ? Axis / FMath::Sqrt(SquaredLength) : Axis;
	}
}

UMerrowSampler::UMerrowSampler()
{
	PrimaryComponentTick.bCanEverTick = false;
	// ConstructorHelpers finders may run only inside a constructor, and the static limits the
	// lookup to the first construction.
	static ConstructorHelpers::FObjectFinder<UMaterialInterface> OverlayMaterialFinder(
		TEXT("/MerrowComponent/M_MerrowOverlay"));
	if (OverlayMaterialFinder.Succeeded())
	{
		OverlayBlendMaterial = OverlayMaterialFinder.Object;
	}
}

void UMerrowSampler::BeginPlay()
{
	Super::BeginPlay();
}

int32 UMerrowSampler::GetDecalCapacity() const
{
	if (DataTarget)
	{
		// The existing texture decides, whatever MaxDecals says by now: a width of 500 gives 500 /
		// 5 = 100 slots. This also holds for a target shared by another sampler.
		return DataTarget->SizeX / TexelsPerDecal;
	}
	return FMath::Clamp(MaxDecals, 1, MaxDecalCapacity);
}

// Creates the texture at first use and returns the same one afterwards, so a later change of
// MaxDecals does not resize it.
UTextureRenderTarget2D* UMerrowSampler::GetDataTarget()
{
	if (DataTarget)
	{
		return DataTarget;
	}
	const int32 Capacity = GetDecalCapacity();
	if (Capacity != MaxDecals)
	{
		UE_LOG(LogTemp, Warning, TEXT("%s: MaxDecals %d is outside 1..%d; the data target holds %d decals"), *GetName(),
			MaxDecals, MaxDecalCapacity, Capacity);
	}
	// One row of Capacity * 5 texels, so 100 decals need 500 x 1. The half-float format keeps
	// negative values and values above 1, which positions and sizes need.
	DataTarget = UKismetRenderingLibrary::CreateRenderTarget2D(this, Capacity * TexelsPerDecal, 1, RTF_RGBA16f,
		FreeSlotColor, false, false);
	return DataTarget;
}

void UMerrowSampler::SetDecalParameters(UMaterialInstanceDynamic* Instance)
{
	UTextureRenderTarget2D* Target = GetDataTarget();
	const EMaterialParameterAssociation ParameterAssociation = Association;
	// The width the materials index with is the target's own, even after MaxDecals changed.
	const float TextureWidth =
		Target ? static_cast<float>(Target->SizeX) : static_cast<float>(GetDecalCapacity() * TexelsPerDecal);
	// DecalMax is a width in texels, not a number of decals: 500 for 100 slots.
	Instance->SetScalarParameterValueByInfo(FMaterialParameterInfo(TEXT("DecalMax"), ParameterAssociation, LayerIndex),
		TextureWidth);
	Instance->SetTextureParameterValueByInfo(FMaterialParameterInfo(TEXT("DecalInfo"), ParameterAssociation,
												 LayerIndex),
		Target);
	// Counts stored locations with their gaps: a single decal in slot 7 gives 8.
	Instance->SetScalarParameterValueByInfo(FMaterialParameterInfo(TEXT("DecalLast"), ParameterAssociation, LayerIndex),
		static_cast<float>(SamplerState.DecalLocations.Num()));
}

// The instances hold their own copy of the count, so it is sent again after locations are stored
// or cleared.
void UMerrowSampler::SetDecalLastOnMaterials() const
{
	const FMaterialParameterInfo DecalLast(TEXT("DecalLast"), Association, LayerIndex);
	for (UMaterialInstanceDynamic* Instance : Materials)
	{
		if (IsValid(Instance))
		{
			Instance->SetScalarParameterValueByInfo(DecalLast, static_cast<float>(SamplerState.DecalLocations.Num()));
		}
	}
}

void UMerrowSampler::SetupOverlayMaterial(USkeletalMeshComponent* Component)
{
	// A single instance, created once, is shared by the meshes set up in overlay mode.
	if (!OverlayBlendMaterialDynamic)
	{
		// Resolved only: a material that is not loaded gives no instance.
		UMaterialInterface* Parent = OverlayBlendMaterial.Get();
		if (!Parent)
		{
			return;
		}
		OverlayBlendMaterialDynamic =
			UKismetMaterialLibrary::CreateDynamicMaterialInstance(this, Parent, NAME_None, EMIDCreationFlags::None);
		if (!OverlayBlendMaterialDynamic)
		{
			return;
		}
	}
	// An instance dropped from Materials (new main mesh, clone) is registered again with the current parameters.
	if (!Materials.Contains(OverlayBlendMaterialDynamic))
	{
		SetDecalParameters(OverlayBlendMaterialDynamic);
		Materials.Add(OverlayBlendMaterialDynamic);
	}
	Component->SetOverlayMaterial(OverlayBlendMaterialDynamic);
}

void UMerrowSampler::SetupSlotMaterials(USkeletalMeshComponent* Component)
{
	for (int32 Slot = 0; Slot < Component->GetMaterials().Num(); ++Slot)
	{
		UMaterialInterface* Current = Component->GetMaterial(Slot);
		UMaterialInstanceDynamic* Instance = Cast<UMaterialInstanceDynamic>(Current);
		// A registered instance already has its parameters, so repeated set-up does not list it
		// twice.
		if (Instance && Materials.Contains(Instance))
		{
			continue;
		}
		// A dynamic instance already on the slot is reused, which keeps the parameter values set
		// on it; only other materials are wrapped in a new one.
		if (!Instance)
		{
			if (!IsValid(Current))
			{
				continue;
			}
			Instance = UMaterialInstanceDynamic::Create(Current, GetOuter());
			if (!Instance)
			{
				continue;
			}
			Component->SetMaterial(Slot, Instance);
		}
		SetDecalParameters(Instance);
		Materials.Add(Instance);
	}
}

void UMerrowSampler::SetupComponentMaterials(USkeletalMeshComponent* Component)
{
	if (!Component)
	{
		return;
	}
	switch (BlendMode)
	{
	case Overlay:
		SetupOverlayMaterial(Component);
		break;
	case Material:
		SetupSlotMaterials(Component);
		break;
	default:
		break;
	}
}

void UMerrowSampler::SetupMaterials()
{
	for (USkeletalMeshComponent* RenderMesh : RenderMeshes)
	{
		SetupComponentMaterials(RenderMesh);
	}
}

void UMerrowSampler::SetMeshComponent(USkeletalMeshComponent* MeshComponent, bool Child)
{
	if (!IsValid(MeshComponent))
	{
		return;
	}
	if (!Child)
	{
		if (AActor* Owner = GetOwner())
		{
			for (UActorComponent* Tagged :
				Owner->GetComponentsByTag(USkeletalMeshComponent::StaticClass(), TranslucentDecalMeshTag))
			{
				// The new main mesh itself may carry the tag; it must survive its own set-up.
				if (Tagged != MeshComponent)
				{
					Tagged->DestroyComponent(false);
				}
			}
		}
		Mesh = MeshComponent;
		// Instances of the former main mesh stop receiving updates; the set-up below registers
		// those of the new one.
		Materials.Empty();
	}
	RenderMeshes.Add(MeshComponent);
	SetupComponentMaterials(MeshComponent);
}

void UMerrowSampler::AutoSetup()
{
	AActor* Owner = GetOwner();
	if (!Owner)
	{
		return;
	}
	TArray<USkeletalMeshComponent*> Components;
	Owner->GetComponents(Components);
	Mesh = nullptr;
	// The main mesh must be set before its followers, because SetMeshComponent with Child false
	// empties Materials and would drop the instances registered for them.
	for (USkeletalMeshComponent* Component : Components)
	{
		if (!Component->LeaderPoseComponent.IsValid())
		{
			SetMeshComponent(Component, false);
			break;
		}
	}
	if (!Mesh)
	{
		return;
	}
	// Only direct followers of the main mesh join; a mesh led by some other component is left out.
	for (USkeletalMeshComponent* Component : Components)
	{
		if (Component->LeaderPoseComponent.Get() == Mesh)
		{
			SetMeshComponent(Component, true);
		}
	}
}

float UMerrowSampler::GetAdditionalData(int32 BoneIndex) const
{
	switch (AdditionalData)
	{
	case SpawnTime:
	{
		const UWorld* World = GetWorld();
		return World && !World->IsPreviewWorld() ? static_cast<float>(World->GetTimeSeconds()) : 0.f;
	}
	case DecalBoneID:
		return static_cast<float>(BoneIndex);
	default:
		return 0.f;
	}
}

int32 UMerrowSampler::ChooseAutomaticSlot()
{
	// The flag keeps this to one warning per sampler instead of one per spawn.
	if (DataTarget && MaxDecals != GetDecalCapacity() && !bWarnedCapacityMismatch)
	{
		bWarnedCapacityMismatch = true;
		UE_LOG(LogTemp, Warning,
			TEXT("%s: MaxDecals is %d but the data target holds %d decals; slots follow the target"), *GetName(),
			MaxDecals, GetDecalCapacity());
	}
	// Freed slots go first; without them the slots form a ring. With capacity 100, the initial -1
	// gives slot 0, and 99 wraps to 0 again, where the new decal overwrites the old one.
	const int32 Slot = SamplerState.EmptyIndexes.Num() > 0 ? SamplerState.EmptyIndexes[0]
														   : (SamplerState.LastDecalIndex + 1) % GetDecalCapacity();
	SamplerState.LastDecalIndex = Slot;
	return Slot;
}

// The checks that can refuse a decal come before a slot is chosen or a location stored, so a
// refused spawn uses up no slot.
int32 UMerrowSampler::SpawnDecal(FVector Location, FQuat Rotation, FName BoneName, float Size, int32 SubUV, int32 Index)
{
	FMerrowData Data;
	if (!Mesh)
	{
		AutoSetup();
	}
	if (!Mesh)
	{
		return Index;
	}
	// A mesh can be set while no material could be prepared, for instance because the overlay
	// material was not loaded yet, so each spawn tries again.
	if (Materials.IsEmpty())
	{
		SetMeshComponent(Mesh, false);
	}
	if (Materials.IsEmpty())
	{
		return Index;
	}
	const USkinnedAsset* SkinnedAsset = Mesh->GetSkinnedAsset();
	if (!SkinnedAsset)
	{
		return Index;
	}
	if (Index > MaxStoredSlot)
	{
		UE_LOG(LogTemp, Warning, TEXT("%s: decal slot %d is beyond %d; nothing spawned"), *GetName(), Index,
			MaxStoredSlot);
		return Index;
	}

	// A mesh socket moves rigidly with its bone, so the decal is kept in that bone's frame.
	const int32 BoneIndex = Mesh->GetBoneIndex(BoneName);
	FName FrameBoneName = BoneName;
	if (BoneIndex == INDEX_NONE)
	{
		if (const USkeletalMeshSocket* Socket = Mesh->GetSocketByName(BoneName))
		{
			FrameBoneName = Socket->BoneName;
		}
	}
	const FTransform BoneWorld = Mesh->GetSocketTransform(FrameBoneName, RTS_World);
	const FTransform BoneRefPose = FAnimationRuntime::GetComponentSpaceTransformRefPose(SkinnedAsset->GetRefSkeleton(),
		Mesh->GetBoneIndex(FrameBoneName));
	// Goes from world space into the animated bone's local space, then out through the same bone's
	// reference pose. With an unscaled mesh at the origin, whose bone has moved 20 units up
	// without turning, a hit at height 120 is stored at 100.
	Data.DecalLocation = BoneRefPose.TransformPosition(BoneWorld.InverseTransformPosition(Location));

	TArray<FVector>& Locations = SamplerState.DecalLocations;
	// With the default of 10, a decal is refused within about 3.16 units (the root of 10) of
	// another slot's location. Its own slot is skipped so that it can be moved slightly; zero or
	// less turns the check off.
	if (MinDecalDistance > 0.f)
	{
		for (int32 Slot = 0; Slot < Locations.Num(); ++Slot)
		{
			// The setting is compared with the squared distance.
			if (Slot != Index && MinDecalDistance > FVector::DistSquared(Data.DecalLocation, Locations[Slot]))
			{
				return Index;
			}
		}
	}

	// An index of 0 or more names the slot to write and replaces what it holds; a negative one
	// asks for an automatic slot.
	const int32 Slot = Index >= 0 ? Index : ChooseAutomaticSlot();
	if (Locations.Num() <= Slot)
	{
		Locations.SetNumZeroed(Slot + 1);
	}
	Locations[Slot] = Data.DecalLocation;
	if (Index >= 0)
	{
		SamplerState.LastDecalIndex = Locations.Num();
	}

	// Quaternion products apply from right to left: the world rotation is made relative to the
	// animated bone, then turned by the bone's reference pose, matching the location above.
	const FQuat RefRotation = BoneRefPose.GetRotation() * BoneWorld.GetRotation().Inverse() * Rotation;
	Data.BasisX = NormalizedAxis(RefRotation.GetAxisX());
	Data.BasisY = NormalizedAxis(RefRotation.GetAxisY());
	Data.BasisZ = NormalizedAxis(RefRotation.GetAxisZ());
	// BoneIndex belongs to the name that was passed in, so a socket gives -1 here although its
	// bone supplies the frame.
	Data.Info = FVector(Size, static_cast<double>(SubUV), GetAdditionalData(BoneIndex));

	// An explicit index may name a freed slot. It leaves the free list here even if drawing fails
	// later; otherwise an automatic spawn could overwrite the decal.
	SamplerState.EmptyIndexes.Remove(Slot);
	Data.Index = Slot;
	SpawnDecalFromData(Data);
	// Loading redraws from this map alone, so a decal spawned while the flag is off is not drawn
	// again after a save and load.
	if (EnableSaveGame)
	{
		SamplerState.Decals.Add(Slot, Data);
	}
	return Slot;
}

bool UMerrowSampler::DrawSlot(int32 Slot, const FLinearColor (&Colors)[TexelsPerDecal])
{
	UTextureRenderTarget2D* Target = GetDataTarget();
	if (!Target)
	{
		return false;
	}
	UCanvas* Canvas = nullptr;
	FVector2D CanvasSize;
	FDrawToRenderTargetContext Context;
	// The lines must be drawn between this call and EndDrawCanvasToRenderTarget, which submits
	// them.
	UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(this, Target, Canvas, CanvasSize, Context);
	if (!Canvas)
	{
		return false;
	}
	for (int32 Texel = 0; Texel < TexelsPerDecal; ++Texel)
	{
		// A one-texel vertical line at x = texel + 1 covers exactly that texel.
		const double X = static_cast<double>(Slot * TexelsPerDecal + Texel + 1);
		// Slot 2 covers texels 10 to 14, drawn at x = 11 to 15.
		Canvas->K2_DrawLine(FVector2D(X, 0.0), FVector2D(X, 1.0), 1.0f, Colors[Texel]);
	}
	UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(this, Context);
	return true;
}

void UMerrowSampler::SpawnDecalFromData(FMerrowData Data)
{
	// Loaded records arrive here without passing SpawnDecal, so the range is checked again before
	// the slot sizes and indexes the array.
	if (Data.Index < 0 || Data.Index > MaxStoredSlot)
	{
		UE_LOG(LogTemp, Warning, TEXT("%s: skipping a decal with slot %d, outside 0..%d"), *GetName(), Data.Index,
			MaxStoredSlot);
		return;
	}
	TArray<FVector>& Locations = SamplerState.DecalLocations;
	if (Locations.Num() <= Data.Index)
	{
		Locations.SetNumZeroed(Data.Index + 1);
	}
	Locations[Data.Index] = Data.DecalLocation;
	const FLinearColor Colors[TexelsPerDecal] = {FLinearColor(Data.DecalLocation), FLinearColor(Data.BasisX),
		FLinearColor(Data.BasisY), FLinearColor(Data.BasisZ), FLinearColor(Data.Info)};
	// After a failed draw the location stays stored, but the materials keep their previous count.
	if (!DrawSlot(Data.Index, Colors))
	{
		return;
	}
	SamplerState.EmptyIndexes.Remove(Data.Index);
	SetDecalLastOnMaterials();
}

void UMerrowSampler::RemoveDecal(int32 Index)
{
	// The default of -1 does nothing, which also covers an instance that never received a slot.
	if (Index < 0)
	{
		return;
	}
	// A removed decal must not come back with the next save and load.
	SamplerState.Decals.Remove(Index);
	// A slot beyond the texture was never drawn; freeing it would hand it to the next automatic spawn. The capacity is
	// the target's once it exists.
	GetDataTarget();
	if (Index >= GetDecalCapacity())
	{
		return;
	}
	SamplerState.EmptyIndexes.Add(Index);
	const FLinearColor Colors[TexelsPerDecal] = {FreeSlotColor, FreeSlotColor, FreeSlotColor, FreeSlotColor,
		FreeSlotColor};
	DrawSlot(Index, Colors);
}

void UMerrowSampler::ClearAllDecals()
{
	// Without a texture nothing has been drawn, so clearing does not create one.
	if (DataTarget)
	{
		UKismetRenderingLibrary::ClearRenderTarget2D(this, DataTarget, FreeSlotColor);
	}
	SamplerState.DecalLocations.Empty();
	SamplerState.LastDecalIndex = 0;
	SamplerState.Decals.Empty();
	SetDecalLastOnMaterials();
}

FMerrowSamplerState UMerrowSampler::GetSamplerState() const
{
	return SamplerState;
}

void UMerrowSampler::SetSamplerState(FMerrowSamplerState State)
{
	// Clearing must come first: it erases the old pixels and also empties fields that the next
	// line fills.
	ClearAllDecals();
	SamplerState = MoveTemp(State);
	// Slots outside the texture would be handed out by automatic spawns without ever being drawn.
	const int32 Capacity = GetDecalCapacity();
	const int32 Dropped =
		SamplerState.EmptyIndexes.RemoveAll([Capacity](int32 Slot) { return Slot < 0 || Slot >= Capacity; });
	if (Dropped > 0)
	{
		UE_LOG(LogTemp, Warning, TEXT("%s: skipping %d freed slots outside 0..%d"), *GetName(), Dropped, Capacity - 1);
	}
	// Below -1 the ring step would give a negative slot: -5 leads to (-5 + 1) % 100 = -4, since
	// C++ keeps the sign.
	SamplerState.LastDecalIndex = FMath::Max(SamplerState.LastDecalIndex, -1);
	// SpawnDecalFromData does not touch Decals, so the map can be walked while it runs.
	for (const TPair<int32, FMerrowData>& Decal : SamplerState.Decals)
	{
		SpawnDecalFromData(Decal.Value);
	}
}

void UMerrowSampler::CloneDecals(UMerrowSampler* Source)
{
	if (!Source)
	{
		return;
	}
	const FMerrowSamplerState SourceState = Source->GetSamplerState();
	SamplerState.DecalLocations = SourceState.DecalLocations;
	SamplerState.EmptyIndexes = SourceState.EmptyIndexes;
	SamplerState.LastDecalIndex = SourceState.LastDecalIndex;
	MaxDecals = Source->MaxDecals;
	// Creates the source's texture if it has none yet. Both samplers draw into it from here on,
	// while their slot lists are separate copies.
	DataTarget = Source->GetDataTarget();
	// Emptying the list makes SetupMaterials register the instances again, and because DataTarget
	// is already replaced they receive the shared texture.
	Materials.Empty();
	SetupMaterials();
}

void UMerrowSampler::UpdateAllDecals()
{
	AActor* Owner = GetOwner();
	if (!Owner)
	{
		return;
	}
	TArray<UMerrowInstance*> Instances;
	Owner->GetComponents(Instances);
	for (UMerrowInstance* Instance : Instances)
	{
		// Each instance uses its own Index here, not the slot kept in InstanceMap.
		Instance->UpdateDecal();
	}
}

void UMerrowSampler::UpdateInstance(UMerrowInstance* Instance)
{
	if (!Instance)
	{
		return;
	}
	int32 Slot = INDEX_NONE;
	if (const int32* Known = InstanceMap.Find(Instance))
	{
		Slot = *Known;
	}
	else
	{
		UE_LOG(LogTemp, Warning, TEXT("Can't find the Instance Component"));
	}
	// An unknown instance passes -1 and gets an automatic slot; recording the result lets the next
	// call move the decal within that slot. A refused first spawn records -1, so the next call
	// asks again.
	Slot = SpawnDecal(Instance->GetComponentLocation(), Instance->GetComponentQuat(), Instance->GetAttachSocketName(),
		Instance->Size, Instance->SubUV, Slot);
	InstanceMap.Add(Instance, Slot);
}

void UMerrowSampler::SaveSampler(FString SlotName, int32 UserIndex)
{
	UMerrowSamplerSave* SaveObject =
		Cast<UMerrowSamplerSave>(UGameplayStatics::CreateSaveGameObject(UMerrowSamplerSave::StaticClass()));
	if (!SaveObject)
	{
		UE_LOG(LogTemp, Warning, TEXT("%s: no save object could be created for slot \"%s\""), *GetName(), *SlotName);
		return;
	}
	// Only the bookkeeping is saved; the texture is drawn again from it on loading.
	SaveObject->SamplerState = SamplerState;
	if (!UGameplayStatics::SaveGameToSlot(SaveObject, SlotName, UserIndex))
	{
		UE_LOG(LogTemp, Warning, TEXT("%s: the decals could not be saved to slot \"%s\""), *GetName(), *SlotName);
	}
}

void UMerrowSampler::LoadSampler(FString SlotName, int32 UserIndex)
{
	const UMerrowSamplerSave* Loaded =
		Cast<UMerrowSamplerSave>(UGameplayStatics::LoadGameFromSlot(SlotName, UserIndex));
	// A missing slot or a save object of another class leaves the current decals as they are.
	if (!Loaded)
	{
		return;
	}
	SetSamplerState(Loaded->SamplerState);
}
