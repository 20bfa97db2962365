/*
 * Reads and writes environment variables for code that expects Windows behaviour, and turns
 * message box enums into text. A lookup goes from the process environment, first by exact name and
 * then ignoring case, to a small table of folder variables whose values are computed when the
 * environment has none. The text functions stand apart and use no shared state.
 */
#include "HAL/PlatformMisc.h"
#include "UserFolders.h"
#include "Containers/StringConv.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

extern char** environ;

namespace
{
	using namespace UE::Platform::Private;

	struct FWindowsFolderVariable
	{
		// Matched without regard to case, after the real environment had no value to offer.
		const TCHAR* Name;
		FString (*GetFallback)();
	};

	// Windows always sets these; code written for it builds absolute paths from them.
	const FWindowsFolderVariable WindowsFolderVariables[] = {
		{TEXT("APPDATA"), &GetUserDataDir},
		{TEXT("LOCALAPPDATA"), &GetUserDataDir},
		{TEXT("TEMP"), &GetTempDir},
	};

	// Windows names ignore case; an exact match wins over one that differs in case only.
	const char* FindVariable(const std::string& Name)
	{
		if (const char* Value = std::getenv(Name.c_str()))
		{
			return Value;
		}
		for (char** Entry = environ; Entry && *Entry; ++Entry)
		{
			// The '=' must follow directly, so that a search for "temp" matches "TEMP=/x" but not
			// "TEMPDIR=/x". The prefix comparison has to come first: it proves that the entry is
			// long enough to be indexed at Name.size().
			if (strncasecmp(*Entry, Name.c_str(), Name.size()) == 0 && (*Entry)[Name.size()] == '=')
			{
				return *Entry + Name.size() + 1;
			}
		}
		return nullptr;
	}
}

FString FGenericPlatformMisc::GetEnvironmentVariable(const TCHAR* VariableName)
{
	if (!VariableName || !*VariableName)
	{
		return FString();
	}
	const char* Value = FindVariable(TCHAR_TO_UTF8(VariableName));
	// A variable that is set but empty counts as missing, so APPDATA, LOCALAPPDATA and TEMP still
	// get their fallback.
	if (Value && *Value)
	{
		return FString(FUTF8ToTCHAR(Value, static_cast<int32>(strlen(Value))));
	}
	for (const FWindowsFolderVariable& Folder : WindowsFolderVariables)
	{
		if (FCString::Stricmp(VariableName, Folder.Name) == 0)
		{
			return Folder.GetFallback();
		}
	}
	return FString();
}

void FGenericPlatformMisc::SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value)
{
	if (!VariableName || !*VariableName)
	{
		return;
	}
	const std::string Name = TCHAR_TO_UTF8(VariableName);
	// An empty value removes the variable instead of storing an empty one, which matches the way
	// GetEnvironmentVariable treats the two alike.
	if (!Value || !*Value)
	{
		unsetenv(Name.c_str());
		return;
	}
	setenv(Name.c_str(), TCHAR_TO_UTF8(Value), 1);
}

const TCHAR* LexToString(EAppMsgType::Type Value)
{
	switch (Value)
	{
	case EAppMsgType::Ok:
		return TEXT("Ok");
	case EAppMsgType::YesNo:
		return TEXT("YesNo");
	case EAppMsgType::OkCancel:
		return TEXT("OkCancel");
	case EAppMsgType::YesNoCancel:
		return TEXT("YesNoCancel");
	case EAppMsgType::CancelRetryContinue:
		return TEXT("CancelRetryContinue");
	case EAppMsgType::YesNoYesAllNoAll:
		return TEXT("YesNoYesAllNoAll");
	case EAppMsgType::YesNoYesAllNoAllCancel:
		return TEXT("YesNoYesAllNoAllCancel");
	case EAppMsgType::YesNoYesAll:
		return TEXT("YesNoYesAll");
	}
	// Reached by a value outside the enum, such as one cast from an integer.
	return TEXT("Unknown");
}

const TCHAR* LexToString(EAppReturnType::Type Value)
{
	switch (Value)
	{
	case EAppReturnType::No:
		return TEXT("No");
	case EAppReturnType::Yes:
		return TEXT("Yes");
	case EAppReturnType::YesAll:
		return TEXT("YesAll");
	case EAppReturnType::NoAll:
		return TEXT("NoAll");
	case EAppReturnType::Cancel:
		return TEXT("Cancel");
	case EAppReturnType::Ok:
		return TEXT("Ok");
	case EAppReturnType::Retry:
		return TEXT("Retry");
	case EAppReturnType::Continue:
		return TEXT("Continue");
	}
	return TEXT("Unknown");
}
