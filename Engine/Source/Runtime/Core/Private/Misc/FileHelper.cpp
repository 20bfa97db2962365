/*
 * Moves whole files between disk and memory, as bytes, as one string or as lines. Loading reads
 * all bytes and then picks a decoding from the byte-order mark or, without one, from the content.
 * Saving runs the other way: lines are joined into one string, the string is encoded in memory,
 * and SaveBytesToFile writes the result. Each step passes failure up as false.
 */
#include "Misc/FileHelper.h"
#include "Containers/StringConversion.h"
#include "Containers/StringConv.h"
#include "Misc/PureAscii.h"
#include "Serialization/Archive.h"
#include "Templates/UniquePtr.h"

#include <limits>
#include <string>

namespace
{
	constexpr uint8 Utf8Bom[] = {0xEF, 0xBB, 0xBF};
	constexpr uint8 Utf16LeBom[] = {0xFF, 0xFE};
	constexpr uint8 Utf16BeBom[] = {0xFE, 0xFF};

	template <int32 N>
	bool StartsWithBytes(const uint8* Buffer, int32 Size, const uint8 (&Prefix)[N])
	{
		// Tested first so that a buffer shorter than the mark, even an empty one, is not read past
		// its end.
		if (Size < N)
		{
			return false;
		}
		for (int32 i = 0; i < N; ++i)
		{
			if (Buffer[i] != Prefix[i])
			{
				return false;
			}
		}
		return true;
	}

	// Every lead byte is followed by as many continuation bytes as it announces.
	bool IsWellFormedUtf8(const uint8* Buffer, int32 Size)
	{
		for (int32 i = 0; i < Size;)
		{
			const uint8 Lead = Buffer[i++];
			// The bytes 0x80 to 0xC1 cannot start a character: they are continuation bytes or
			// would begin an overlong form. Leads from 0xF5 up would exceed the Unicode range.
			const int32 Extra = Lead < 0x80     ? 0
				: (Lead >= 0xC2 && Lead < 0xE0) ? 1
				: (Lead >= 0xE0 && Lead < 0xF0) ? 2
				: (Lead >= 0xF0 && Lead < 0xF5) ? 3
												: -1;
			// The second test catches a sequence cut off by the end of the buffer, before its
			// missing bytes are read.
			if (Extra < 0 || i + Extra > Size)
			{
				return false;
			}
			for (const int32 End = i + Extra; i < End; ++i)
			{
				if ((Buffer[i] & 0xC0) != 0x80)
				{
					return false;
				}
			}
		}
		return true;
	}

	FString DecodeUtf16(const uint8* Buffer, int32 Size, bool bBigEndian)
	{
		// The halved size drops an odd last byte. Units are built byte by byte, so neither
		// alignment nor the machine's byte order matters: FE FF 00 41 gives 0x0041.
		std::u16string Units(static_cast<size_t>(Size / 2), u'\0');
		for (size_t i = 0; i < Units.size(); ++i)
		{
			const uint8 First = Buffer[2 * i];
			const uint8 Second = Buffer[2 * i + 1];
			Units[i] = static_cast<char16_t>(bBigEndian ? (First << 8) | Second : (Second << 8) | First);
		}
		return FString::ConstructFromPtrSize(Units.data(), static_cast<int32>(Units.size()));
	}

	FString DecodeOneBytePerCharacter(const uint8* Buffer, int32 Size)
	{
		// Each byte becomes the character with the same number, as in Latin-1, so no input can
		// fail to decode.
		const std::u16string Units(Buffer, Buffer + Size);
		return FString::ConstructFromPtrSize(Units.data(), static_cast<int32>(Units.size()));
	}

	void AppendOneBytePerCharacter(TArray<uint8>& Out, const FString& Text)
	{
		for (const TCHAR Char : Text)
		{
			// Works on single UTF-16 units, so a character stored as a surrogate pair turns into
			// two question marks.
			Out.Add(Char > 0x7F ? uint8('?') : static_cast<uint8>(Char));
		}
	}

	void AppendUtf16Le(TArray<uint8>& Out, const FString& Text)
	{
		for (const TCHAR Char : Text)
		{
			// The low byte goes first, matching the FF FE mark that Encode puts in front.
			Out.Add(static_cast<uint8>(Char & 0xFF));
			Out.Add(static_cast<uint8>(Char >> 8));
		}
	}

	void AppendUtf8(TArray<uint8>& Out, const FString& Text)
	{
		const std::string Utf8 = UE::String::Utf16ToUtf8(*Text, Text.Len());
		Out.Append(reinterpret_cast<const uint8*>(Utf8.data()), static_cast<int32>(Utf8.size()));
	}

	TArray<uint8> Encode(const FString& Text, FFileHelper::EEncodingOptions Encoding, bool bWithBom)
	{
		using EEncodingOptions = FFileHelper::EEncodingOptions;
		// Resolved before the switch. Pure ASCII text is stored as one byte per character and
		// other text as UTF-16, so automatic choice does not replace characters with question
		// marks.
		if (Encoding == EEncodingOptions::AutoDetect)
		{
			Encoding =
				UE::Core::Private::IsPureAscii(Text) ? EEncodingOptions::ForceAnsi : EEncodingOptions::ForceUnicode;
		}
		TArray<uint8> Bytes;
		switch (Encoding)
		{
		case EEncodingOptions::ForceUnicode:
			if (bWithBom)
			{
				Bytes.Append(Utf16LeBom, UE_ARRAY_COUNT(Utf16LeBom));
			}
			AppendUtf16Le(Bytes, Text);
			break;
		case EEncodingOptions::ForceUTF8:
			if (bWithBom)
			{
				Bytes.Append(Utf8Bom, UE_ARRAY_COUNT(Utf8Bom));
			}
			AppendUtf8(Bytes, Text);
			break;
		case EEncodingOptions::ForceUTF8WithoutBOM:
			AppendUtf8(Bytes, Text);
			break;
		default:
			AppendOneBytePerCharacter(Bytes, Text);
			break;
		}
		return Bytes;
	}
}

// The marks are tested first and removed from the result. Unmarked bytes count as UTF-8 if they
// are well formed, which includes plain ASCII and empty input; otherwise each byte becomes one
// character.
void FFileHelper::BufferToString(FString& Result, const uint8* Buffer, int32 Size)
{
	if (StartsWithBytes(Buffer, Size, Utf16LeBom))
	{
		Result = DecodeUtf16(Buffer + 2, Size - 2, false);
	}
	else if (StartsWithBytes(Buffer, Size, Utf16BeBom))
	{
		Result = DecodeUtf16(Buffer + 2, Size - 2, true);
	}
	else if (StartsWithBytes(Buffer, Size, Utf8Bom))
	{
		Result = UE::String::Utf8ToString(reinterpret_cast<const ANSICHAR*>(Buffer + 3), Size - 3);
	}
	else if (IsWellFormedUtf8(Buffer, Size))
	{
		Result = UE::String::Utf8ToString(reinterpret_cast<const ANSICHAR*>(Buffer), Size);
	}
	else
	{
		Result = DecodeOneBytePerCharacter(Buffer, Size);
	}
}

// Allocate is called with the file size, which may be 0, and must return room for that many bytes.
// It has already run if Close then reports a failure, so the caller must discard the buffer on
// false.
bool FFileHelper::LoadFileToBytes(const TCHAR* Filename, uint32 Flags, TFunctionRef<uint8*(int64)> Allocate)
{
	TUniquePtr<FArchive> Reader(IFileManager::Get().CreateFileReader(Filename, Flags));
	if (!Reader)
	{
		return false;
	}
	const int64 Size = Reader->TotalSize();
	// A negative size means it could not be determined; the upper limit exists because array
	// counts here are int32.
	if (Size < 0 || Size > std::numeric_limits<int32>::max())
	{
		return false;
	}
	Reader->Serialize(Allocate(Size), Size);
	return Reader->Close();
}

bool FFileHelper::LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags, uint32 ReadFlags)
{
	TArray<uint8> Bytes;
	if (!LoadFileToArray(Bytes, Filename, ReadFlags))
	{
		return false;
	}
	BufferToString(Result, Bytes.GetData(), Bytes.Num());
	return true;
}

// Splits at line feeds and strips one carriage return from each line. "a\r\nb\n" gives "a" and
// "b": the loop stops once LineStart reaches the length, so a final line end adds no empty line,
// while empty lines in between are kept.
bool FFileHelper::LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename)
{
	FString Text;
	if (!LoadFileToString(Text, Filename))
	{
		return false;
	}
	Result.Reset();
	int32 LineStart = 0;
	while (LineStart < Text.Len())
	{
		int32 LineEnd = Text.Find(TEXT("\n"), ESearchCase::CaseSensitive, ESearchDir::FromStart, LineStart);
		const int32 NextStart = LineEnd == INDEX_NONE ? Text.Len() : LineEnd + 1;
		LineEnd = LineEnd == INDEX_NONE ? Text.Len() : LineEnd;
		FString Line = Text.Mid(LineStart, LineEnd - LineStart);
		Line.RemoveFromEnd(TEXT("\r"), ESearchCase::CaseSensitive);
		Result.Add(MoveTemp(Line));
		LineStart = NextStart;
	}
	return true;
}

bool FFileHelper::SaveBytesToFile(const uint8* Data, int64 Num, const TCHAR* Filename, IFileManager* FileManager,
	uint32 WriteFlags)
{
	TUniquePtr<FArchive> Writer(FileManager->CreateFileWriter(Filename, WriteFlags));
	if (!Writer)
	{
		return false;
	}
	// Serialize takes a mutable pointer because archives use the same call for reading and
	// writing.
	Writer->Serialize(const_cast<uint8*>(Data), Num);
	// Buffered data may reach the disk only on closing, so success is known only now.
	const bool bSucceeded = Writer->Close();
	// The writer is destroyed before the deletion below, since an open file may refuse to be
	// deleted.
	Writer.Reset();
	// A partly written new file is removed, but after a failed append the file stays, because it
	// may hold earlier content.
	if (!bSucceeded && (WriteFlags & FILEWRITE_Append) == 0)
	{
		FileManager->Delete(Filename, false, true, true);
	}
	return bSucceeded;
}

bool FFileHelper::SaveStringToFile(FStringView String, const TCHAR* Filename, EEncodingOptions EncodingOptions,
	IFileManager* FileManager, uint32 WriteFlags)
{
	// Text appended to a file that already has text goes on without a second byte-order mark.
	const bool bWithBom = (WriteFlags & FILEWRITE_Append) == 0 || FileManager->FileSize(Filename) <= 0;
	const TArray<uint8> Bytes = Encode(FString(String), EncodingOptions, bWithBom);
	return SaveBytesToFile(Bytes.GetData(), Bytes.Num(), Filename, FileManager, WriteFlags);
}

// The last line gets a terminator too, so LoadFileToStringArray returns the same number of lines
// if none contains a line feed.
bool FFileHelper::SaveStringArrayToFile(const TArray<FString>& Lines, const TCHAR* Filename,
	EEncodingOptions EncodingOptions, IFileManager* FileManager, uint32 WriteFlags)
{
	FString Text;
	for (const FString& Line : Lines)
	{
		Text += Line;
		Text += LINE_TERMINATOR;
	}
	return SaveStringToFile(Text, Filename, EncodingOptions, FileManager, WriteFlags);
}
