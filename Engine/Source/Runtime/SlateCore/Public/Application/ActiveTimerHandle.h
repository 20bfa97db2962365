#pragma once

#include "CoreMinimal.h"
#include "Types/SlateEnums.h"

/** Called with the application's current time and the time since the timer last ran. */
DECLARE_DELEGATE_RetVal_TwoParams(EActiveTimerReturnType, FWidgetActiveTimerDelegate, double, float);

/** One timer registered on a widget; it runs while the widget lives and sits in an open window. */
class SLATECORE_API FActiveTimerHandle
{
public:
	FActiveTimerHandle(float InExecutionPeriod, FWidgetActiveTimerDelegate InTimerFunction, double InNextExecutionTime);

	float GetExecutionPeriod() const { return ExecutionPeriod; }
	double GetNextExecutionTime() const { return NextExecutionTime; }
	// A timer is due a hair early too, so that a clock stepped to its due time in floating point still runs it.
	bool IsDue(double CurrentTime) const { return CurrentTime >= NextExecutionTime - 1.0e-7; }

	/** Runs the timer when it is due and schedules its next run; a timer whose delegate is gone stops. */
	EActiveTimerReturnType ExecuteIfDue(double CurrentTime);

private:
	float ExecutionPeriod;
	FWidgetActiveTimerDelegate TimerFunction;
	double NextExecutionTime;
	double LastExecutionTime;
};
