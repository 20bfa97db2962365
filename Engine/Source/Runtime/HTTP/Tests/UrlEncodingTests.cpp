/*
 * Pins how URL text is percent-encoded and decoded, running each table row both ways, and how one
 * query parameter is found in a whole URL and decoded.
 */
#include "GenericPlatform/GenericPlatformHttp.h"
#include "HttpTestHelpers.h"

namespace
{
	TEST(GenericPlatformHttp, UrlEncodeKeepsOnlyUnreservedCharacters)
	{
		struct FCase
		{
			// Encoding must give Encoded and decoding must give Plain back, so a row fits only
			// text that survives the round trip.
			const TCHAR* Plain;
			const TCHAR* Encoded;
		};
		const FCase Cases[] = {
			{TEXT(""), TEXT("")},
			{TEXT("AZaz09-._~"), TEXT("AZaz09-._~")},
			{TEXT("a b&c=d"), TEXT("a%20b%26c%3Dd")},
			{TEXT("p%w +!/?#"), TEXT("p%25w%20%2B%21%2F%3F%23")},
			{TEXT("用户"), TEXT("%E7%94%A8%E6%88%B7")},
			{TEXT("😀"), TEXT("%F0%9F%98%80")},
		};
		for (const FCase& Case : Cases)
		{
			EXPECT_EQ(ToStd(FGenericPlatformHttp::UrlEncode(Case.Plain)), ToStd(Case.Encoded));
			EXPECT_EQ(ToStd(FGenericPlatformHttp::UrlDecode(Case.Encoded)), ToStd(Case.Plain));
		}
		// Decoding is looser than encoding: a plus becomes a space, and a percent sign without two
		// hex digits after it stays as written.
		EXPECT_EQ(FGenericPlatformHttp::UrlDecode(TEXT("a+b%2x%")), TEXT("a b%2x%"));
	}

	TEST(GenericPlatformHttp, UrlParameters)
	{
		const FString Url = TEXT("http://host/path?chunk_id=12&filename=Maps%2Fa%20b.uasset&empty=#frag");
		EXPECT_EQ(FGenericPlatformHttp::GetUrlParameter(Url, TEXT("filename")).Get(TEXT("")), TEXT("Maps/a b.uasset"));
		EXPECT_EQ(FGenericPlatformHttp::GetUrlParameter(Url, TEXT("empty")).Get(TEXT("none")), TEXT(""));
		// Parameter names match by case, so chunk_id is not found here.
		EXPECT_FALSE(FGenericPlatformHttp::GetUrlParameter(Url, TEXT("CHUNK_ID")).IsSet());
		EXPECT_FALSE(FGenericPlatformHttp::GetUrlParameter(TEXT("http://host/path"), TEXT("a")).IsSet());
	}
}
