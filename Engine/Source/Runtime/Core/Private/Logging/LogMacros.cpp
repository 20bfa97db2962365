/*
 * Carries log messages to stderr and to the registered output devices. LogString hands a message
 * to the redirector, which writes a formatted line to stderr and then passes the raw message,
 * verbosity and category to the devices in the order they were added. One mutex covers adding,
 * removing and writing, so lines from different threads do not mix. A Fatal message ends the
 * process once it has been delivered.
 */
#include "Logging/LogMacros.h"
#include "Containers/StringConv.h"
#include "Misc/OutputDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

DEFINE_LOG_CATEGORY(LogTemp);
DEFINE_LOG_CATEGORY(LogCore);

namespace
{
	struct FLogState
	{
		// Recursive because a device may log, or add or remove devices, from inside its own
		// Serialize on the same thread.
		std::recursive_mutex Mutex;
		std::vector<FOutputDevice*> Devices;
	};

	FLogState& GetLogState()
	{
		// Built at first use, so code that logs during static initialization finds it ready.
		static FLogState State;
		return State;
	}
}

const TCHAR* ToString(ELogVerbosity::Type Verbosity)
{
	switch (Verbosity)
	{
	case ELogVerbosity::NoLogging:
		return TEXT("NoLogging");
	case ELogVerbosity::Fatal:
		return TEXT("Fatal");
	case ELogVerbosity::Error:
		return TEXT("Error");
	case ELogVerbosity::Warning:
		return TEXT("Warning");
	case ELogVerbosity::Display:
		return TEXT("Display");
	case ELogVerbosity::Log:
		return TEXT("Log");
	case ELogVerbosity::Verbose:
		return TEXT("Verbose");
	case ELogVerbosity::VeryVerbose:
		return TEXT("VeryVerbose");
	}
	return TEXT("Unknown");
}

FLogCategoryBase::FLogCategoryBase(const TCHAR* InCategoryName, ELogVerbosity::Type InDefaultVerbosity)
	: CategoryName(InCategoryName), Verbosity_(InDefaultVerbosity)
{
}

FOutputDeviceRedirector* FOutputDeviceRedirector::Get()
{
	static FOutputDeviceRedirector Redirector;
	return &Redirector;
}

void FOutputDeviceRedirector::AddOutputDevice(FOutputDevice* Device)
{
	FLogState& State = GetLogState();
	std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
	// A device added twice still gets each message once, and a single removal takes it out.
	if (std::find(State.Devices.begin(), State.Devices.end(), Device) == State.Devices.end())
	{
		State.Devices.push_back(Device);
	}
}

void FOutputDeviceRedirector::RemoveOutputDevice(FOutputDevice* Device)
{
	FLogState& State = GetLogState();
	std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
	State.Devices.erase(std::remove(State.Devices.begin(), State.Devices.end(), Device), State.Devices.end());
}

void FOutputDeviceRedirector::Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category)
{
	FLogState& State = GetLogState();
	std::lock_guard<std::recursive_mutex> Lock(State.Mutex);
	// Log is the plain level and its name is left out: "LogCore: text", but "LogCore: Warning:
	// text". Without a category the message stands alone.
	const FString Line = Category.IsNone()
		? FString(Message)
		: (Verbosity == ELogVerbosity::Log
				  ? FString::Printf(TEXT("%s: %s"), *Category.ToString(), Message)
				  : FString::Printf(TEXT("%s: %s: %s"), *Category.ToString(), ToString(Verbosity), Message));
	std::fprintf(stderr, "%s\n", TCHAR_TO_UTF8(*Line));
	// Walks a copy, because a device that adds or removes devices during the call would invalidate
	// iterators into the list.
	for (FOutputDevice* Device : std::vector<FOutputDevice*>(State.Devices))
	{
		Device->Serialize(Message, Verbosity, Category);
	}
}

void FMsg::LogString(const FLogCategoryBase& Category, ELogVerbosity::Type Verbosity, const FString& Message)
{
	FOutputDeviceRedirector::Get()->Serialize(*Message, Verbosity, Category.GetCategoryName());
	if (Verbosity == ELogVerbosity::Fatal)
	{
		// abort need not flush open streams, so this is done first.
		std::fflush(stderr);
		std::abort();
	}
}
