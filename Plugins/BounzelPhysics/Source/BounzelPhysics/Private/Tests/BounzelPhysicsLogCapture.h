// Captures what one log category writes, for tests that check the module's warnings.
#pragma once

#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"
#include "Misc/OutputDevice.h"

#if WITH_DEV_AUTOMATION_TESTS

// Records the lines of one log category while it lives.
class FBounzelLogCapture : public FOutputDevice
{
public:
	explicit FBounzelLogCapture(FName InCategory);
	virtual ~FBounzelLogCapture() override;
	virtual void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override;

	int32 CountContaining(const FString& Text) const;

private:
	FName Category;
	mutable FCriticalSection Lock;
	TArray<FString> Lines;
};

#endif
