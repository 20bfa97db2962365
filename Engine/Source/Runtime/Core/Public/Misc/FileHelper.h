#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "HAL/FileManager.h"
#include "Templates/Function.h"

/** Whole-file reads and writes. A write that fails part-way removes what it wrote and reports failure. */
struct CORE_API FFileHelper
{
	enum class EHashOptions
	{
		None = 0,
		EnableVerify = 1 << 0,
		ErrorMissingHash = 1 << 1,
	};

	enum class EEncodingOptions
	{
		/** One byte per character when every character is ASCII, otherwise UTF-16 LE with a byte-order mark. */
		AutoDetect,
		/** One byte per character; a character above 0x7F becomes "?". */
		ForceAnsi,
		/** UTF-16 LE with a byte-order mark. */
		ForceUnicode,
		/** UTF-8 with a byte-order mark. */
		ForceUTF8,
		ForceUTF8WithoutBOM,
	};

	template <typename AllocatorType>
	static bool LoadFileToArray(TArray<uint8, AllocatorType>& Result, const TCHAR* Filename,
		uint32 Flags = FILEREAD_None)
	{
		return LoadFileToBytes(Filename, Flags, [&Result](int64 Size) -> uint8*
		{
			Result.Reset();
			Result.SetNumUninitialized(static_cast<int32>(Size));
			return Result.GetData();
		});
	}

	/**
	 * Reads a text file: UTF-16 (LE or BE) or UTF-8 when it starts with that byte-order mark; otherwise UTF-8, or one
	 * byte per character when the bytes are not valid UTF-8.
	 */
	static bool LoadFileToString(FString& Result, const TCHAR* Filename, EHashOptions VerifyFlags = EHashOptions::None,
		uint32 ReadFlags = FILEREAD_None);
	/** The lines of a text file: split at "\n", each without one trailing "\r"; empty lines are kept, a final line end makes no line. */
	static bool LoadFileToStringArray(TArray<FString>& Result, const TCHAR* Filename);
	/** Decodes text bytes as LoadFileToString does. */
	static void BufferToString(FString& Result, const uint8* Buffer, int32 Size);

	template <typename AllocatorType>
	static bool SaveArrayToFile(const TArray<uint8, AllocatorType>& Array, const TCHAR* Filename,
		IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = FILEWRITE_None)
	{
		return SaveBytesToFile(Array.GetData(), Array.Num(), Filename, FileManager, WriteFlags);
	}

	static bool SaveStringToFile(FStringView String, const TCHAR* Filename,
		EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect,
		IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = FILEWRITE_None);
	/** Writes each line followed by LINE_TERMINATOR, in one encoding chosen for the whole text. */
	static bool SaveStringArrayToFile(const TArray<FString>& Lines, const TCHAR* Filename,
		EEncodingOptions EncodingOptions = EEncodingOptions::AutoDetect,
		IFileManager* FileManager = &IFileManager::Get(), uint32 WriteFlags = FILEWRITE_None);

private:
	/** Reads the file into the buffer that Allocate(Size) returns. */
	static bool LoadFileToBytes(const TCHAR* Filename, uint32 Flags, TFunctionRef<uint8*(int64)> Allocate);
	static bool SaveBytesToFile(const uint8* Data, int64 Num, const TCHAR* Filename, IFileManager* FileManager,
		uint32 WriteFlags);
};
