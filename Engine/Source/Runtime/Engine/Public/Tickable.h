#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineBaseTypes.h"
#include "Stats/Stats.h"

class UWorld;

enum class ETickableTickType : uint8
{
	// Ticks while IsTickable says so.
	Conditional,
	Always,
	Never,
	NewObject,
};

/**
 * An object ticked once per frame by the world it belongs to (GetTickableGameObjectWorld), on the game thread. It
 * registers itself when constructed and leaves when destroyed; objects of no world do not tick.
 */
class ENGINE_API FTickableGameObject
{
public:
	FTickableGameObject();
	virtual ~FTickableGameObject();
	FTickableGameObject(const FTickableGameObject&) = delete;
	FTickableGameObject& operator=(const FTickableGameObject&) = delete;

	virtual void Tick(float DeltaTime) = 0;
	virtual bool IsTickable() const { return true; }
	virtual bool IsTickableInEditor() const { return false; }
	virtual bool IsTickableWhenPaused() const { return false; }
	virtual ETickableTickType GetTickableTickType() const { return ETickableTickType::Conditional; }
	virtual UWorld* GetTickableGameObjectWorld() const { return nullptr; }
	virtual TStatId GetStatId() const = 0;
	virtual bool IsAllowedToTick() const { return true; }

	// Ticks the tickable objects of World (an editor world only those that tick in the editor).
	static void TickObjects(UWorld* World, ELevelTick LevelTickType, bool bIsPaused, float DeltaSeconds);
};
