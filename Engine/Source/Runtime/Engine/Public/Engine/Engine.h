#pragma once

#include "CoreMinimal.h"

class UWorld;

/** One world the engine keeps going: the editor's level, or a play session's world. */
struct FWorldContext
{
	UWorld* World() const { return ThisCurrentWorld; }
	void SetCurrentWorld(UWorld* InWorld) { ThisCurrentWorld = InWorld; }

private:
	UWorld* ThisCurrentWorld = nullptr;
};
