#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

namespace UE::Core::Private
{
	/** Whether every character fits in seven bits, so that one byte per character keeps the text. */
	inline bool IsPureAscii(const FString& Text)
	{
		for (const TCHAR Char : Text)
		{
			if (Char > 0x7F)
			{
				return false;
			}
		}
		return true;
	}
}
