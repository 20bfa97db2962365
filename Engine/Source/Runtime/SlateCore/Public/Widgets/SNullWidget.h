#pragma once

#include "CoreMinimal.h"

class SWidget;

/** The empty widget: what a slot holds before it is given content. One instance is shared by every slot. */
class SLATECORE_API SNullWidget
{
public:
	static TSharedRef<SWidget> NullWidget;
};
