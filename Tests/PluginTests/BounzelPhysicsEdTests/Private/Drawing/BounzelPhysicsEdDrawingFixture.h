// What the edit mode draws for one frame of the preview viewport, read back from the recorders.
#pragma once

#include "CoreMinimal.h"
#include "CanvasTypes.h"
#include "EditMode/BounzelPhysicsEdEditModeFixture.h"
#include "SceneManagement.h"
#include "SceneView.h"
#include "Testing/RecordedCanvas.h"
#include "Testing/RecordedPrimitive.h"

namespace BounzelPhysicsEd::DrawingTest
{
	using EditModeTest::FEditModeFixture;

	/** One group switch of the graph node. */
	struct FDrawSwitch
	{
		const TCHAR* Name;
		bool UAnimGraphNode_BounzelPhysics::* Flag;
	};

	/** Every switch that gates drawing in the viewport or on the HUD. */
	const TArray<FDrawSwitch>& GetDrawSwitches();
	void SetAllDrawSwitches(UAnimGraphNode_BounzelPhysics& Node, bool bOn);

	/** The kinds of primitive drawn, each once, in the order of the kind enum. */
	TArray<ERecordedPrimitiveKind> GetDrawnKinds(const TArray<FRecordedPrimitive>& Primitives);
	FString DescribeKinds(const TArray<ERecordedPrimitiveKind>& Kinds);

	/** The texts of the recorded items, in drawing order. */
	TArray<FString> GetTexts(const TArray<FRecordedCanvasText>& Items);

	/**
	 * A view from ViewOrigin looking along world +X: world Y is screen right, world Z screen up, and a point's W is its
	 * distance in front of the camera along X.
	 */
	FSceneViewInitOptions MakeViewAlongX(const FVector& ViewOrigin);
}
