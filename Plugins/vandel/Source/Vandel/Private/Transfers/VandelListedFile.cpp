/*
 * Reads a file's size from a list entry and compares downloaded bytes with the entry, the cheap
 * size test before the MD5.
 */
#include "VandelListedFile.h"

#include "Misc/SecureHash.h"
#include "VandelJson.h"

bool Vandel::TryGetListedSize(const FJsonObject& Element, int64& OutSize)
{
	double Size = 0.0;
	// The negated range also rejects NaN, and 9.0e18 lies below the int64 maximum of about
	// 9.22e18, so the cast cannot overflow.
	if (!TryGetNumberMember(Element, TEXT("size"), Size) || !(Size >= 0.0 && Size < 9.0e18))
	{
		return false;
	}
	OutSize = static_cast<int64>(Size);
	return true;
}

bool Vandel::MatchesListedFile(const TArray<uint8>& Bytes, const FString* Md5, const int64* Size)
{
	if (Size && Bytes.Num() != *Size)
	{
		return false;
	}
	if (!Md5 || Md5->IsEmpty())
	{
		return true;
	}
	return FMD5::HashBytes(Bytes.GetData(), Bytes.Num()).Equals(*Md5, ESearchCase::IgnoreCase);
}
