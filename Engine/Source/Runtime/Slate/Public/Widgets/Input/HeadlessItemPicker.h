#pragma once

#include "CoreMinimal.h"

class SWidget;

/** Stand-in: what a test sees of a widget that offers a list of items to pick from (a combo box). */
class IHeadlessItemPicker
{
public:
	virtual ~IHeadlessItemPicker() = default;

	virtual int32 GetNumItems() const = 0;
	/** The widget that shows the item in the drop-down list, made as the list would make it. */
	virtual TSharedRef<SWidget> GenerateItemWidget(int32 Index) = 0;
	/** Opens the list and clicks the item. */
	virtual void PickItem(int32 Index) = 0;
	virtual int32 GetSelectedIndex() const = 0;
};
