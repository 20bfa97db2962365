/*
 * Turns save game objects into bytes and back, and keeps the bytes in one file per slot under the
 * project's saved folder. Saving writes a header of magic number, version and class path, followed
 * by the object's own data. Loading checks the header in the same order, creates an object of the
 * named class and reads the data into it. The slot functions take their file from GetSaveGamePath
 * and stop before touching the disk when it returns an empty path.
 */
#include "Kismet/GameplayStatics.h"

#include "GameFramework/SaveGame.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Serialization/ObjectAndNameAsStringProxyArchive.h"
#include "UObject/Package.h"

DEFINE_LOG_CATEGORY_STATIC(LogSaveGame, Log, All);

namespace
{
	// "SAVG": the save files of this engine.
	constexpr uint32 SaveGameMagic = 0x47564153;
	// Loading demands this exact number, so raising it makes existing saves unreadable unless the
	// older layout is handled too.
	constexpr int32 SaveGameFileVersion = 1;

	bool IsValidSlotComponent(const FString& Component)
	{
		if (Component.IsEmpty() || Component == TEXT(".") || Component == TEXT(".."))
		{
			return false;
		}
		for (TCHAR C : Component)
		{
			// The control character test comes first and also covers zero, which Strchr would find
			// as the end of its string.
			if (C < 0x20 || FCString::Strchr(TEXT("<>:\"|?*"), C) != nullptr)
			{
				return false;
			}
		}
		return true;
	}

	// The file a slot is saved in, or empty for a slot name that does not make a path inside the save folder.
	FString GetSaveGamePath(const FString& SlotName)
	{
		FString Normalized = SlotName;
		// Done before splitting, so that "a\..\b" is checked part by part as "a/../b" and refused
		// for its "..".
		Normalized.ReplaceCharInline(TEXT('\\'), TEXT('/'));
		if (Normalized.StartsWith(TEXT("/")))
		{
			return FString();
		}
		// A slot may name sub-folders ("light/Name"), but every part must be a plain name inside the save folder.
		FString Rest = Normalized;
		FString Component;
		// Each pass checks the part before the first slash and leaves the remainder in Rest; the
		// last part has no slash and is checked after the loop. "light/Name" checks "light" here
		// and "Name" below. "a//b" and "a/" are refused because they contain an empty part.
		while (Rest.Split(TEXT("/"), &Component, &Rest))
		{
			if (!IsValidSlotComponent(Component))
			{
				return FString();
			}
		}
		if (!IsValidSlotComponent(Rest))
		{
			return FString();
		}
		return FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames"), Normalized + TEXT(".sav"));
	}
}

USaveGame* UGameplayStatics::CreateSaveGameObject(TSubclassOf<USaveGame> SaveGameClass)
{
	UClass* Class = SaveGameClass.Get();
	if (!Class || !Class->IsChildOf(USaveGame::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		return nullptr;
	}
	// The object belongs to the transient package, so the caller must hold a reference to keep it
	// from garbage collection.
	return NewObject<USaveGame>(GetTransientPackage(), Class);
}

bool UGameplayStatics::SaveGameToMemory(USaveGame* SaveGameObject, TArray<uint8>& OutSaveData)
{
	if (!SaveGameObject)
	{
		return false;
	}
	// The object is serialised into its own buffer through the proxy, which stores names and
	// object references as strings.
	TArray<uint8> Body;
	FMemoryWriter BodyWriter(Body, true);
	FObjectAndNameAsStringProxyArchive BodyArchive(BodyWriter, false);
	SaveGameObject->Serialize(BodyArchive);

	OutSaveData.Reset();
	FMemoryWriter Writer(OutSaveData, true);
	uint32 Magic = SaveGameMagic;
	int32 Version = SaveGameFileVersion;
	FString ClassPath = SaveGameObject->GetClass()->GetPathName();
	// This order is the file format, and LoadGameFromMemory reads it back field by field.
	Writer << Magic << Version << ClassPath;
	// Appended without a length: everything after the class path is the object's data.
	Writer.Serialize(Body.GetData(), Body.Num());
	return !BodyArchive.IsError() && !Writer.IsError();
}

USaveGame* UGameplayStatics::LoadGameFromMemory(const TArray<uint8>& InSaveData)
{
	FMemoryReader Reader(InSaveData, true);
	uint32 Magic = 0;
	int32 Version = 0;
	FString ClassPath;
	// The magic number is checked before anything else is read, so foreign data is not taken for a
	// string and its length.
	Reader << Magic;
	if (Reader.IsError() || Magic != SaveGameMagic)
	{
		return nullptr;
	}
	Reader << Version << ClassPath;
	if (Reader.IsError() || Version != SaveGameFileVersion)
	{
		return nullptr;
	}
	// May load the class's package. If it finds nothing the null class is refused by
	// CreateSaveGameObject, which also turns away abstract classes.
	UClass* Class = StaticLoadClass(USaveGame::StaticClass(), nullptr, *ClassPath);
	USaveGame* SaveGame = CreateSaveGameObject(Class);
	if (!SaveGame)
	{
		UE_LOG(LogSaveGame, Warning, TEXT("The save game class %s is unknown"), *ClassPath);
		return nullptr;
	}
	// Continues from the reader's position just after the header; true lets it load referenced
	// objects that are not in memory yet.
	FObjectAndNameAsStringProxyArchive Archive(Reader, true);
	SaveGame->Serialize(Archive);
	if (Archive.IsError())
	{
		UE_LOG(LogSaveGame, Warning, TEXT("The save game data of class %s is damaged"), *ClassPath);
		// The object may be half filled, so it is given up for collection and not returned.
		SaveGame->MarkAsGarbage();
		return nullptr;
	}
	return SaveGame;
}

bool UGameplayStatics::SaveDataToSlot(const TArray<uint8>& InSaveData, const FString& SlotName, const int32 UserIndex)
{
	const FString Path = GetSaveGamePath(SlotName);
	if (Path.IsEmpty())
	{
		UE_LOG(LogSaveGame, Warning, TEXT("\"%s\" is not a valid save slot name"), *SlotName);
		return false;
	}
	// Written beside the slot and moved over it when complete, so a failed save keeps the previous one.
	const FString TempPath = Path + TEXT(".saving");
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(Path), true);
	// The move runs only after a complete write, and may replace an existing or read-only file.
	if (FFileHelper::SaveArrayToFile(InSaveData, *TempPath) && IFileManager::Get().Move(*Path, *TempPath, true, true))
	{
		return true;
	}
	// Clears away a partial temporary file; it may not exist, so its absence is no error.
	IFileManager::Get().Delete(*TempPath, false, true, true);
	UE_LOG(LogSaveGame, Warning, TEXT("Cannot write the save slot %s"), *Path);
	return false;
}

bool UGameplayStatics::LoadDataFromSlot(TArray<uint8>& OutSaveData, const FString& SlotName, const int32 UserIndex)
{
	const FString Path = GetSaveGamePath(SlotName);
	return !Path.IsEmpty() && FFileHelper::LoadFileToArray(OutSaveData, *Path);
}

bool UGameplayStatics::SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, const int32 UserIndex)
{
	TArray<uint8> Data;
	// A failed serialisation stops here, so the slot's file is left alone.
	return SaveGameToMemory(SaveGameObject, Data) && SaveDataToSlot(Data, SlotName, UserIndex);
}

USaveGame* UGameplayStatics::LoadGameFromSlot(const FString& SlotName, const int32 UserIndex)
{
	TArray<uint8> Data;
	return LoadDataFromSlot(Data, SlotName, UserIndex) ? LoadGameFromMemory(Data) : nullptr;
}

bool UGameplayStatics::DoesSaveGameExist(const FString& SlotName, const int32 UserIndex)
{
	const FString Path = GetSaveGamePath(SlotName);
	return !Path.IsEmpty() && IFileManager::Get().FileExists(*Path);
}

bool UGameplayStatics::DeleteGameInSlot(const FString& SlotName, const int32 UserIndex)
{
	const FString Path = GetSaveGamePath(SlotName);
	// The file is required to exist, so deleting an unused slot returns false.
	return !Path.IsEmpty() && IFileManager::Get().Delete(*Path, true, true, true);
}
