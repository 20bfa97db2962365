#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

// Receives log lines. Tests add one to capture what a module logged.
class CORE_API FOutputDevice
{
public:
	virtual ~FOutputDevice() = default;
	virtual void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) = 0;

	template <typename FormatType, typename... ArgTypes>
	void Logf(const FormatType& Format, ArgTypes... Args)
	{
		Serialize(*FString::Printf(Format, Args...), ELogVerbosity::Log, FName());
	}
	void Log(const FString& Message) { Serialize(*Message, ELogVerbosity::Log, FName()); }
	void Log(const TCHAR* Message) { Serialize(Message, ELogVerbosity::Log, FName()); }
};

// Fans each line out to every device added; the process's standard error is always one of them.
class CORE_API FOutputDeviceRedirector : public FOutputDevice
{
public:
	static FOutputDeviceRedirector* Get();

	void AddOutputDevice(FOutputDevice* Device);
	void RemoveOutputDevice(FOutputDevice* Device);
	virtual void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override;
};
