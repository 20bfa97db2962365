#pragma once

#include "CoreMinimal.h"
#include "Layout/Children.h"
#include "Widgets/SWidget.h"

/** A widget without children: text, images, progress bars. */
class SLATECORE_API SLeafWidget : public SWidget
{
public:
	SLeafWidget() : NoChildren(this) {}

	virtual FChildren* GetChildren() override final { return &NoChildren; }

private:
	FNoChildren NoChildren;
};
