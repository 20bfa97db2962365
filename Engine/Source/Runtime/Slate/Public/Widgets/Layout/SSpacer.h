#pragma once

#include "CoreMinimal.h"
#include "Math/Vector2D.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

/** Empty space of a given size; in a fill slot it takes whatever room is left. */
class SLATE_API SSpacer : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(SSpacer)
		: _Size(FVector2D(0.0, 0.0))
		{
		}
		SLATE_ATTRIBUTE(FVector2D, Size)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs) { SpacerSize = InArgs._Size; }

	FVector2D GetSize() const { return SpacerSize.Get(); }
	void SetSize(TAttribute<FVector2D> InSpacerSize) { SpacerSize = MoveTemp(InSpacerSize); }

private:
	TAttribute<FVector2D> SpacerSize;
};
