// A category of a details panel, as a customization edits it.
#pragma once

#include "CoreMinimal.h"

class FDetailWidgetRow;

class IDetailCategoryBuilder
{
public:
	virtual ~IDetailCategoryBuilder() = default;

	/** Adds a row of the customization's own widgets; FilterString is what the panel's search matches. */
	virtual FDetailWidgetRow& AddCustomRow(const FText& FilterString, bool bForAdvanced = false) = 0;
	/** Where the category stands among the panel's categories, lowest first. */
	virtual void SetSortOrder(int32 InSortOrder) = 0;
	virtual int32 GetSortOrder() const = 0;
	virtual FName GetCategoryName() const = 0;
	virtual const FText& GetDisplayName() const = 0;
};
