/*
 * Converts text between TCHAR and narrow encodings. Each converter does its work in the
 * constructor and owns the result, so a pointer from Get() lasts only as long as the converter
 * object. The macros create a temporary converter, while StringCast picks a converter from the
 * target type and returns it by value so that the caller can keep it.
 */
#pragma once

#include "CoreTypes.h"

#include <string>

// Converters that live for the full expression they appear in, like the engine's.
class CORE_API FTCHARToUTF8
{
public:
	explicit FTCHARToUTF8(const TCHAR* Source);
	FTCHARToUTF8(const TCHAR* Source, int32 SourceLength);
	const ANSICHAR* Get() const { return Converted.c_str(); }
	// Counts units of the converted text without the terminator, which can differ from the source
	// length.
	int32 Length() const { return static_cast<int32>(Converted.size()); }
	operator const ANSICHAR*() const { return Get(); }

private:
	std::string Converted;
};

class CORE_API FUTF8ToTCHAR
{
public:
	explicit FUTF8ToTCHAR(const ANSICHAR* Source);
	FUTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLength);
	const TCHAR* Get() const { return Converted.c_str(); }
	int32 Length() const { return static_cast<int32>(Converted.size()); }
	operator const TCHAR*() const { return Get(); }

private:
	std::u16string Converted;
};

class CORE_API FTCHARToANSI
{
public:
	explicit FTCHARToANSI(const TCHAR* Source);
	const ANSICHAR* Get() const { return Converted.c_str(); }
	int32 Length() const { return static_cast<int32>(Converted.size()); }
	operator const ANSICHAR*() const { return Get(); }

private:
	std::string Converted;
};

typedef FUTF8ToTCHAR FANSIToTCHAR;

// The pointer dies with the temporary at the end of the full expression: pass it to a call, but do
// not store it.
#define TCHAR_TO_UTF8(Str) (FTCHARToUTF8(Str).Get())
#define UTF8_TO_TCHAR(Str) (FUTF8ToTCHAR(Str).Get())
#define TCHAR_TO_ANSI(Str) (FTCHARToANSI(Str).Get())
#define ANSI_TO_TCHAR(Str) (FUTF8ToTCHAR(Str).Get())

// Declared without a body, so casting to an unlisted type fails to compile.
template <typename To>
struct TStringCastSelector;
template <>
struct TStringCastSelector<ANSICHAR>
{
	using Type = FTCHARToUTF8;
};
template <>
struct TStringCastSelector<TCHAR>
{
	using Type = FUTF8ToTCHAR;
};

template <typename To, typename From>
auto StringCast(const From* Str)
{
	if constexpr (std::is_same_v<To, From>)
	{
		// Nothing is copied when the types match, so Str must outlive the returned object.
		struct FPassThrough
		{
			const From* Ptr;
			const From* Get() const { return Ptr; }
		};
		return FPassThrough{Str};
	}
	else
	{
		return typename TStringCastSelector<To>::Type(Str);
	}
}

// Has no pass-through branch, so To and From must differ.
template <typename To, typename From>
auto StringCast(const From* Str, int32 Length)
{
	return typename TStringCastSelector<To>::Type(Str, Length);
}
