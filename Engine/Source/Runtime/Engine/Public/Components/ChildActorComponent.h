#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "ChildActorComponent.generated.h"

/** Spawns an actor of its class, attached to itself, whose parent actor is this component's owner. */
UCLASS(ClassGroup = Utility,
	HideCategories = (Object, LOD, Physics, Lighting, TextureStreaming, Activation, "Components|Activation", Collision),
	meta = (BlueprintSpawnableComponent))
class ENGINE_API UChildActorComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	// Changing the class replaces a spawned child.
	void SetChildActorClass(TSubclassOf<AActor> InClass);
	TSubclassOf<AActor> GetChildActorClass() const { return ChildActorClass; }
	AActor* GetChildActor() const { return ChildActor; }
	// Spawns the child in the component's world (when registered and the class is set).
	void CreateChildActor();
	void DestroyChildActor();

protected:
	virtual void OnRegister() override;
	virtual void OnComponentDestroyed(bool bDestroyingHierarchy) override;

private:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = ChildActorComponent, meta = (AllowPrivateAccess = "true"))
	TSubclassOf<AActor> ChildActorClass;

	UPROPERTY(BlueprintReadOnly, DuplicateTransient, Category = ChildActorComponent,
		meta = (AllowPrivateAccess = "true"))
	TObjectPtr<AActor> ChildActor = nullptr;
};
