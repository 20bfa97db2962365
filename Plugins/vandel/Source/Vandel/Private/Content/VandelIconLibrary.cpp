/*
 * Lists the files of a folder oldest first and deletes the images in the icon folder. Listing
 * resolves the folder, turns the extension into a wildcard, builds an entry per file from disk
 * data and sorts the entries. Both jobs look at one folder level, without its subfolders, and keep
 * nothing between calls.
 */
#include "VandelIconLibrary.h"

#include "HAL/FileManager.h"
#include "Misc/Paths.h"

namespace
{
	// Compares in lower case, so "PNG" counts as an image. The extension must come without its
	// dot, as FPaths::GetExtension returns it.
	bool IsImageExtension(const FString& Extension)
	{
		static const TCHAR* const ImageExtensions[] = {TEXT("png"), TEXT("jpg"), TEXT("jpeg"), TEXT("webp"),
			TEXT("bmp")};
		const FString Lower = Extension.ToLower();
		for (const TCHAR* Image : ImageExtensions)
		{
			if (Lower.Equals(Image, ESearchCase::CaseSensitive))
			{
				return true;
			}
		}
		return false;
	}

	// "sav", ".sav", "*.sav" and " sav " all mean "sav"; empty means every file.
	FString NormalizeExtension(const FString& Extension)
	{
		FString Ext = Extension.TrimStartAndEnd();
		// The two-character prefix goes first: with "*" stripped last on its own, "*.sav" would
		// end as ".sav".
		Ext.RemoveFromStart(TEXT("*."), ESearchCase::IgnoreCase);
		Ext.RemoveFromStart(TEXT("."));
		Ext.RemoveFromStart(TEXT("*"));
		return Ext;
	}

	// Falls back to the file's modification time when no stat data can be read, so an entry still
	// gets a time to sort by.
	FDateTime GetCreationTime(const FString& Path)
	{
		IFileManager& FileManager = IFileManager::Get();
		const FFileStatData Stat = FileManager.GetStatData(*Path);
		return Stat.bIsValid ? Stat.CreationTime : FileManager.GetTimeStamp(*Path);
	}

	FVandelFileEntry MakeEntry(const FString& Folder, const FString& Name)
	{
		FVandelFileEntry Entry;
		Entry.FileName = Name;
		Entry.FullPath = FPaths::Combine(Folder, Name);
		// FileSize gives -1 for a file it cannot find, for example one deleted since the listing;
		// the entry then shows 0.
		Entry.SizeBytes = FMath::Max<int64>(IFileManager::Get().FileSize(*Entry.FullPath), 0);
		Entry.CreatedAt = GetCreationTime(Entry.FullPath);
		return Entry;
	}
}

FString UVandelIconLibrary::GetIconDir()
{
	return FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Movies"));
}

int32 UVandelIconLibrary::ClearIconFiles()
{
	const FString Folder = GetIconDir();
	TArray<FString> Names;
	IFileManager::Get().FindFiles(Names, *FPaths::Combine(Folder, TEXT("*")), true, false);
	int32 Deleted = 0;
	for (const FString& Name : Names)
	{
		// The extension is tested first, so files other than images stay in the folder. The Delete
		// flags mean that a file already gone is no failure, while a read-only one is left in
		// place and not counted.
		if (IsImageExtension(FPaths::GetExtension(Name))
			&& IFileManager::Get().Delete(*FPaths::Combine(Folder, Name), false, false, true))
		{
			++Deleted;
		}
	}
	UE_LOG(LogTemp, Display, TEXT("[Vandel] 清理图标: %d 张 (%s)"), Deleted, *Folder);
	return Deleted;
}

// A bare name is a subfolder of SaveGames: "Slot1" gives Saved/SaveGames/Slot1, and empty gives
// SaveGames itself. Anything with a slash or colon, such as "D:\Data" or "a/b", is used as a path
// of its own with forward slashes.
FString UVandelIconLibrary::ResolveListDir(const FString& Dir)
{
	const FString Folder = Dir.TrimStartAndEnd().Replace(TEXT("\\"), TEXT("/"), ESearchCase::CaseSensitive);
	const FString Base = FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames"));
	if (Folder.IsEmpty())
	{
		return Base;
	}
	if (!Folder.Contains(TEXT("/")) && !Folder.Contains(TEXT(":")))
	{
		return FPaths::Combine(Base, Folder);
	}
	return Folder;
}

TArray<FVandelFileEntry> UVandelIconLibrary::ListFilesByCreation(const FString& Dir, const FString& Extension)
{
	const FString Folder = ResolveListDir(Dir);
	const FString Ext = NormalizeExtension(Extension);
	const FString Pattern = FPaths::Combine(Folder, Ext.IsEmpty() ? FString(TEXT("*")) : TEXT("*.") + Ext);
	TArray<FString> Names;
	IFileManager::Get().FindFiles(Names, *Pattern, true, false);

	TArray<FVandelFileEntry> Entries;
	Entries.Reserve(Names.Num());
	for (const FString& Name : Names)
	{
		Entries.Add(MakeEntry(Folder, Name));
	}
	Entries.Sort([](const FVandelFileEntry& A, const FVandelFileEntry& B)
	{
		if (A.CreatedAt != B.CreatedAt)
		{
			return A.CreatedAt < B.CreatedAt;
		}
		// Files created at the same moment are ordered by name, so their order does not depend on
		// how the disk lists them.
		return A.FileName.Compare(B.FileName, ESearchCase::IgnoreCase) < 0;
	});

	UE_LOG(LogTemp, Display, TEXT("[Vandel] ListFilesByCreation dir=%s count=%d"), *Folder, Entries.Num());
	for (const FVandelFileEntry& Entry : Entries)
	{
		UE_LOG(LogTemp, Display, TEXT("[Vandel]   %s  created=%s  ticks=%lld"), *Entry.FileName,
			*Entry.CreatedAt.ToString(), Entry.CreatedAt.GetTicks());
	}
	return Entries;
}
