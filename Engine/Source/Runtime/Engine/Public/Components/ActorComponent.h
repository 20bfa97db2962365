#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "UObject/Object.h"
#include "ActorComponent.generated.h"

class AActor;
class FRegisterComponentContext;
class UWorld;

/**
 * A piece of behaviour an actor owns. Created with the actor as outer, it joins the actor's components in creation
 * order; registered, it takes part in its world (collision, wind, ticking).
 */
UCLASS(Abstract, DefaultToInstanced, BlueprintType)
class ENGINE_API UActorComponent : public UObject
{
	GENERATED_BODY()

public:
	UActorComponent();

	UPROPERTY(EditDefaultsOnly, Category = "ComponentTick")
	FActorComponentTickFunction PrimaryComponentTick;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Tags)
	TArray<FName> ComponentTags;

	// Whether the component activates itself when it is created.
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = Activation)
	uint8 bAutoActivate : 1;

	AActor* GetOwner() const { return OwnerPrivate; }
	template <class T>
	T* GetOwner() const
	{
		return Cast<T>(GetOwner());
	}
	virtual UWorld* GetWorld() const override;
	bool ComponentHasTag(FName Tag) const { return !Tag.IsNone() && ComponentTags.Contains(Tag); }

	// Joins the owner's world.
	void RegisterComponent();
	void RegisterComponentWithWorld(UWorld* InWorld);
	void UnregisterComponent();
	bool IsRegistered() const { return bRegistered; }

	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	bool HasBegunPlay() const { return bHasBegunPlay; }
	virtual void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) {}
	void SetComponentTickEnabled(bool bEnabled) { PrimaryComponentTick.SetTickFunctionEnable(bEnabled); }
	bool IsComponentTickEnabled() const { return PrimaryComponentTick.IsTickFunctionEnabled(); }

	virtual void Activate(bool bReset = false) { bIsActive = true; }
	virtual void Deactivate() { bIsActive = false; }
	void SetActive(bool bNewActive, bool bReset = false) { bNewActive ? Activate(bReset) : Deactivate(); }
	bool IsActive() const { return bIsActive; }

	// Unregisters the component, tells it it is destroyed, leaves its owner and marks it as garbage.
	virtual void DestroyComponent(bool bPromoteChildren = false);
	bool IsBeingDestroyed() const { return bIsBeingDestroyed; }

	virtual void CreateRenderState_Concurrent(FRegisterComponentContext* Context) {}
	virtual void DestroyRenderState_Concurrent() {}
	void MarkRenderStateDirty() {}

	virtual void PostInitProperties() override;

protected:
	virtual void OnRegister() {}
	virtual void OnUnregister() {}
	virtual void OnComponentCreated() {}
	virtual void OnComponentDestroyed(bool bDestroyingHierarchy) {}

private:
	friend class AActor;

	AActor* OwnerPrivate = nullptr;
	UWorld* WorldPrivate = nullptr;
	bool bRegistered = false;
	bool bHasBegunPlay = false;
	bool bIsBeingDestroyed = false;
	bool bIsActive = false;
};
