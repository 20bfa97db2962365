/*
 * Registers a wind source with the scene while the component is registered, and computes its wind
 * at a position. Directional wind is equally strong everywhere; point wind blows outward and fades
 * with distance.
 */
#include "Components/WindDirectionalSourceComponent.h"

#include "Engine/World.h"
#include "SceneInterface.h"

UWindDirectionalSourceComponent::UWindDirectionalSourceComponent() : bPointWind(false)
{
}

void UWindDirectionalSourceComponent::OnRegister()
{
	Super::OnRegister();
	if (FSceneInterface* Scene = GetWorld()->Scene)
	{
		Scene->AddWindSource(this);
	}
}

void UWindDirectionalSourceComponent::OnUnregister()
{
	if (FSceneInterface* Scene = GetWorld()->Scene)
	{
		Scene->RemoveWindSource(this);
	}
	Super::OnUnregister();
}

bool UWindDirectionalSourceComponent::GetWindParameters(const FVector& EvaluatePosition, FWindData& OutData,
	float& Weight) const
{
	OutData.Speed = Speed;
	OutData.MinGustAmt = MinGustAmount;
	OutData.MaxGustAmt = MaxGustAmount;
	if (!bPointWind)
	{
		OutData.Direction = GetForwardVector();
		Weight = Strength;
		return true;
	}
	const FVector Offset = EvaluatePosition - GetComponentLocation();
	const double Distance = Offset.Size();
	// Also keeps a zero radius out of the division below.
	if (Radius <= 0.f || Distance > Radius)
	{
		Weight = 0.f;
		return false;
	}
	OutData.Direction = Offset.GetSafeNormal();
	// Fades linearly: strength 2 and radius 100 give 2 * (1 - 0.25) = 1.5 at distance 25.
	Weight = Strength * static_cast<float>(1.0 - Distance / Radius);
	return true;
}
