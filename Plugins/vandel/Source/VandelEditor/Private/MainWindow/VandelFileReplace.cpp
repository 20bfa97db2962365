/*
 * Replaces files by writing a temporary file in the target's own folder and moving it over the
 * target. The ReplaceWith functions differ only in the writer they hand to ReplaceFile, which
 * handles the folder, the move and the clean-up.
 */
#include "MainWindow/VandelFileReplace.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace VandelFileReplace
{
	bool ReplaceFile(const FString& Target, TFunctionRef<bool(const FString& TempFile)> WriteTemp)
	{
		const FString Folder = FPaths::GetPath(Target);
		if (!IFileManager::Get().MakeDirectory(*Folder, true))
		{
			return false;
		}
		const FString TempFile =
			FPaths::CreateTempFilename(*Folder, *(FPaths::GetCleanFilename(Target) + TEXT(".")), TEXT(".tmp"));
		// The move is tried only after a complete write; it may replace an existing file but not a
		// read-only one.
		if (WriteTemp(TempFile) && IFileManager::Get().Move(*Target, *TempFile, true, false))
		{
			return true;
		}
		// The writer may have failed before creating the file, so a missing one is no error here.
		IFileManager::Get().Delete(*TempFile, false, true, true);
		return false;
	}

	bool ReplaceWithLines(const FString& Target, const TArray<FString>& Lines)
	{
		return ReplaceFile(Target,
			[&Lines](const FString& TempFile) { return FFileHelper::SaveStringArrayToFile(Lines, *TempFile); });
	}

	bool ReplaceWithText(const FString& Target, const FString& Text)
	{
		return ReplaceFile(Target,
			[&Text](const FString& TempFile) { return FFileHelper::SaveStringToFile(Text, *TempFile); });
	}

	bool ReplaceWithBytes(const FString& Target, const TArray<uint8>& Bytes)
	{
		return ReplaceFile(Target,
			[&Bytes](const FString& TempFile) { return FFileHelper::SaveArrayToFile(Bytes, *TempFile); });
	}

	bool ReplaceWithCopy(const FString& Target, const FString& Source)
	{
		return ReplaceFile(Target, [&Source](const FString& TempFile)
		{ return IFileManager::Get().Copy(*TempFile, *Source, true, true) == COPY_OK; });
	}
}
