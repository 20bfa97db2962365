#pragma once

#include "CoreMinimal.h"
#include "Components/ActorComponent.h"
#include "GameFramework/SaveGame.h"
#include "Materials/MaterialInterface.h"
#include "UObject/SoftObjectPtr.h"
#include "MerrowSampler.generated.h"

class UMaterialInstanceDynamic;
class UMaterialInterface;
class UMerrowInstance;
class USkeletalMeshComponent;
class UTextureRenderTarget2D;

/** How the decals reach the meshes' materials. */
UENUM(BlueprintType)
enum EMerrowBlendMode : uint8
{
	// One dynamic instance of the overlay material, drawn over every render mesh.
	Overlay = 0,
	// Every material slot of every render mesh gets a dynamic instance of its own material.
	Material = 1,
};

/** What the Z of a decal's Info carries. */
UENUM(BlueprintType)
enum EMerrowAdditionalData : uint8
{
	NoAdditionalData = 0,
	// The world's time in seconds when the decal was spawned (0 in a preview world).
	SpawnTime = 1,
	// The index of the decal's bone (-1 for a name that is not a bone).
	DecalBoneID = 2,
};

/** One decal, in the reference-pose component space of the sampler's main mesh. */
USTRUCT()
struct MERROWCOMPONENT_API FMerrowData
{
	GENERATED_BODY()

	UPROPERTY(SaveGame)
	int32 Index = 0;

	UPROPERTY(SaveGame)
	FVector DecalLocation = FVector::ZeroVector;

	UPROPERTY(SaveGame)
	FVector BasisX = FVector::ZeroVector;

	UPROPERTY(SaveGame)
	FVector BasisY = FVector::ZeroVector;

	UPROPERTY(SaveGame)
	FVector BasisZ = FVector::ZeroVector;

	// X: size, Y: sub-image index, Z: the additional data.
	UPROPERTY(SaveGame)
	FVector Info = FVector::ZeroVector;
};

/** The decal store of a sampler. The field names are the keys of saved slots. */
USTRUCT(BlueprintType)
struct MERROWCOMPONENT_API FMerrowSamplerState
{
	GENERATED_BODY()

	// Spawned decals by slot; recorded only while the sampler's EnableSaveGame is on.
	UPROPERTY(SaveGame)
	TMap<int32, FMerrowData> Decals;

	// The location per slot, up to the highest slot written since the last clear.
	UPROPERTY(SaveGame)
	TArray<FVector> DecalLocations;

	// Freed slots, reused first in, first out.
	UPROPERTY(SaveGame)
	TArray<int32> EmptyIndexes;

	UPROPERTY(SaveGame)
	int32 LastDecalIndex = -1;
};

/** A save-game slot's content: one sampler's decal store. */
UCLASS()
class MERROWCOMPONENT_API UMerrowSamplerSave : public USaveGame
{
	GENERATED_BODY()

public:
	UPROPERTY()
	FMerrowSamplerState SamplerState;
};

/**
 * Keeps decals on the animated skeletal meshes of its actor. Each decal is stored once, in the reference pose of its
 * bone, in a data render target (five texels per decal) that the meshes' dynamic materials read; because materials
 * compare against pre-skinning positions, nothing is recomputed when the mesh moves.
 */
UCLASS(ClassGroup = (Rendering), meta = (BlueprintSpawnableComponent), BlueprintType, Blueprintable,
	HideCategories = (Sockets, Collision, Object, Physics, SceneComponent, Activation, "Components|Activation",
		Mobility, ComponentTick))
class MERROWCOMPONENT_API UMerrowSampler : public UActorComponent
{
	GENERATED_BODY()

public:
	UMerrowSampler();

	// The main mesh: its skeleton gives the reference poses.
	UPROPERTY(BlueprintReadOnly, Category = "Meshes")
	TObjectPtr<USkeletalMeshComponent> Mesh = nullptr;

	// Number of decal slots; fixed for the data render target once it exists.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Performance", meta = (ClampMin = "1", ClampMax = "3276"))
	int32 MaxDecals = 100;

	// Compared with squared distances: a decal closer than its square root to a stored location is refused.
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Performance")
	float MinDecalDistance = 10.0f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Blend")
	TEnumAsByte<EMerrowBlendMode> BlendMode = Overlay;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Blend")
	TSoftObjectPtr<UMaterialInterface> OverlayBlendMaterial;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Material")
	int32 LayerIndex = -1;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Material")
	TEnumAsByte<EMaterialParameterAssociation> Association = GlobalParameter;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Material")
	TEnumAsByte<EMerrowAdditionalData> AdditionalData = SpawnTime;

	// The material instances that receive the decal parameters.
	UPROPERTY(BlueprintReadWrite, Category = "Material")
	TArray<TObjectPtr<UMaterialInstanceDynamic>> Materials;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Save Game",
		meta = (ToolTip = "Disabled by default for better optimization."))
	bool EnableSaveGame = false;

	// The decal slot of each instance placed through UpdateInstance.
	UPROPERTY()
	TMap<UMerrowInstance*, int32> InstanceMap;

	UPROPERTY()
	TObjectPtr<UMaterialInstanceDynamic> OverlayBlendMaterialDynamic = nullptr;

	// Every mesh component that was set up: the main mesh and its followers.
	UPROPERTY()
	TArray<TObjectPtr<USkeletalMeshComponent>> RenderMeshes;

	UPROPERTY()
	TObjectPtr<UTextureRenderTarget2D> DataTarget = nullptr;

	virtual void BeginPlay() override;

	// Takes the first skeletal mesh that follows no other as the main mesh, and the meshes that follow it.
	UFUNCTION(BlueprintCallable, Category = "Merrow Component")
	void AutoSetup();

	UFUNCTION(BlueprintCallable, Category = "Merrow Component")
	void ClearAllDecals();

	// Takes over the source's slots and shares its data render target.
	UFUNCTION(BlueprintCallable, Category = "Merrow Component")
	void CloneDecals(UMerrowSampler* Source);

	UFUNCTION(BlueprintPure, Category = "Merrow Component")
	UTextureRenderTarget2D* GetDataTarget();

	UFUNCTION(BlueprintCallable, BlueprintPure = false, Category = "Merrow Component")
	FMerrowSamplerState GetSamplerState() const;

	UFUNCTION(BlueprintCallable, Category = "Merrow Component")
	void LoadSampler(FString SlotName, int32 UserIndex);

	UFUNCTION(BlueprintCallable, Category = "Merrow Component")
	void RemoveDecal(int32 Index = -1);

	UFUNCTION(BlueprintCallable, Category = "Merrow Component")
	void SaveSampler(FString SlotName, int32 UserIndex);

	// A new main mesh (Child false) or one more mesh that shows the decals (Child true).
	UFUNCTION(BlueprintCallable, Category = "Merrow Component")
	void SetMeshComponent(USkeletalMeshComponent* MeshComponent, bool Child = false);

	UFUNCTION(BlueprintCallable, Category = "Merrow Component")
	void SetSamplerState(FMerrowSamplerState State);

	UFUNCTION(BlueprintCallable, Category = "Merrow Component")
	void SetupComponentMaterials(USkeletalMeshComponent* Component);

	UFUNCTION(BlueprintCallable, Category = "Merrow Component")
	void SetupMaterials();

	/**
	 * Stores a decal at a world location and rotation in the frame of a bone or mesh socket. Returns the slot used, or
	 * Index unchanged when nothing was spawned.
	 */
	UFUNCTION(BlueprintCallable, Category = "Merrow Component")
	int32 SpawnDecal(FVector Location, FQuat Rotation, FName BoneName = NAME_None, float Size = 10.0f, int32 SubUV = 0,
		int32 Index = -1);

	UFUNCTION(Category = "Merrow Component")
	void SpawnDecalFromData(FMerrowData Data);

	// Places the decal of every instance component of the owner.
	UFUNCTION(BlueprintCallable, Category = "Merrow Component")
	void UpdateAllDecals();

	UFUNCTION(Category = "Merrow Component")
	void UpdateInstance(UMerrowInstance* Instance);

private:
	// Slots the data render target holds (or will hold once created).
	int32 GetDecalCapacity() const;
	int32 ChooseAutomaticSlot();
	void SetDecalParameters(UMaterialInstanceDynamic* Instance);
	void SetDecalLastOnMaterials() const;
	void SetupOverlayMaterial(USkeletalMeshComponent* Component);
	void SetupSlotMaterials(USkeletalMeshComponent* Component);
	// Writes the five texels of a slot; false when nothing could be drawn.
	bool DrawSlot(int32 Slot, const FLinearColor (&Colors)[5]);
	float GetAdditionalData(int32 BoneIndex) const;

	UPROPERTY()
	FMerrowSamplerState SamplerState;

	bool bWarnedCapacityMismatch = false;
};
