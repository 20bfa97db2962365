#pragma once

#include "CoreMinimal.h"
#include "Components/SceneComponent.h"
#include "WindDirectionalSourceComponent.generated.h"

/** What a wind source blows at a position. */
struct FWindData
{
	FVector Direction = FVector::ZeroVector;
	float Speed = 0.f;
	float MinGustAmt = 0.f;
	float MaxGustAmt = 0.f;
};

/**
 * A wind source: directional wind blows along the component's forward axis everywhere; point wind blows away from
 * the component and fades to nothing at Radius. While registered in a world, the world's scene answers wind queries
 * from it.
 */
UCLASS(ClassGroup = Wind, HideCategories = (Object, Mobility), EditInlineNew, meta = (BlueprintSpawnableComponent))
class ENGINE_API UWindDirectionalSourceComponent : public USceneComponent
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = WindDirectionalSourceComponent)
	float Strength = 0.1f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = WindDirectionalSourceComponent)
	float Speed = 0.1f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = WindDirectionalSourceComponent)
	float MinGustAmount = 0.1f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = WindDirectionalSourceComponent)
	float MaxGustAmount = 0.2f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = WindDirectionalSourceComponent,
		meta = (EditCondition = "bPointWind"))
	float Radius = 0.f;

	UPROPERTY(EditAnywhere, BlueprintReadOnly, Category = WindDirectionalSourceComponent)
	uint32 bPointWind : 1;

	UWindDirectionalSourceComponent();

	void SetStrength(float InNewStrength) { Strength = InNewStrength; }
	void SetSpeed(float InNewSpeed) { Speed = InNewSpeed; }
	void SetMinimumGustAmount(float InNewMinGust) { MinGustAmount = InNewMinGust; }
	void SetMaximumGustAmount(float InNewMaxGust) { MaxGustAmount = InNewMaxGust; }
	void SetRadius(float InNewRadius) { Radius = InNewRadius; }
	void SetWindType(bool bInPointWind) { bPointWind = bInPointWind; }

	// The wind at a world position and its weight; false when the position is out of reach.
	bool GetWindParameters(const FVector& EvaluatePosition, FWindData& OutData, float& Weight) const;

protected:
	virtual void OnRegister() override;
	virtual void OnUnregister() override;
};
