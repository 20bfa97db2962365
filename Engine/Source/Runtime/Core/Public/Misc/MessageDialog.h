#pragma once

#include "CoreTypes.h"
#include "GenericPlatform/GenericPlatformMisc.h"
#include "Internationalization/Text.h"

/**
 * The engine's modal message dialog. There is no desktop here: each dialog is recorded and answered by the script of
 * Misc/MessageDialogScript.h, or, when nothing is scripted, with the default answer (the given one, else the type's:
 * Ok for Ok, No for YesNo, YesNoYesAllNoAll and YesNoYesAll, Cancel for the types that offer it).
 */
struct CORE_API FMessageDialog
{
	static EAppReturnType::Type Open(EAppMsgType::Type MessageType, const FText& Message);
	static EAppReturnType::Type Open(EAppMsgType::Type MessageType, const FText& Message, const FText& Title);
	static EAppReturnType::Type Open(EAppMsgType::Type MessageType, EAppReturnType::Type DefaultValue,
		const FText& Message);
	static EAppReturnType::Type Open(EAppMsgType::Type MessageType, EAppReturnType::Type DefaultValue,
		const FText& Message, const FText& Title);
};
