/*
 * Counts rendering operations in process-wide atomics and holds a switch that makes canvas draws
 * fail. The counts add up over all worlds and targets until ResetCounters.
 */
#include "Testing/StandInRendering.h"
#include "Materials/MaterialInstanceDynamic.h"

#include <atomic>

namespace
{
	std::atomic<int32> GRenderTargetsCreated{0};
	std::atomic<int32> GCanvasDraws{0};
	std::atomic<int32> GClears{0};
	std::atomic<int32> GLines{0};
	std::atomic<bool> GFailCanvas{false};
}

FStandInRendering::FCounters FStandInRendering::GetCounters()
{
	// The counters are loaded one by one, so counting on another thread meanwhile can give a mixed
	// snapshot.
	FCounters Counters;
	Counters.RenderTargetsCreated = GRenderTargetsCreated.load();
	Counters.CanvasDraws = GCanvasDraws.load();
	Counters.Clears = GClears.load();
	Counters.Lines = GLines.load();
	return Counters;
}

// Leaves the canvas failure switch as it is; that needs its own SetFailCanvas(false).
void FStandInRendering::ResetCounters()
{
	GRenderTargetsCreated = 0;
	GCanvasDraws = 0;
	GClears = 0;
	GLines = 0;
}

void FStandInRendering::SetFailCanvas(bool bFail)
{
	GFailCanvas = bFail;
}

void FStandInRendering::CountRenderTargetCreated()
{
	++GRenderTargetsCreated;
}

void FStandInRendering::CountCanvasDraw()
{
	++GCanvasDraws;
}

void FStandInRendering::CountClear()
{
	++GClears;
}

void FStandInRendering::CountLine()
{
	++GLines;
}

bool FStandInRendering::ShouldFailCanvas()
{
	return GFailCanvas.load();
}

const TArray<FMaterialParameterInfo>& FStandInRendering::GetSetParameterLog(const UMaterialInstanceDynamic& Instance)
{
	// Refers to the instance's own log, so it must not outlive the instance.
	return Instance.SetParameterLog;
}
