/*
 * Produces two maps from file path to MD5: one read from the chunk's manifest JSON in the
 * project's vandelcache folder, the other hashed from the .uasset files now on disk. Both loaders
 * empty the output first and return false when the id is refused or the source is missing, so an
 * empty map with true means a chunk without files. Manifest keys are taken as they stand; scanned
 * keys are relative to the chunk's folder and use forward slashes.
 */
#include "VandelChunkTools.h"
#include "VandelSafeName.h"
#include "Dom/JsonObject.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/SecureHash.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	// A member of the wrong kind is no MD5: a number must not turn into one.
	FString ReadMd5(const FJsonObject& FileEntry)
	{
		const TSharedPtr<FJsonValue> Md5 = FileEntry.TryGetField(TEXT("md5"));
		return Md5.IsValid() && Md5->Type == EJson::String ? Md5->AsString() : FString();
	}

	// With FullDir C:/P/Content/pet/6001, the file C:/P/Content/pet/6001/Mesh/A.uasset becomes
	// Mesh/A.uasset. A file outside FullDir keeps its whole path.
	FString RelativeKey(const FString& File, const FString& FullDir)
	{
		FString Key = File;
		if (Key.StartsWith(FullDir, ESearchCase::IgnoreCase))
		{
			Key.RightChopInline(FullDir.Len());
			if (Key.StartsWith(TEXT("/")) || Key.StartsWith(TEXT("\\")))
			{
				Key.RightChopInline(1);
			}
		}
		return Key.Replace(TEXT("\\"), TEXT("/"));
	}
}

FString FVandelChunkTools::ManifestPath(const FString& ChunkId)
{
	return FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache"),
		FString::Printf(TEXT("chunk_asset_manifest_%s.json"), *ChunkId));
}

bool FVandelChunkTools::LoadManifest(const FString& ChunkId, TMap<FString, FString>& OutPathToMd5)
{
	OutPathToMd5.Empty();
	// The id names the file; one that could step out of the cache folder names none.
	if (!FVandelSafeName::IsSafeChunkId(ChunkId))
	{
		return false;
	}
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *ManifestPath(ChunkId)))
	{
		return false;
	}
	TSharedPtr<FJsonObject> Root;
	const TSharedRef<TJsonReader<>> Reader = TJsonReaderFactory<>::Create(Text);
	const TSharedPtr<FJsonObject>* Files = nullptr;
	if (!FJsonSerializer::Deserialize(Reader, Root) || !Root.IsValid()
		|| !Root->TryGetObjectField(TEXT("files"), Files))
	{
		return false;
	}
	for (const TPair<FString, TSharedPtr<FJsonValue>>& Member : (*Files)->Values)
	{
		// Members that are not objects are skipped, while an object without a text md5 stays in
		// the map with an empty hash.
		if (Member.Value.IsValid() && Member.Value->Type == EJson::Object)
		{
			OutPathToMd5.Add(Member.Key, ReadMd5(*Member.Value->AsObject()));
		}
	}
	return true;
}

bool FVandelChunkTools::ScanChunkFiles(const FString& ChunkId, TMap<FString, FString>& OutPathToMd5)
{
	OutPathToMd5.Empty();
	const FString Folder = ChunkDiskDir(ChunkId);
	if (!FVandelSafeName::IsSafeChunkId(ChunkId) || !FPaths::DirectoryExists(Folder))
	{
		return false;
	}
	// The search returns paths that begin with the folder it was given, so this same absolute form
	// serves as the prefix to cut off.
	const FString FullDir = FPaths::ConvertRelativePathToFull(Folder);
	TArray<FString> Files;
	IFileManager::Get().FindFilesRecursive(Files, *FullDir, TEXT("*.uasset"), true, false);
	for (const FString& File : Files)
	{
		OutPathToMd5.Add(RelativeKey(File, FullDir), FileMd5Hex(File));
	}
	return true;
}

FString FVandelChunkTools::FileMd5Hex(const FString& Path)
{
	const FMD5Hash Hash = FMD5Hash::HashFile(*Path);
	// A file that cannot be read gives an empty string, and ScanChunkFiles still lists it.
	return Hash.IsValid() ? LexToString(Hash) : FString();
}
