#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

enum EName
{
	NAME_None = 0,
};

enum EFindName
{
	FNAME_Find,
	FNAME_Add,
};

/**
 * An interned, case-insensitive name. Comparing two names compares their entries; the text shown is the spelling
 * the name table first saw. The empty name is None.
 */
class CORE_API FName
{
public:
	FName() = default;
	FName(EName) {}
	FName(const TCHAR* Name, EFindName FindType = FNAME_Add);
	FName(const ANSICHAR* Name, EFindName FindType = FNAME_Add);
	FName(const FString& Name, EFindName FindType = FNAME_Add) : FName(*Name, FindType) {}

	FString ToString() const;
	void ToString(FString& Out) const { Out = ToString(); }
	void AppendString(FString& Out) const { Out += ToString(); }
	bool IsNone() const { return Index == 0; }
	bool IsValid() const { return true; }
	uint32 GetComparisonIndex() const { return Index; }

	bool operator==(const FName& Other) const { return Index == Other.Index; }
	bool operator!=(const FName& Other) const { return Index != Other.Index; }
	bool operator==(EName Other) const { return Index == static_cast<uint32>(Other); }
	bool operator!=(EName Other) const { return Index != static_cast<uint32>(Other); }
	bool operator==(const TCHAR* Other) const;

	/** Order by text without case, for sorted listings: a trailing "_<number>" orders as a number (Row_2 before Row_10). */
	bool LexicalLess(const FName& Other) const { return Compare(Other) < 0; }
	bool FastLess(const FName& Other) const { return Index < Other.Index; }
	/** Negative, zero or positive: the text before a numeric suffix without case, then the suffix as a number. */
	int32 Compare(const FName& Other) const;
	bool operator<(const FName& Other) const { return LexicalLess(Other); }

	friend uint32 GetTypeHash(const FName& Name) { return Name.Index; }

private:
	uint32 Index = 0;
};

struct FNameLexicalLess
{
	bool operator()(const FName& A, const FName& B) const { return A.LexicalLess(B); }
};

struct FNameFastLess
{
	bool operator()(const FName& A, const FName& B) const { return A.FastLess(B); }
};

inline FString LexToString(const FName& Name)
{
	return Name.ToString();
}
inline void LexFromString(FName& OutName, const TCHAR* Buffer)
{
	OutName = FName(Buffer);
}
