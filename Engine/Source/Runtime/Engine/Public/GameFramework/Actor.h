#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "Actor.generated.h"

class UActorComponent;
class UChildActorComponent;
class UWorld;

/**
 * An object placed in a world. It owns components (in creation order) and takes its place from its root component;
 * attaching its root component to another actor's component makes that actor its attach parent.
 */
UCLASS(BlueprintType, Blueprintable)
class ENGINE_API AActor : public UObject
{
	GENERATED_BODY()

public:
	AActor();

	UPROPERTY(EditDefaultsOnly, Category = Tick)
	FActorTickFunction PrimaryActorTick;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Actor)
	TArray<FName> Tags;

	virtual UWorld* GetWorld() const override;
	bool ActorHasTag(FName Tag) const { return !Tag.IsNone() && Tags.Contains(Tag); }

	USceneComponent* GetRootComponent() const { return RootComponent; }
	USceneComponent* K2_GetRootComponent() const { return RootComponent; }
	bool SetRootComponent(USceneComponent* NewRootComponent);

	FTransform GetActorTransform() const;
	FVector GetActorLocation() const;
	FRotator GetActorRotation() const;
	FQuat GetActorQuat() const;
	FVector GetActorScale3D() const;
	FVector GetActorForwardVector() const;
	FVector GetActorUpVector() const;
	FVector GetActorRightVector() const;
	bool SetActorLocation(const FVector& NewLocation, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(FRotator NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorRotation(const FQuat& NewRotation, ETeleportType Teleport = ETeleportType::None);
	bool SetActorLocationAndRotation(FVector NewLocation, FRotator NewRotation, bool bSweep = false,
		FHitResult* OutSweepHitResult = nullptr, ETeleportType Teleport = ETeleportType::None);
	bool SetActorTransform(const FTransform& NewTransform, bool bSweep = false, FHitResult* OutSweepHitResult = nullptr,
		ETeleportType Teleport = ETeleportType::None);
	void SetActorScale3D(FVector NewScale3D);

	// Components in the order they were created.
	const TSet<UActorComponent*>& GetComponents() const { return OwnedComponents; }
	template <class T, class AllocatorType>
	void GetComponents(TArray<T*, AllocatorType>& OutComponents, bool bIncludeFromChildActors = false) const
	{
		OutComponents.Reset();
		for (UActorComponent* Component : OwnedComponents)
		{
			if (T* Typed = Cast<T>(Component))
			{
				OutComponents.Add(Typed);
			}
		}
	}
	void GetComponents(TSubclassOf<UActorComponent> ComponentClass, TArray<UActorComponent*>& OutComponents,
		bool bIncludeFromChildActors = false) const;
	UActorComponent* GetComponentByClass(TSubclassOf<UActorComponent> ComponentClass) const;
	template <class T>
	T* GetComponentByClass() const
	{
		return Cast<T>(GetComponentByClass(T::StaticClass()));
	}
	template <class T>
	T* FindComponentByClass() const
	{
		return GetComponentByClass<T>();
	}
	UActorComponent* FindComponentByClass(const TSubclassOf<UActorComponent> ComponentClass) const
	{
		return GetComponentByClass(ComponentClass);
	}
	TArray<UActorComponent*> GetComponentsByTag(TSubclassOf<UActorComponent> ComponentClass, FName Tag) const;
	// Called by components created with this actor as their outer.
	void AddOwnedComponent(UActorComponent* Component);
	void RemoveOwnedComponent(UActorComponent* Component);

	// The actor whose component the root component is attached to; null when it is attached to none.
	AActor* GetAttachParentActor() const;
	FName GetAttachParentSocketName() const;
	// The actor owning the child-actor component that spawned this actor; null otherwise.
	AActor* GetParentActor() const;
	UChildActorComponent* GetParentComponent() const;
	void GetAttachedActors(TArray<AActor*>& OutActors, bool bResetArray = true,
		bool bRecursivelyIncludeAttachedActors = false) const;
	bool AttachToActor(AActor* ParentActor, const FAttachmentTransformRules& AttachmentRules,
		FName SocketName = NAME_None);
	bool AttachToComponent(USceneComponent* Parent, const FAttachmentTransformRules& AttachmentRules,
		FName SocketName = NAME_None);
	void DetachFromActor(const FDetachmentTransformRules& DetachmentRules);

	AActor* GetOwner() const { return Owner; }
	virtual void SetOwner(AActor* NewOwner) { Owner = NewOwner; }

	// Registers every component that is not registered yet with the actor's world.
	void RegisterAllComponents();
	void UnregisterAllComponents();

	void DispatchBeginPlay();
	bool HasActorBegunPlay() const { return bActorHasBegunPlay; }
	virtual void Tick(float DeltaSeconds) {}
	void SetActorTickEnabled(bool bEnabled) { PrimaryActorTick.SetTickFunctionEnable(bEnabled); }
	bool IsActorTickEnabled() const { return PrimaryActorTick.IsTickFunctionEnabled(); }

	// Removes the actor from its world: ends play, destroys its components and marks it as garbage.
	virtual bool Destroy(bool bNetForce = false, bool bShouldModifyLevel = true);
	bool K2_DestroyActor() { return Destroy(); }
	bool IsActorBeingDestroyed() const { return bActorIsBeingDestroyed; }

	bool IsHidden() const { return bHidden; }
	void SetActorHiddenInGame(bool bNewHidden) { bHidden = bNewHidden; }

#if WITH_EDITOR
	// With bCreateIfNone an actor without a label is given its name as one.
	const FString& GetActorLabel(bool bCreateIfNone = true) const;
	void SetActorLabel(const FString& NewActorLabel, bool bMarkDirty = true);
#endif

protected:
	virtual void BeginPlay();
	virtual void EndPlay(const EEndPlayReason::Type EndPlayReason);
	virtual void PostInitializeComponents() {}

	UPROPERTY(BlueprintGetter = K2_GetRootComponent, Category = "Utilities|Transformation")
	TObjectPtr<USceneComponent> RootComponent = nullptr;

private:
	friend class UChildActorComponent;
	friend class UWorld;

	// The world's part of destruction.
	void DestroyFromWorld();

	TSet<UActorComponent*> OwnedComponents;
	TWeakObjectPtr<UChildActorComponent> ParentComponent;

	UPROPERTY()
	TObjectPtr<AActor> Owner = nullptr;

	UPROPERTY(EditAnywhere, Category = Rendering)
	bool bHidden = false;

#if WITH_EDITORONLY_DATA
	UPROPERTY()
	FString ActorLabel;
#endif

	bool bActorHasBegunPlay = false;
	bool bActorIsBeingDestroyed = false;
};
