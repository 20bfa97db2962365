// Reading the cookie jar "cookies.txt" that curl writes in the Netscape cookie-file format.
#include "VandelLogin.h"
#include "Misc/FileHelper.h"

namespace
{
	bool IsCurlHeaderComment(const FString& Line)
	{
		return Line.StartsWith(TEXT("# Netscape")) || Line.StartsWith(TEXT("# https://"))
			|| Line.StartsWith(TEXT("# http://"));
	}
}

FString FVandelLogin::ReadCookieHeader(const FString& Path)
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *Path))
	{
		return FString();
	}
	TArray<FString> Lines;
	Text.ParseIntoArray(Lines, TEXT("\n"), true);
	const FString HttpOnlyPrefix(TEXT("#HttpOnly_"));
	FString Candidate;
	for (const FString& RawLine : Lines)
	{
		FString Line = RawLine.TrimStartAndEnd();
		if (Line.IsEmpty() || IsCurlHeaderComment(Line))
		{
			continue;
		}
		if (Line.StartsWith(HttpOnlyPrefix))
		{
			Line.RightChopInline(HttpOnlyPrefix.Len());
		}
		// Domain, subdomains flag, path, secure flag, expiry, name, value; comment lines have fewer parts.
		TArray<FString> Fields;
		Line.ParseIntoArray(Fields, TEXT("\t"), true);
		if (Fields.Num() < 7 || Fields[5].IsEmpty())
		{
			continue;
		}
		Candidate = Fields[5] + TEXT("=") + Fields[6];
		if (Fields[5].Equals(TEXT("session"), ESearchCase::CaseSensitive))
		{
			break;
		}
	}
	return Candidate;
}

FString FVandelLogin::GetCookieHeader()
{
	return ReadCookieHeader(GetCookieFilePath());
}
