/*
 * Replaces a file by writing the new content to a temporary file beside it and renaming that into
 * place. The ReplaceWith functions supply only the writing step; ReplaceFile creates the folder,
 * runs that step and cleans up after a failure. MoveOver exchanges the files in two renames, the
 * old one aside and the new one in, and moves the old one back if the second fails. Between the
 * two renames nothing stands at the target's name.
 */
#include "VandelFileReplace.h"

#include "HAL/FileManager.h"
#include "Login/VandelOwnerOnlyFile.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "VandelLinks.h"

namespace
{
	/** A free name beside Target: in its folder, so that every move is a rename on one file system. */
	FString MakeNameBeside(const FString& Target, const TCHAR* Extension)
	{
		return FPaths::CreateTempFilename(*FPaths::GetPath(Target), *(FPaths::GetCleanFilename(Target) + TEXT(".")),
			Extension);
	}

	/**
	 * Moves without letting the engine's Move remove anything: the destination is free, and a file that appeared
	 * there meanwhile makes the move fail instead of being deleted.
	 */
	bool MoveToFreeName(const FString& Dest, const FString& Source)
	{
		return IFileManager::Get().Move(*Dest, *Source, false, false, false, true);
	}
}

bool VandelFileReplace::ReplaceFile(const FString& Target, TFunctionRef<bool(const FString& TempFile)> WriteTemp,
	EFlags Flags)
{
	IFileManager& FileManager = IFileManager::Get();
	const FString Folder = FPaths::GetPath(Target);
	if (!Folder.IsEmpty() && !FileManager.MakeDirectory(*Folder, true))
	{
		return false;
	}
	const FString TempFile = MakeNameBeside(Target, TEXT(".part"));
	// The owner-only preparation has to come before the content is written, and if it fails
	// nothing is written at all.
	const bool bWritten =
		(!EnumHasAnyFlags(Flags, EFlags::OwnerOnly) || Vandel::PrepareOwnerOnlyFile(TempFile)) && WriteTemp(TempFile);
	if (bWritten && MoveOver(Target, TempFile, Flags))
	{
		return true;
	}
	// This follows a failed write as well as a failed exchange, so the file need not exist and its
	// absence is no error.
	FileManager.Delete(*TempFile, false, true, true);
	return false;
}

bool VandelFileReplace::ReplaceWithLines(const FString& Target, const TArray<FString>& Lines)
{
	return ReplaceFile(Target,
		[&Lines](const FString& TempFile) { return FFileHelper::SaveStringArrayToFile(Lines, *TempFile); });
}

bool VandelFileReplace::ReplaceWithText(const FString& Target, const FString& Text)
{
	return ReplaceFile(Target,
		[&Text](const FString& TempFile) { return FFileHelper::SaveStringToFile(Text, *TempFile); });
}

bool VandelFileReplace::ReplaceWithBytes(const FString& Target, const TArray<uint8>& Bytes, EFlags Flags)
{
	return ReplaceFile(Target,
		[&Bytes](const FString& TempFile) { return FFileHelper::SaveArrayToFile(Bytes, *TempFile); }, Flags);
}

bool VandelFileReplace::ReplaceWithCopy(const FString& Target, const FString& Source, EFlags Flags)
{
	// COPY_OK is zero, so the result must be compared and not used as a bool.
	return ReplaceFile(Target, [&Source](const FString& TempFile)
	{ return IFileManager::Get().Copy(*TempFile, *Source, true, true) == COPY_OK; }, Flags);
}

bool VandelFileReplace::MoveOver(const FString& Target, const FString& Finished, EFlags Flags)
{
	IFileManager& FileManager = IFileManager::Get();
	if (FileManager.DirectoryExists(*Target))
	{
		return false;
	}
	if (!FileManager.FileExists(*Target))
	{
		// With no old file there is nothing to restore, and a single rename is enough.
		return MoveToFreeName(Target, Finished);
	}
	// Clearing a read-only bit through a link would re-mode what it points at.
	const bool bEvenIfReadOnly = EnumHasAnyFlags(Flags, EFlags::EvenIfReadOnly) && !Vandel::IsLink(Target);
	if (FileManager.IsReadOnly(*Target) && !bEvenIfReadOnly)
	{
		return false;
	}
	const FString Aside = MakeNameBeside(Target, TEXT(".old"));
	if (!MoveToFreeName(Aside, Target))
	{
		return false;
	}
	if (!MoveToFreeName(Target, Finished))
	{
		// This move fails too if another file has taken the name meanwhile; the old content then
		// remains under its ".old" name.
		if (!MoveToFreeName(Target, Aside))
		{
			UE_LOG(LogTemp, Warning, TEXT("[Vandel] %s 未能恢复, 原文件保留为 %s"), *Target, *Aside);
		}
		return false;
	}
	// The new file is already in place, so a leftover ".old" file does not turn the result into a
	// failure.
	FileManager.Delete(*Aside, false, bEvenIfReadOnly, true);
	return true;
}
