/*
 * Keeps the set of wind sources and blends them into one direction, speed and gust range. The
 * public queries differ only in what they pass to BlendWind, which reads the sources under a
 * shared lock while adding and removing take it exclusively.
 */
#include "World/Scene.h"

#include "Components/WindDirectionalSourceComponent.h"
#include "Misc/ScopeRWLock.h"

namespace UE::Engine::Private
{
	void FScene::AddWindSource(UWindDirectionalSourceComponent* WindComponent)
	{
		FWriteScopeLock Lock(WindSourcesLock);
		// Adding a component twice leaves one entry, so one removal is enough.
		WindSources.AddUnique(WindComponent);
	}

	void FScene::RemoveWindSource(UWindDirectionalSourceComponent* WindComponent)
	{
		FWriteScopeLock Lock(WindSourcesLock);
		WindSources.Remove(WindComponent);
	}

	void FScene::GetWindParameters(const FVector& Position, FVector& OutDirection, float& OutSpeed,
		float& OutMinGustAmt, float& OutMaxGustAmt) const
	{
		BlendWind(Position, false, OutDirection, OutSpeed, OutMinGustAmt, OutMaxGustAmt);
	}

	void FScene::GetWindParameters_GameThread(const FVector& Position, FVector& OutDirection, float& OutSpeed,
		float& OutMinGustAmt, float& OutMaxGustAmt) const
	{
		BlendWind(Position, false, OutDirection, OutSpeed, OutMinGustAmt, OutMaxGustAmt);
	}

	void FScene::GetDirectionalWindParameters(FVector& OutDirection, float& OutSpeed, float& OutMinGustAmt,
		float& OutMaxGustAmt) const
	{
		// This query has no position, so the origin stands in for it.
		BlendWind(FVector::ZeroVector, true, OutDirection, OutSpeed, OutMinGustAmt, OutMaxGustAmt);
	}

	void FScene::BlendWind(const FVector& Position, bool bDirectionalOnly, FVector& OutDirection, float& OutSpeed,
		float& OutMinGustAmt, float& OutMaxGustAmt) const
	{
		FVector Direction = FVector::ZeroVector;
		float Speed = 0.f;
		float MinGust = 0.f;
		float MaxGust = 0.f;
		float TotalWeight = 0.f;
		{
			FReadScopeLock Lock(WindSourcesLock);
			for (const UWindDirectionalSourceComponent* Source : WindSources)
			{
				FWindData Data;
				float Weight = 0.f;
				// Sources that report no wind, or a weight of zero or less, do not dilute the
				// average.
				if ((bDirectionalOnly && Source->bPointWind) || !Source->GetWindParameters(Position, Data, Weight)
					|| Weight <= 0.f)
				{
					continue;
				}
				Direction += Data.Direction * Weight;
				Speed += Data.Speed * Weight;
				MinGust += Data.MinGustAmt * Weight;
				MaxGust += Data.MaxGustAmt * Weight;
				TotalWeight += Weight;
			}
		}
		// Speeds 10 and 4 with weights 1 and 0.5 sum to 12, and 12 / 1.5 gives 8. With no
		// contributing source the factor is 0, which avoids a division by zero.
		const float Normaliser = TotalWeight > 0.f ? 1.f / TotalWeight : 0.f;
		// Only the heading matters here, so it is normalised rather than averaged; opposing winds
		// that cancel out give a zero vector.
		OutDirection = Direction.GetSafeNormal();
		OutSpeed = Speed * Normaliser;
		OutMinGustAmt = MinGust * Normaliser;
		OutMaxGustAmt = MaxGust * Normaliser;
	}
}
