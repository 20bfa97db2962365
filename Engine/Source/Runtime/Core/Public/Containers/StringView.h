#pragma once

#include "CoreTypes.h"

#include <utility>

/** A view of characters it does not own: a pointer and a length, not necessarily terminated. */
template <typename CharType>
class TStringView
{
public:
	using ElementType = CharType;

	constexpr TStringView() = default;
	constexpr TStringView(const CharType* InData, int32 InSize) : DataPtr(InData), Size(InData ? InSize : 0) {}
	TStringView(const CharType* InData) : DataPtr(InData), Size(InData ? Length(InData) : 0) {}
	// A string that owns its characters, FString among them.
	template <typename StringType,
		typename = decltype(static_cast<const CharType*>(*std::declval<const StringType&>()),
			std::declval<const StringType&>().Len())>
	TStringView(const StringType& String) : DataPtr(*String), Size(String.Len())
	{
	}

	const CharType* GetData() const { return DataPtr; }
	int32 Len() const { return Size; }
	bool IsEmpty() const { return Size == 0; }
	const CharType& operator[](int32 Index) const { return DataPtr[Index]; }
	const CharType* begin() const { return DataPtr; }
	const CharType* end() const { return DataPtr + Size; }

private:
	static int32 Length(const CharType* Str)
	{
		int32 Count = 0;
		while (Str[Count])
		{
			++Count;
		}
		return Count;
	}

	const CharType* DataPtr = nullptr;
	int32 Size = 0;
};

using FStringView = TStringView<TCHAR>;
using FAnsiStringView = TStringView<ANSICHAR>;
