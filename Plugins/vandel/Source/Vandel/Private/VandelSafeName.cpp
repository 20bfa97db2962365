#include "VandelSafeName.h"

namespace
{
	// Spelled out rather than FChar::IsAlnum, which counts letters and digits of any script on some platforms.
	bool IsChunkIdChar(TCHAR Char)
	{
		const bool bLetter = (Char >= TEXT('a') && Char <= TEXT('z')) || (Char >= TEXT('A') && Char <= TEXT('Z'));
		const bool bDigit = Char >= TEXT('0') && Char <= TEXT('9');
		return bLetter || bDigit || Char == TEXT('_') || Char == TEXT('-');
	}

	bool IsFileNameChar(TCHAR Char)
	{
		static const FString Reserved = TEXT("<>:\"/\\|?*");
		const bool bControl = Char < 32 || Char == 127;
		int32 Index = INDEX_NONE;
		return !bControl && !Reserved.FindChar(Char, Index);
	}

	template <typename PredicateType>
	bool AllCharsAre(const FString& Text, PredicateType Predicate)
	{
		for (const TCHAR Char : Text)
		{
			if (!Predicate(Char))
			{
				return false;
			}
		}
		return true;
	}
}

bool FVandelSafeName::IsSafeChunkId(const FString& ChunkId)
{
	return !ChunkId.IsEmpty() && AllCharsAre(ChunkId, IsChunkIdChar);
}

bool FVandelSafeName::IsSafeFileName(const FString& Name)
{
	const bool bDotName = Name.Equals(TEXT(".")) || Name.Equals(TEXT(".."));
	return !Name.IsEmpty() && !bDotName && AllCharsAre(Name, IsFileNameChar);
}

bool FVandelSafeName::IsSafeRelativePath(const FString& Path)
{
	TArray<FString> Components;
	// Empty components are kept, so that a leading, trailing or doubled separator is refused.
	Path.Replace(TEXT("\\"), TEXT("/")).ParseIntoArray(Components, TEXT("/"), false);
	return !Components.IsEmpty()
		&& !Components.ContainsByPredicate([](const FString& Component) { return !IsSafeFileName(Component); });
}
