/*
 * Converts text between UTF-8, UTF-16 and single-byte characters, and lets three converter classes
 * hold the results. The namespace functions take an explicit length, so a zero inside that length
 * is converted like other characters. Constructors without a length measure up to the terminator
 * first, and a null source skips the conversion and leaves Converted as it was constructed. Input
 * that cannot be converted does not stop the loop; a substitute character is written and the work
 * goes on.
 */
#include "Containers/StringConv.h"
#include "Containers/StringConversion.h"
#include "Misc/CString.h"

namespace UE::String
{
	// The lead byte gives the number of continuation bytes and the top bits, and each continuation
	// byte adds six bits. E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
	std::u16string Utf8ToUtf16(const ANSICHAR* Utf8, int32 Length)
	{
		std::u16string Result;
		Result.reserve(Length);
		const uint8* Bytes = reinterpret_cast<const uint8*>(Utf8);
		int32 i = 0;
		while (i < Length)
		{
			const uint8 Lead = Bytes[i];
			uint32 CodePoint = 0xFFFD;
			int32 Extra = 0;
			if (Lead < 0x80)
			{
				CodePoint = Lead;
			}
			else if ((Lead & 0xE0) == 0xC0)
			{
				CodePoint = Lead & 0x1F;
				Extra = 1;
			}
			else if ((Lead & 0xF0) == 0xE0)
			{
				CodePoint = Lead & 0x0F;
				Extra = 2;
			}
			else if ((Lead & 0xF8) == 0xF0)
			{
				CodePoint = Lead & 0x07;
				Extra = 3;
			}
			else
			{
				Extra = -1;
			}
			++i;
			// This test must come before the loop below, which reads Extra bytes ahead. Only the
			// lead byte has been consumed here, so decoding resumes at the very next byte.
			if (Extra < 0 || i + Extra > Length)
			{
				Result.push_back(0xFFFD);
				continue;
			}
			bool bValid = true;
			for (int32 k = 0; k < Extra; ++k)
			{
				if ((Bytes[i + k] & 0xC0) != 0x80)
				{
					bValid = false;
					break;
				}
				CodePoint = (CodePoint << 6) | (Bytes[i + k] & 0x3F);
			}
			if (!bValid)
			{
				Result.push_back(0xFFFD);
				continue;
			}
			i += Extra;
			// Code points above 0xFFFF need a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
			// which splits into D83D and DE00.
			if (CodePoint >= 0x10000)
			{
				CodePoint -= 0x10000;
				Result.push_back(static_cast<char16_t>(0xD800 + (CodePoint >> 10)));
				Result.push_back(static_cast<char16_t>(0xDC00 + (CodePoint & 0x3FF)));
			}
			else
			{
				Result.push_back(static_cast<char16_t>(CodePoint));
			}
		}
		return Result;
	}

	std::string Utf16ToUtf8(const TCHAR* Utf16, int32 Length)
	{
		std::string Result;
		Result.reserve(Length);
		for (int32 i = 0; i < Length; ++i)
		{
			uint32 CodePoint = Utf16[i];
			// The bound on i + 1 comes before the look-ahead, so a high surrogate at the end reads
			// nothing past Length.
			if (CodePoint >= 0xD800 && CodePoint < 0xDC00 && i + 1 < Length && Utf16[i + 1] >= 0xDC00
				&& Utf16[i + 1] < 0xE000)
			{
				CodePoint = 0x10000 + ((CodePoint - 0xD800) << 10) + (Utf16[i + 1] - 0xDC00);
				++i;
			}
			if (CodePoint < 0x80)
			{
				Result.push_back(static_cast<char>(CodePoint));
			}
			else if (CodePoint < 0x800)
			{
				Result.push_back(static_cast<char>(0xC0 | (CodePoint >> 6)));
				Result.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
			}
			else if (CodePoint < 0x10000)
			{
				Result.push_back(static_cast<char>(0xE0 | (CodePoint >> 12)));
				Result.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
				Result.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
			}
			else
			{
				Result.push_back(static_cast<char>(0xF0 | (CodePoint >> 18)));
				Result.push_back(static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F)));
				Result.push_back(static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F)));
				Result.push_back(static_cast<char>(0x80 | (CodePoint & 0x3F)));
			}
		}
		return Result;
	}

	std::string Utf16ToAnsi(const TCHAR* Utf16, int32 Length)
	{
		std::string Result;
		Result.reserve(Length);
		for (int32 i = 0; i < Length; ++i)
		{
			Result.push_back(Utf16[i] <= 0xFF ? static_cast<char>(Utf16[i]) : '?');
		}
		return Result;
	}
}

FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Source) : FTCHARToUTF8(Source, Source ? FCString::Strlen(Source) : 0)
{
}

FTCHARToUTF8::FTCHARToUTF8(const TCHAR* Source, int32 SourceLength)
{
	if (Source)
	{
		Converted = UE::String::Utf16ToUtf8(Source, SourceLength);
	}
}

FUTF8ToTCHAR::FUTF8ToTCHAR(const ANSICHAR* Source) : FUTF8ToTCHAR(Source, Source ? FCStringAnsi::Strlen(Source) : 0)
{
}

FUTF8ToTCHAR::FUTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLength)
{
	if (Source)
	{
		Converted = UE::String::Utf8ToUtf16(Source, SourceLength);
	}
}

FTCHARToANSI::FTCHARToANSI(const TCHAR* Source)
{
	if (Source)
	{
		Converted = UE::String::Utf16ToAnsi(Source, FCString::Strlen(Source));
	}
}
