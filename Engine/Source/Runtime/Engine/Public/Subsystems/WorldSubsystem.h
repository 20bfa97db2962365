#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "Subsystems/Subsystem.h"
#include "Tickable.h"
#include "WorldSubsystem.generated.h"

class UWorld;

/** A subsystem that lives as long as its world: created when the world is, deinitialised when it is destroyed. */
UCLASS(Abstract)
class ENGINE_API UWorldSubsystem : public USubsystem
{
	GENERATED_BODY()

public:
	virtual UWorld* GetWorld() const override final;
	UWorld& GetWorldRef() const { return *GetWorld(); }

	virtual bool ShouldCreateSubsystem(UObject* Outer) const override;
	// After every subsystem of the world is initialised.
	virtual void PostInitialize() {}
	virtual void OnWorldBeginPlay(UWorld& InWorld) {}

protected:
	// Game, editor and play-in-editor worlds by default.
	virtual bool DoesSupportWorldType(const EWorldType::Type WorldType) const;
};

/** A world subsystem that ticks with its world while initialised; subclasses say when through IsTickable. */
UCLASS(Abstract)
class ENGINE_API UTickableWorldSubsystem : public UWorldSubsystem, public FTickableGameObject
{
	GENERATED_BODY()

public:
	virtual UWorld* GetTickableGameObjectWorld() const override { return GetWorld(); }
	virtual ETickableTickType GetTickableTickType() const override;
	virtual bool IsAllowedToTick() const override final { return bInitialized; }
	virtual void Tick(float DeltaTime) override;
	// Subclasses must override it (the engine's pure virtual with a body): the base fails a check.
	virtual TStatId GetStatId() const override;

	virtual void Initialize(FSubsystemCollectionBase& Collection) override;
	virtual void Deinitialize() override;
	bool IsInitialized() const { return bInitialized; }

private:
	bool bInitialized = false;
};
