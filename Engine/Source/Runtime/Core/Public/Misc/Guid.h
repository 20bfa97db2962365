#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

// The text forms of a GUID, shown for A=0x01234567 B=0x89ABCDEF C=0xFEDCBA98 D=0x76543210.
enum class EGuidFormats
{
	// 0123456789ABCDEFFEDCBA9876543210
	Digits,
	// 0123456789abcdeffedcba9876543210
	DigitsLower,
	// 01234567-89AB-CDEF-FEDC-BA9876543210
	DigitsWithHyphens,
	// 01234567-89ab-cdef-fedc-ba9876543210
	DigitsWithHyphensLower,
	// {01234567-89AB-CDEF-FEDC-BA9876543210}
	DigitsWithHyphensInBraces,
	// (01234567-89AB-CDEF-FEDC-BA9876543210)
	DigitsWithHyphensInParentheses,
	// {0x01234567,0x89AB,0xCDEF,{0xFE,0xDC,0xBA,0x98,0x76,0x54,0x32,0x10}}
	HexValuesInBraces,
	// 01234567-89ABCDEF-FEDCBA98-76543210
	UniqueObjectGuid,
	// The sixteen bytes (each word big-endian) in URL-safe Base64 without padding: 22 characters.
	Short,
	// The 128-bit value in 25 base-36 digits, upper case.
	Base36Encoded,
};

/** A 128-bit globally unique identifier. All zero is the invalid GUID. */
struct CORE_API FGuid
{
public:
	constexpr FGuid() = default;
	constexpr FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD) : A(InA), B(InB), C(InC), D(InD) {}
	// Parses any of the text forms; an unreadable text gives the invalid GUID.
	explicit FGuid(const FString& InGuidStr);

	// A new random GUID; callable from any thread.
	static FGuid NewGuid();

	static bool Parse(const FString& GuidString, FGuid& OutGuid);
	static bool ParseExact(const FString& GuidString, EGuidFormats Format, FGuid& OutGuid);

	constexpr bool IsValid() const { return (A | B | C | D) != 0; }
	void Invalidate() { A = B = C = D = 0; }
	FString ToString(EGuidFormats Format = EGuidFormats::Digits) const;

	uint32& operator[](int32 Index);
	const uint32& operator[](int32 Index) const;

	friend constexpr bool operator==(const FGuid& X, const FGuid& Y)
	{
		return X.A == Y.A && X.B == Y.B && X.C == Y.C && X.D == Y.D;
	}
	friend constexpr bool operator!=(const FGuid& X, const FGuid& Y) { return !(X == Y); }
	friend constexpr bool operator<(const FGuid& X, const FGuid& Y)
	{
		return X.A != Y.A ? X.A < Y.A : X.B != Y.B ? X.B < Y.B : X.C != Y.C ? X.C < Y.C : X.D < Y.D;
	}
	friend uint32 GetTypeHash(const FGuid& Guid)
	{
		return HashCombine(HashCombine(Guid.A, Guid.B), HashCombine(Guid.C, Guid.D));
	}

	uint32 A = 0;
	uint32 B = 0;
	uint32 C = 0;
	uint32 D = 0;
};

inline FString LexToString(const FGuid& Guid)
{
	return Guid.ToString();
}
inline void LexFromString(FGuid& OutGuid, const TCHAR* Buffer)
{
	FGuid::Parse(Buffer, OutGuid);
}
