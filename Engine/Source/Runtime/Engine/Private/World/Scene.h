/*
 * Declares the scene that a world creates for itself and through which wind is registered and
 * queried. Callers work through the FSceneInterface overrides, and the wind queries share one
 * private blend.
 */
#pragma once

#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"
#include "SceneInterface.h"

class UWindDirectionalSourceComponent;

namespace UE::Engine::Private
{
	/** The scene of a world: the wind sources registered in it. */
	class FScene final : public FSceneInterface
	{
	public:
		explicit FScene(UWorld* InWorld) : World(InWorld) {}

		virtual UWorld* GetWorld() const override { return World; }
		virtual void AddWindSource(UWindDirectionalSourceComponent* WindComponent) override;
		virtual void RemoveWindSource(UWindDirectionalSourceComponent* WindComponent) override;
		virtual void GetWindParameters(const FVector& Position, FVector& OutDirection, float& OutSpeed,
			float& OutMinGustAmt, float& OutMaxGustAmt) const override;
		virtual void GetWindParameters_GameThread(const FVector& Position, FVector& OutDirection, float& OutSpeed,
			float& OutMinGustAmt, float& OutMaxGustAmt) const override;
		virtual void GetDirectionalWindParameters(FVector& OutDirection, float& OutSpeed, float& OutMinGustAmt,
			float& OutMaxGustAmt) const override;

	private:
		// Weighted blend of the sources (only the directional ones when bDirectionalOnly).
		void BlendWind(const FVector& Position, bool bDirectionalOnly, FVector& OutDirection, float& OutSpeed,
			float& OutMinGustAmt, float& OutMaxGustAmt) const;

		// Set once by the constructor and not owned; the world owns the scene.
		UWorld* World;
		// Guards WindSources; mutable because the const queries lock it too.
		mutable FRWLock WindSourcesLock;
		// Plain pointers that the garbage collector does not see, so a component must be removed
		// before it is destroyed.
		TArray<UWindDirectionalSourceComponent*> WindSources;
	};
}
