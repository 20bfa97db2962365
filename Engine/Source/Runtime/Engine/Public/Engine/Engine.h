#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine.generated.h"

class UWorld;

/** One world the engine keeps going: the editor's level, or a play session's world. */
struct FWorldContext
{
	UWorld* World() const { return ThisCurrentWorld; }
	void SetCurrentWorld(UWorld* InWorld) { ThisCurrentWorld = InWorld; }

private:
	UWorld* ThisCurrentWorld = nullptr;
};

/**
 * The engine object. The stand-in runs no console commands: what is queued in DeferredCommands stays there for the
 * host and tests to read.
 */
UCLASS(Abstract, Transient)
class ENGINE_API UEngine : public UObject
{
	GENERATED_BODY()

public:
	/** Console commands to run on the next engine tick. */
	TArray<FString> DeferredCommands;
};

/** The engine object: the editor engine in the editor; null before it exists and after it is gone. */
extern ENGINE_API UEngine* GEngine;
