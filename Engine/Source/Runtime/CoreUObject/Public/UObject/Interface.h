#pragma once

#include "UObject/Object.h"

// The reflected half of an interface (UFoo); classes implement the C++ half (IFoo).
class COREUOBJECT_API UInterface : public UObject
{
	DECLARE_CLASS_INTRINSIC(UInterface, UObject)

public:
	UInterface() = default;
};

class IInterface
{
public:
	virtual ~IInterface() = default;
};
