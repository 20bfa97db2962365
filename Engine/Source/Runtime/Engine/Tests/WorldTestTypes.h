// Types for the world tests.
#pragma once

#include "GameFramework/Actor.h"
#include "Subsystems/WorldSubsystem.h"
#include "WorldTestTypes.generated.h"

// Counts its own ticks in NumTicks; IsTickable returns bWantsTicks, so a test can pause and resume
// the counting by flipping that flag.
UCLASS()
class UTestTickingSubsystem : public UTickableWorldSubsystem
{
	GENERATED_BODY()

public:
	virtual void Tick(float DeltaTime) override
	{
		Super::Tick(DeltaTime);
		++NumTicks;
	}
	virtual bool IsTickable() const override { return bWantsTicks; }
	// The engine's default is false, which would leave NumTicks unchanged in an editor world.
	virtual bool IsTickableInEditor() const override { return true; }
	virtual TStatId GetStatId() const override { return TStatId(); }
	virtual void Deinitialize() override
	{
		++GNumDeinitialized;
		Super::Deinitialize();
	}

	bool bWantsTicks = true;
	int32 NumTicks = 0;
	// Static, so the count outlives each instance; nothing here resets it, so compare against a
	// value read beforehand.
	static int32 GNumDeinitialized;
};

// Only in game worlds.
UCLASS()
class UTestGameOnlySubsystem : public UWorldSubsystem
{
	GENERATED_BODY()

protected:
	// Worlds of other types, PIE and Editor included, do not get this subsystem.
	virtual bool DoesSupportWorldType(const EWorldType::Type WorldType) const override
	{
		return WorldType == EWorldType::Game;
	}
};

UCLASS()
class ATestTickingActor : public AActor
{
	GENERATED_BODY()

public:
	ATestTickingActor() { PrimaryActorTick.bCanEverTick = true; }
	virtual void Tick(float DeltaSeconds) override { TickedTime += DeltaSeconds; }

	float TickedTime = 0.f;
};
