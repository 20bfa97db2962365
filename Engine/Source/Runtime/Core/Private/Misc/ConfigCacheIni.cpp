/*
 * Keeps ini files in memory under their full path and answers typed reads and writes by file,
 * section and key. A file is loaded at first use; the global ones are built from the engine's base
 * file, the project's defaults and the saved file, read in that order, and the first two are also
 * kept apart as the lower layers. Writes change memory until Flush saves the dirty files, a global
 * one as its differences from those layers. Initialisation has to run first, as it creates GConfig
 * and fills in the global file paths.
 */
#include "Misc/ConfigCacheIni.h"
#include "ConfigIniText.h"
#include "Logging/LogMacros.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

DEFINE_LOG_CATEGORY_STATIC(LogConfig, Log, All);

FConfigCacheIni* GConfig = nullptr;
FString GEngineIni;
FString GGameIni;
FString GInputIni;
FString GEditorIni;
FString GEditorPerProjectIni;
FString GGameUserSettingsIni;

namespace
{
	// The folder of the editor's saved ini files under Saved/Config/, named as the engine names it on this platform.
	const TCHAR* const SavedConfigPlatform = TEXT("LinuxEditor");

	TArray<FName> KeysInOrder(const FConfigSection& Section)
	{
		TArray<FName> Keys;
		for (const FConfigSection::FPair& Entry : Section)
		{
			Keys.AddUnique(Entry.Key);
		}
		return Keys;
	}

	TArray<FConfigValue> ValuesOf(const FConfigSection* Section, FName Key)
	{
		TArray<FConfigValue> Values;
		if (Section)
		{
			Section->MultiFind(Key, Values);
		}
		return Values;
	}

	// "!Key=ClearArray" for each key of the lower layer's section that the file no longer has.
	FString ClearedKeyLines(const FConfigSection* BelowSection, const FConfigSection* Section)
	{
		FString Lines;
		if (!BelowSection)
		{
			return Lines;
		}
		for (const FName Key : KeysInOrder(*BelowSection))
		{
			// Without such a line the lower layer's values would come back at the next load.
			if (!Section || !Section->Contains(Key))
			{
				UE::ConfigIni::AppendEntry(Lines, TEXT("!") + Key.ToString(), TEXT("ClearArray"));
			}
		}
		return Lines;
	}

	// The text of a saved file that, read over the lower layers, gives File: only the keys whose values differ.
	FString DifferencesText(const FConfigFile& File, const FConfigFile& Below)
	{
		FString Text;
		const auto AppendSection = [&Text](const FString& Name, const FString& Lines)
		{
			if (!Lines.IsEmpty())
			{
				UE::ConfigIni::AppendSectionHeader(Text, Name);
				Text += Lines;
			}
		};
		// With A=1, B=2 below and A=1, B=3, C=4 in File, the text holds B=3 and C=4; if A were
		// gone, it would also hold !A=ClearArray.
		for (const auto& SectionPair : File)
		{
			const FConfigSection* BelowSection = Below.FindSection(SectionPair.Key);
			FString Lines;
			for (const FName Key : KeysInOrder(SectionPair.Value))
			{
				const TArray<FConfigValue> Values = ValuesOf(&SectionPair.Value, Key);
				// Whole value lists are compared, so one changed element writes out all values of
				// the key.
				if (Values == ValuesOf(BelowSection, Key))
				{
					continue;
				}
				for (const FConfigValue& Value : Values)
				{
					UE::ConfigIni::AppendEntry(Lines, Key.ToString(), Value.GetValue());
				}
			}
			AppendSection(SectionPair.Key, Lines + ClearedKeyLines(BelowSection, &SectionPair.Value));
		}
		// Sections removed as a whole are not met by the loop above, so their keys are cleared
		// here.
		for (const auto& BelowPair : Below)
		{
			if (!File.FindSection(BelowPair.Key))
			{
				AppendSection(BelowPair.Key, ClearedKeyLines(&BelowPair.Value, nullptr));
			}
		}
		return Text;
	}
}

void FConfigCacheIni::InitializeConfigSystem()
{
	// Deleting null does nothing on the first call. On later ones, FConfigFile pointers taken from
	// the old cache become invalid.
	delete GConfig;
	GConfig = new FConfigCacheIni();
	LoadGlobalIniFile(GEngineIni, TEXT("Engine"));
	LoadGlobalIniFile(GGameIni, TEXT("Game"));
	LoadGlobalIniFile(GInputIni, TEXT("Input"));
	LoadGlobalIniFile(GEditorIni, TEXT("Editor"));
	LoadGlobalIniFile(GEditorPerProjectIni, TEXT("EditorPerProjectUserSettings"));
	LoadGlobalIniFile(GGameUserSettingsIni, TEXT("GameUserSettings"));
}

void FConfigCacheIni::LoadGlobalIniFile(FString& FinalIniFilename, const TCHAR* BaseIniName)
{
	check(GConfig != nullptr);
	FinalIniFilename = FPaths::ConvertRelativePathToFull(
		FPaths::Combine(FPaths::GeneratedConfigDir(), SavedConfigPlatform, FString(BaseIniName) + TEXT(".ini")));
	// Registers the short name, so callers can pass "Engine" as well as the full path, and Find
	// can rebuild the layers after an unload.
	GConfig->GlobalFiles.Add(BaseIniName, FinalIniFilename);
	GConfig->LoadLayers(FinalIniFilename, BaseIniName);
}

void FConfigCacheIni::LoadLayers(const FString& SavedFilename, const FString& BaseIniName)
{
	// For "Engine" these are BaseEngine.ini and DefaultEngine.ini. The results of the reads are
	// not checked, so a layer that cannot be read does not stop the load.
	TSharedPtr<FConfigFile> Below = MakeShared<FConfigFile>();
	Below->Read(FPaths::EngineConfigDir() + FString::Printf(TEXT("Base%s.ini"), *BaseIniName));
	Below->Read(FPaths::ProjectConfigDir() + FString::Printf(TEXT("Default%s.ini"), *BaseIniName));
	// A separate copy, because later writes go to File while Below must stay as loaded for
	// DifferencesText to compare with.
	TSharedPtr<FConfigFile> File = MakeShared<FConfigFile>(*Below);
	File->Read(SavedFilename);
	File->Name = FName(*BaseIniName);
	Files.Add(SavedFilename, FCachedFile{File, Below});
}

// A registered short name wins over a path; other input is made a full path, the form in which
// Files is keyed.
FString FConfigCacheIni::ToKey(const FString& Filename) const
{
	if (const FString* SavedFilename = GlobalFiles.Find(Filename))
	{
		return *SavedFilename;
	}
	return FPaths::ConvertRelativePathToFull(Filename);
}

// The pointer belongs to the cache and holds until the entry is unloaded, replaced or flushed out.
// Adding other files does not move it, since entries hold the file by shared pointer.
FConfigFile* FConfigCacheIni::Find(const FString& Filename)
{
	const FString Key = ToKey(Filename);
	if (const FCachedFile* Cached = Files.Find(Key))
	{
		return Cached->File.Get();
	}
	// A global file that was unloaded is rebuilt from its layers; read as a plain file it would
	// lack the lower values.
	if (const FString* BaseIniName = GlobalFiles.FindKey(Key))
	{
		LoadLayers(Key, *BaseIniName);
		return Files.FindChecked(Key).File.Get();
	}
	TSharedPtr<FConfigFile> Loaded = MakeShared<FConfigFile>();
	if (!Loaded->Read(Key))
	{
		// Failures are not cached, so the next lookup tries the disk again.
		return nullptr;
	}
	Files.Add(Key, FCachedFile{Loaded, nullptr});
	return Loaded.Get();
}

FConfigFile& FConfigCacheIni::FindOrAdd(const FString& Filename)
{
	if (FConfigFile* Existing = Find(Filename))
	{
		return *Existing;
	}
	TSharedPtr<FConfigFile> Created = MakeShared<FConfigFile>();
	Files.Add(ToKey(Filename), FCachedFile{Created, nullptr});
	return *Created;
}

bool FConfigCacheIni::LoadFile(const FString& Filename)
{
	// Drops the cached copy, with its unsaved changes, so that Find reads the disk again.
	UnloadFile(Filename);
	return Find(Filename) != nullptr;
}

void FConfigCacheIni::SetFile(const FString& Filename, const FConfigFile* NewConfigFile)
{
	const FString Key = ToKey(Filename);
	const FCachedFile* Existing = Files.Find(Key);
	// Kept from the old entry so that a replaced global file is still saved as differences.
	const TSharedPtr<FConfigFile> Below = Existing ? Existing->Below : nullptr;
	Files.Add(Key, FCachedFile{MakeShared<FConfigFile>(*NewConfigFile), Below});
}

void FConfigCacheIni::UnloadFile(const FString& Filename)
{
	Files.Remove(ToKey(Filename));
}

TArray<FString> FConfigCacheIni::GetFilenames() const
{
	TArray<FString> Filenames;
	Files.GetKeys(Filenames);
	return Filenames;
}

bool FConfigCacheIni::WriteFile(const FString& Key, const FCachedFile& Cached) const
{
	const FString Text = Cached.Below ? DifferencesText(*Cached.File, *Cached.Below) : Cached.File->ToText();
	return FFileHelper::SaveStringToFile(Text, *Key);
}

void FConfigCacheIni::Flush(bool bRemoveFromCache, const FString& Filename)
{
	// Keys are copied first because the loop below may remove entries from Files. An empty
	// Filename means all cached files.
	TArray<FString> Keys;
	if (Filename.IsEmpty())
	{
		Files.GetKeys(Keys);
	}
	else
	{
		Keys.Add(ToKey(Filename));
	}
	for (const FString& Key : Keys)
	{
		const FCachedFile* Cached = Files.Find(Key);
		if (!Cached)
		{
			continue;
		}
		FConfigFile& File = *Cached->File;
		if (File.Dirty && !File.NoSave)
		{
			if (WriteFile(Key, *Cached))
			{
				// Cleared after a successful write; after a failed one the file stays dirty and a
				// later Flush retries while it is cached.
				File.Dirty = false;
			}
			else
			{
				UE_LOG(LogConfig, Warning, TEXT("Cannot write the config file %s"), *Key);
			}
		}
		if (bRemoveFromCache)
		{
			// Last, because it may destroy the FConfigFile that File refers to.
			Files.Remove(Key);
		}
	}
}

bool FConfigCacheIni::DoesSectionExist(const TCHAR* Section, const FString& Filename)
{
	const FConfigFile* File = Find(Filename);
	return File && File->DoesSectionExist(Section);
}

bool FConfigCacheIni::GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename)
{
	// This getter and the typed ones below differ just in the FConfigFile member that GetFrom is
	// told to call.
	return GetFrom(Filename, Section, Key, Value, &FConfigFile::GetString);
}

bool FConfigCacheIni::GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename)
{
	return GetFrom(Filename, Section, Key, Value, &FConfigFile::GetInt);
}

bool FConfigCacheIni::GetInt64(const TCHAR* Section, const TCHAR* Key, int64& Value, const FString& Filename)
{
	return GetFrom(Filename, Section, Key, Value, &FConfigFile::GetInt64);
}

bool FConfigCacheIni::GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename)
{
	return GetFrom(Filename, Section, Key, Value, &FConfigFile::GetFloat);
}

bool FConfigCacheIni::GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename)
{
	return GetFrom(Filename, Section, Key, Value, &FConfigFile::GetDouble);
}

bool FConfigCacheIni::GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename)
{
	return GetFrom(Filename, Section, Key, Value, &FConfigFile::GetBool);
}

int32 FConfigCacheIni::GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Value, const FString& Filename)
{
	Value.Reset();
	const FConfigFile* File = Find(Filename);
	return File ? File->GetArray(Section, Key, Value) : 0;
}

// An existing section without entries gives true and an empty Result; a repeated key gives one
// line per value.
bool FConfigCacheIni::GetSection(const TCHAR* Section, TArray<FString>& Result, const FString& Filename)
{
	Result.Reset();
	const FConfigFile* File = Find(Filename);
	const FConfigSection* Found = File ? File->FindSection(Section) : nullptr;
	if (!Found)
	{
		return false;
	}
	for (const FConfigSection::FPair& Entry : *Found)
	{
		Result.Add(Entry.Key.ToString() + TEXT("=") + Entry.Value.GetValue());
	}
	return true;
}

bool FConfigCacheIni::GetSectionNames(const FString& Filename, TArray<FString>& OutSectionNames)
{
	const FConfigFile* File = Find(Filename);
	if (!File)
	{
		return false;
	}
	File->GetSectionNames(OutSectionNames);
	return true;
}

FString FConfigCacheIni::GetStr(const TCHAR* Section, const TCHAR* Key, const FString& Filename)
{
	return GetStringOrDefault(Section, Key, FString(), Filename);
}

FString FConfigCacheIni::GetStringOrDefault(const TCHAR* Section, const TCHAR* Key, const FString& DefaultValue,
	const FString& Filename)
{
	FString Value;
	return GetString(Section, Key, Value, Filename) ? Value : DefaultValue;
}

int32 FConfigCacheIni::GetIntOrDefault(const TCHAR* Section, const TCHAR* Key, int32 DefaultValue,
	const FString& Filename)
{
	int32 Value = 0;
	return GetInt(Section, Key, Value, Filename) ? Value : DefaultValue;
}

bool FConfigCacheIni::GetBoolOrDefault(const TCHAR* Section, const TCHAR* Key, bool DefaultValue,
	const FString& Filename)
{
	bool bValue = false;
	return GetBool(Section, Key, bValue, Filename) ? bValue : DefaultValue;
}

void FConfigCacheIni::SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename)
{
	// Creates the file entry if needed, so writing works for a file that is not on disk yet.
	FindOrAdd(Filename).SetString(Section, Key, Value);
}

void FConfigCacheIni::SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%d"), Value), Filename);
}

void FConfigCacheIni::SetInt64(const TCHAR* Section, const TCHAR* Key, int64 Value, const FString& Filename)
{
	FindOrAdd(Filename).SetInt64(Section, Key, Value);
}

void FConfigCacheIni::SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename)
{
	// %f keeps six decimals: 0.1234567 is stored as 0.123457.
	SetString(Section, Key, *FString::Printf(TEXT("%f"), Value), Filename);
}

void FConfigCacheIni::SetDouble(const TCHAR* Section, const TCHAR* Key, double Value, const FString& Filename)
{
	SetString(Section, Key, *FString::Printf(TEXT("%f"), Value), Filename);
}

void FConfigCacheIni::SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename)
{
	SetString(Section, Key, Value ? TEXT("True") : TEXT("False"), Filename);
}

void FConfigCacheIni::SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value,
	const FString& Filename)
{
	FindOrAdd(Filename).SetArray(Section, Key, Value);
}

bool FConfigCacheIni::RemoveKey(const TCHAR* Section, const TCHAR* Key, const FString& Filename)
{
	// Find rather than FindOrAdd, so removing from an unknown file creates nothing.
	FConfigFile* File = Find(Filename);
	return File && File->RemoveKey(Section, Key);
}

bool FConfigCacheIni::EmptySection(const TCHAR* Section, const FString& Filename)
{
	FConfigFile* File = Find(Filename);
	if (!File || !File->RemoveSection(Section))
	{
		return false;
	}
	// Flush skips files that are not dirty, so the removal has to be marked to reach the disk.
	File->Dirty = true;
	return true;
}
