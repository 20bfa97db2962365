#pragma once

#include "CoreMinimal.h"

class UWindDirectionalSourceComponent;
class UWorld;

/**
 * The render-side scene of a world. Here it holds what game code asks of it: the wind at a position, blended from the
 * wind sources registered in the world. Queries are safe from any thread.
 */
class ENGINE_API FSceneInterface
{
public:
	virtual ~FSceneInterface() = default;

	virtual UWorld* GetWorld() const = 0;

	virtual void AddWindSource(UWindDirectionalSourceComponent* WindComponent) = 0;
	virtual void RemoveWindSource(UWindDirectionalSourceComponent* WindComponent) = 0;

	// Direction (unit, or zero without wind), speed and gust range of the wind at Position.
	virtual void GetWindParameters(const FVector& Position, FVector& OutDirection, float& OutSpeed,
		float& OutMinGustAmt, float& OutMaxGustAmt) const = 0;
	virtual void GetWindParameters_GameThread(const FVector& Position, FVector& OutDirection, float& OutSpeed,
		float& OutMinGustAmt, float& OutMaxGustAmt) const = 0;
	// The same from the directional sources alone.
	virtual void GetDirectionalWindParameters(FVector& OutDirection, float& OutSpeed, float& OutMinGustAmt,
		float& OutMaxGustAmt) const = 0;
};
