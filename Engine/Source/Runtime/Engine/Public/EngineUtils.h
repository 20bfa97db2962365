#pragma once

#include "CoreMinimal.h"
#include "Engine/World.h"

/** Walks the actors of a world that are of class T (or derived), in spawn order, skipping actors being destroyed. */
template <typename T>
class TActorIterator
{
public:
	explicit TActorIterator(const UWorld* InWorld, TSubclassOf<T> InClass = T::StaticClass())
		: Actors(InWorld ? InWorld->GetStandInActors() : TArray<AActor*>()), Class(InClass)
	{
		Skip();
	}

	explicit operator bool() const { return Actors.IsValidIndex(Index); }
	T* operator*() const { return static_cast<T*>(Actors[Index]); }
	T* operator->() const { return **this; }
	TActorIterator& operator++()
	{
		++Index;
		Skip();
		return *this;
	}

private:
	void Skip()
	{
		while (Actors.IsValidIndex(Index)
			&& (!IsValid(Actors[Index]) || Actors[Index]->IsActorBeingDestroyed() || !Actors[Index]->IsA(Class)))
		{
			++Index;
		}
	}

	// A copy: the loop may spawn or destroy actors.
	TArray<AActor*> Actors;
	TSubclassOf<T> Class;
	int32 Index = 0;
};
