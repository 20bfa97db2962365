#pragma once

#include "CoreMinimal.h"
#include "Containers/EnumAsByte.h"
#include "UObject/ObjectMacros.h"
#include "EngineBaseTypes.generated.h"

/** What a world tick does. */
UENUM()
enum ELevelTick : int
{
	// Only time moves.
	LEVELTICK_TimeOnly,
	LEVELTICK_ViewportsOnly,
	// Time moves and everything ticks.
	LEVELTICK_All,
	LEVELTICK_PauseTick,
};

/** What happened to a key or button. */
UENUM(BlueprintType)
enum EInputEvent : int
{
	IE_Pressed,
	IE_Released,
	IE_Repeat,
	IE_DoubleClick,
	IE_Axis,
	IE_MAX,
};

UENUM()
enum ETickingGroup : int
{
	TG_PrePhysics,
	TG_StartPhysics,
	TG_DuringPhysics,
	TG_EndPhysics,
	TG_PostPhysics,
	TG_PostUpdateWork,
	TG_LastDemotable,
	TG_NewlySpawned,
	TG_MAX,
};

/** Whether and how an actor or component ticks with its world. */
USTRUCT()
struct ENGINE_API FTickFunction
{
	GENERATED_BODY()

	FTickFunction() : bCanEverTick(false), bStartWithTickEnabled(true), bTickEvenWhenPaused(false) {}

	UPROPERTY(EditDefaultsOnly, Category = "Tick", AdvancedDisplay)
	TEnumAsByte<ETickingGroup> TickGroup = TG_PrePhysics;

	// Without it the function never ticks, whatever else says.
	UPROPERTY()
	uint8 bCanEverTick : 1;

	UPROPERTY(EditDefaultsOnly, Category = "Tick")
	uint8 bStartWithTickEnabled : 1;

	UPROPERTY(EditDefaultsOnly, Category = "Tick", AdvancedDisplay)
	uint8 bTickEvenWhenPaused : 1;

	UPROPERTY(EditDefaultsOnly, Category = "Tick", meta = (DisplayName = "Tick Interval (secs)"))
	float TickInterval = 0.f;

	void SetTickFunctionEnable(bool bInEnabled) { bTickEnabled = bInEnabled; }
	bool IsTickFunctionEnabled() const { return bTickEnabled; }

private:
	bool bTickEnabled = false;
};

USTRUCT()
struct ENGINE_API FActorTickFunction : public FTickFunction
{
	GENERATED_BODY()
};

USTRUCT()
struct ENGINE_API FActorComponentTickFunction : public FTickFunction
{
	GENERATED_BODY()
};
