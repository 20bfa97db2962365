#pragma once

#include "CoreMinimal.h"
#include "CollisionShape.h"
#include "Components/SceneComponent.h"
#include "PhysicsEngine/BodyInstance.h"
#include "PrimitiveComponent.generated.h"

class UMaterialInstanceDynamic;
class UMaterialInterface;

/** Stand-in only: one shape that world queries test, placed in the world, and the bone whose body it is (None for a single-body component). */
struct FStandInQueryBody
{
	FTransform ShapeFrame;
	FCollisionShape Shape;
	FName BoneName;
};

/** A scene component that has geometry: it can be drawn, carries materials and takes part in collision queries. */
UCLASS(Abstract, HideCategories = (Mobility))
class ENGINE_API UPrimitiveComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Collision, meta = (ShowOnlyInnerProperties))
	FBodyInstance BodyInstance;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Rendering)
	uint8 bRenderCustomDepth : 1;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Rendering)
	uint8 bReceivesDecals : 1;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Lighting)
	uint8 CastShadow : 1;

	UPrimitiveComponent();

	ECollisionEnabled::Type GetCollisionEnabled() const { return BodyInstance.GetCollisionEnabled(); }
	void SetCollisionEnabled(ECollisionEnabled::Type NewType) { BodyInstance.SetCollisionEnabled(NewType); }
	bool IsCollisionEnabled() const { return GetCollisionEnabled() != ECollisionEnabled::NoCollision; }
	bool IsQueryCollisionEnabled() const { return CollisionEnabledHasQuery(GetCollisionEnabled()); }
	ECollisionChannel GetCollisionObjectType() const { return BodyInstance.GetObjectType(); }
	void SetCollisionObjectType(ECollisionChannel Channel) { BodyInstance.SetObjectType(Channel); }
	ECollisionResponse GetCollisionResponseToChannel(ECollisionChannel Channel) const
	{
		return BodyInstance.GetResponseToChannel(Channel);
	}
	const FCollisionResponseContainer& GetCollisionResponseToChannels() const
	{
		return BodyInstance.GetResponseToChannels();
	}
	void SetCollisionResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
	{
		BodyInstance.SetResponseToChannel(Channel, NewResponse);
	}
	void SetCollisionResponseToAllChannels(ECollisionResponse NewResponse)
	{
		BodyInstance.SetResponseToAllChannels(NewResponse);
	}
	void SetCollisionResponseToChannels(const FCollisionResponseContainer& NewResponses)
	{
		BodyInstance.SetResponseToChannels(NewResponses);
	}

	// The shape world queries test against, in component space scaled by the component's scale; a line (nothing) here.
	virtual FCollisionShape GetCollisionShape(float Inflation = 0.0f) const { return FCollisionShape(); }
	// Stand-in only: the bodies world queries test; by default GetCollisionShape at the component's location and rotation.
	virtual void GetStandInQueryBodies(TArray<FStandInQueryBody>& OutBodies) const;

	virtual int32 GetNumMaterials() const { return 0; }
	virtual UMaterialInterface* GetMaterial(int32 ElementIndex) const { return nullptr; }
	virtual void SetMaterial(int32 ElementIndex, UMaterialInterface* Material) {}
	UMaterialInstanceDynamic* CreateAndSetMaterialInstanceDynamic(int32 ElementIndex);
	UMaterialInstanceDynamic* CreateDynamicMaterialInstance(int32 ElementIndex,
		UMaterialInterface* SourceMaterial = nullptr, FName OptionalName = NAME_None);

protected:
	virtual void OnRegister() override;
	virtual void OnUnregister() override;
};
