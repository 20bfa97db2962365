/*
 * Keeps a process-wide list of tickable objects and ticks those that belong to a given world.
 * Objects join the list in their constructor and leave it in their destructor. TickObjects works
 * from a copy and calls out without holding the lock, so a tick may create or destroy other
 * tickables.
 */
#include "Tickable.h"

#include "Engine/World.h"
#include "Misc/ScopeLock.h"

namespace
{
	struct FTickableObjects
	{
		FCriticalSection Lock;
		TArray<FTickableGameObject*> Objects;
	};

	FTickableObjects& GetTickableObjects()
	{
		// Built on first use, so tickables constructed during static initialisation can already
		// register.
		static FTickableObjects Objects;
		return Objects;
	}

	bool IsStillRegistered(FTickableGameObject* Object)
	{
		FTickableObjects& Registry = GetTickableObjects();
		FScopeLock Lock(&Registry.Lock);
		// Compares addresses only and never dereferences Object, which may already be gone.
		return Registry.Objects.Contains(Object);
	}
}

FTickableGameObject::FTickableGameObject()
{
	FTickableObjects& Registry = GetTickableObjects();
	FScopeLock Lock(&Registry.Lock);
	Registry.Objects.Add(this);
}

FTickableGameObject::~FTickableGameObject()
{
	FTickableObjects& Registry = GetTickableObjects();
	FScopeLock Lock(&Registry.Lock);
	Registry.Objects.Remove(this);
}

void FTickableGameObject::TickObjects(UWorld* World, ELevelTick LevelTickType, bool bIsPaused, float DeltaSeconds)
{
	if (!World)
	{
		return;
	}
	TArray<FTickableGameObject*> Snapshot;
	{
		FTickableObjects& Registry = GetTickableObjects();
		FScopeLock Lock(&Registry.Lock);
		// Objects created during this pass wait for the next one.
		Snapshot = Registry.Objects;
	}
	const bool bEditorWorld = World->WorldType == EWorldType::Editor || World->WorldType == EWorldType::EditorPreview;
	for (FTickableGameObject* Object : Snapshot)
	{
		// An earlier tick may have destroyed it.
		if (!IsStillRegistered(Object) || Object->GetTickableGameObjectWorld() != World)
		{
			continue;
		}
		const ETickableTickType TickType = Object->GetTickableTickType();
		// Always skips the IsTickable question; Conditional asks it on every pass.
		const bool bWants = TickType == ETickableTickType::Always
			|| (TickType == ETickableTickType::Conditional && Object->IsTickable());
		// The editor and pause conditions add up: in a paused editor world an object needs both
		// permissions.
		if (!bWants || !Object->IsAllowedToTick() || (bEditorWorld && !Object->IsTickableInEditor())
			|| (bIsPaused && !Object->IsTickableWhenPaused()))
		{
			continue;
		}
		Object->Tick(DeltaSeconds);
	}
}
