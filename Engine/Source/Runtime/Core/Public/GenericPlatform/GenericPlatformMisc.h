#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

namespace EAppMsgType
{
	/** The buttons a message dialog offers. */
	enum Type
	{
		Ok,
		YesNo,
		OkCancel,
		YesNoCancel,
		CancelRetryContinue,
		YesNoYesAllNoAll,
		YesNoYesAllNoAllCancel,
		YesNoYesAll,
	};
}

namespace EAppReturnType
{
	/** The button that closed a message dialog. */
	enum Type
	{
		No,
		Yes,
		YesAll,
		NoAll,
		Cancel,
		Ok,
		Retry,
		Continue,
	};
}

CORE_API const TCHAR* LexToString(EAppMsgType::Type Value);
CORE_API const TCHAR* LexToString(EAppReturnType::Type Value);

/**
 * The host system's miscellany. The Windows folders APPDATA, LOCALAPPDATA and TEMP are supplied from the XDG folders
 * and the temporary folder when the environment lacks them. Exit requests are recorded (HAL/RecordedExitRequests.h),
 * never performed: the host decides when to end.
 */
struct CORE_API FGenericPlatformMisc
{
	/** The variable's value, empty when unset; the name is matched without case when no exact match exists. */
	static FString GetEnvironmentVariable(const TCHAR* VariableName);
	/** Sets the variable for this process and the processes it starts; an empty value removes it. */
	static void SetEnvironmentVar(const TCHAR* VariableName, const TCHAR* Value);

	static void RequestExit(bool Force, const TCHAR* CallSite = nullptr);
	static void RequestExitWithStatus(bool Force, uint8 ReturnCode, const TCHAR* CallSite = nullptr);
};
