// A custom row of a details panel.
#pragma once

#include "CoreMinimal.h"
#include "Widgets/SNullWidget.h"
#include "Widgets/SWidget.h"

class FDetailWidgetRow;

/** One slot of a row; [] puts a widget into it. */
class FDetailWidgetDecl
{
public:
	explicit FDetailWidgetDecl(FDetailWidgetRow& InParentDecl)
		: ParentDecl(InParentDecl), Widget(SNullWidget::NullWidget)
	{
	}

	FDetailWidgetRow& operator[](const TSharedRef<SWidget>& InWidget)
	{
		Widget = InWidget;
		return ParentDecl;
	}

	FDetailWidgetRow& ParentDecl;
	TSharedRef<SWidget> Widget;
};

class FDetailWidgetRow
{
public:
	FDetailWidgetRow() : WholeRowWidget(*this) {}
	FDetailWidgetRow(const FDetailWidgetRow&) = delete;
	FDetailWidgetRow& operator=(const FDetailWidgetRow&) = delete;

	/** A widget spanning the whole row, instead of a name and a value. */
	FDetailWidgetDecl& WholeRowContent()
	{
		bHasWholeRowContent = true;
		return WholeRowWidget;
	}
	FDetailWidgetRow& FilterString(const FText& InFilterString)
	{
		FilterTextString = InFilterString;
		return *this;
	}
	bool HasWholeRowContent() const { return bHasWholeRowContent; }

	/** What the panel's search box matches the row against. */
	FText FilterTextString;
	FDetailWidgetDecl WholeRowWidget;

private:
	bool bHasWholeRowContent = false;
};
