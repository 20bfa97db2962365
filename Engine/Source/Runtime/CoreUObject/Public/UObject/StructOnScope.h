// One value of a reflected struct that lives as long as this object: made from the struct's defaults, destroyed with it.
#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

class COREUOBJECT_API FStructOnScope
{
public:
	FStructOnScope() = default;
	explicit FStructOnScope(const UStruct* InScriptStruct);
	virtual ~FStructOnScope();

	FStructOnScope(const FStructOnScope&) = delete;
	FStructOnScope& operator=(const FStructOnScope&) = delete;

	virtual uint8* GetStructMemory() { return SampleStructMemory; }
	virtual const uint8* GetStructMemory() const { return SampleStructMemory; }
	virtual const UStruct* GetStruct() const { return ScriptStruct; }
	virtual bool IsValid() const { return ScriptStruct != nullptr && SampleStructMemory != nullptr; }

protected:
	const UStruct* ScriptStruct = nullptr;
	uint8* SampleStructMemory = nullptr;
};
