#pragma once

#include "CoreMinimal.h"
#include "Types/SlateEnums.h"

class SWidget;

/** The delegates of widgets that show items of one type (combo boxes). */
template <typename ArgumentType>
class TSlateDelegates
{
public:
	typedef TDelegate<TSharedRef<SWidget>(ArgumentType)> FOnGenerateWidget;
	typedef TDelegate<void(ArgumentType, ESelectInfo::Type)> FOnSelectionChanged;
};
