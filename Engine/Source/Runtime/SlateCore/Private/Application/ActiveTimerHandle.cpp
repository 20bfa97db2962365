#include "Application/ActiveTimerHandle.h"

FActiveTimerHandle::FActiveTimerHandle(float InExecutionPeriod, FWidgetActiveTimerDelegate InTimerFunction,
	double InNextExecutionTime)
	: ExecutionPeriod(InExecutionPeriod)
	, TimerFunction(MoveTemp(InTimerFunction))
	, NextExecutionTime(InNextExecutionTime)
	, LastExecutionTime(InNextExecutionTime - InExecutionPeriod)
{
}

EActiveTimerReturnType FActiveTimerHandle::ExecuteIfDue(double CurrentTime)
{
	if (!IsDue(CurrentTime))
	{
		return EActiveTimerReturnType::Continue;
	}
	if (!TimerFunction.IsBound())
	{
		return EActiveTimerReturnType::Stop;
	}
	const float DeltaTime = static_cast<float>(CurrentTime - LastExecutionTime);
	LastExecutionTime = CurrentTime;
	// Keep the timer in phase with its period, but never schedule it in the past after a long pause.
	NextExecutionTime += ExecutionPeriod;
	if (NextExecutionTime <= CurrentTime && ExecutionPeriod > 0.0f)
	{
		NextExecutionTime = CurrentTime + ExecutionPeriod;
	}
	return TimerFunction.Execute(CurrentTime, DeltaTime);
}
