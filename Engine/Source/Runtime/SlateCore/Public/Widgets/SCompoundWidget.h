#pragma once

#include "CoreMinimal.h"
#include "Layout/BasicLayoutWidgetSlot.h"
#include "Layout/Children.h"
#include "Styling/SlateColor.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SWidget.h"

/** The one slot of a compound widget, which is also its list of children: ChildSlot.Padding(4)[ ... ]. */
class SLATECORE_API FSingleWidgetChildrenWithBasicLayoutSlot
	: public FChildren,
	  public TBasicLayoutWidgetSlot<FSingleWidgetChildrenWithBasicLayoutSlot>
{
public:
	explicit FSingleWidgetChildrenWithBasicLayoutSlot(SWidget* InOwner);

	virtual int32 Num() const override { return 1; }
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) override { return GetWidget(); }
};

/** A widget made of other widgets, held in its ChildSlot. Most widgets of a tool window are compound widgets. */
class SLATECORE_API SCompoundWidget : public SWidget
{
public:
	virtual FChildren* GetChildren() override { return &ChildSlot; }

	FSlateColor GetForegroundColor() const { return ForegroundColor.Get(); }
	const FLinearColor& GetColorAndOpacity() const { return ColorAndOpacity.Get(); }
	void SetColorAndOpacity(const TAttribute<FLinearColor>& InColorAndOpacity) { ColorAndOpacity = InColorAndOpacity; }
	void SetForegroundColor(const TAttribute<FSlateColor>& InForegroundColor) { ForegroundColor = InForegroundColor; }

protected:
	SCompoundWidget();

	FSingleWidgetChildrenWithBasicLayoutSlot ChildSlot;
	TAttribute<FLinearColor> ColorAndOpacity;
	TAttribute<FSlateColor> ForegroundColor;
};
