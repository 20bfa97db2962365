#pragma once

#include "CoreMinimal.h"
#include "Materials/MaterialInterface.h"

class UMaterialInstanceDynamic;

/** Stand-in only: what rendering did, counted for tests, and the failures tests can force. */
struct ENGINE_API FStandInRendering
{
	struct FCounters
	{
		int32 RenderTargetsCreated = 0;
		int32 CanvasDraws = 0;
		int32 Clears = 0;
		int32 Lines = 0;
	};

	static FCounters GetCounters();
	static void ResetCounters();
	// While set, BeginDrawCanvasToRenderTarget gives no canvas.
	static void SetFailCanvas(bool bFail);
	// Every parameter set on the instance, in call order, so that tests can see what was set again.
	static const TArray<FMaterialParameterInfo>& GetSetParameterLog(const UMaterialInstanceDynamic& Instance);

private:
	friend class UCanvas;
	friend class UKismetRenderingLibrary;

	static void CountRenderTargetCreated();
	static void CountCanvasDraw();
	static void CountClear();
	static void CountLine();
	static bool ShouldFailCanvas();
};
