#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/Function.h"

namespace UE::Core::Private
{
	/**
	 * Copies Format, replacing each "%x" by what AppendSpecifier writes for x; when it returns false (an unknown
	 * specifier), x itself is written, so "%%" gives "%".
	 */
	inline FString ExpandPercentFormat(const TCHAR* Format,
		TFunctionRef<bool(TCHAR Specifier, FString& Out)> AppendSpecifier)
	{
		FString Result;
		for (const TCHAR* Char = Format; *Char != 0; ++Char)
		{
			if (*Char != TEXT('%') || Char[1] == 0)
			{
				Result.AppendChar(*Char);
				continue;
			}
			++Char;
			if (!AppendSpecifier(*Char, Result))
			{
				Result.AppendChar(*Char);
			}
		}
		return Result;
	}
}
