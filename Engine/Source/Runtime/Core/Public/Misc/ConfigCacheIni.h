#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"
#include "Templates/Tuple.h"
#include "UObject/NameTypes.h"

/** One value of an ini key. */
class FConfigValue
{
public:
	FConfigValue() = default;
	explicit FConfigValue(const FString& InValue) : Value(InValue) {}

	const FString& GetValue() const { return Value; }
	const FString& GetSavedValue() const { return Value; }
	bool operator==(const FConfigValue& Other) const { return Value.Equals(Other.Value, ESearchCase::CaseSensitive); }
	bool operator!=(const FConfigValue& Other) const { return !(*this == Other); }

private:
	FString Value;
};

/** The entries of one ini section in file order; a key that appears more than once holds an array. Keys ignore case. */
class CORE_API FConfigSection
{
public:
	using FPair = TPair<FName, FConfigValue>;

	/** The key's first value, or null. */
	const FConfigValue* Find(FName Key) const;
	/** The key's values in order (appended to OutValues). */
	void MultiFind(FName Key, TArray<FConfigValue>& OutValues, bool bMaintainOrder = true) const;
	bool Contains(FName Key) const { return Find(Key) != nullptr; }

	void Add(FName Key, const FConfigValue& Value);
	/** Adds the value unless the key already holds it. */
	void AddUnique(FName Key, const FConfigValue& Value);
	/** Removes every value of the key; returns how many. */
	int32 Remove(FName Key);
	/** Removes the key's entries with exactly this value; returns how many. */
	int32 Remove(FName Key, const FConfigValue& Value);

	int32 Num() const { return Pairs.Num(); }
	void Empty() { Pairs.Empty(); }
	bool operator==(const FConfigSection& Other) const;
	bool operator!=(const FConfigSection& Other) const { return !(*this == Other); }

	auto begin() const { return Pairs.begin(); }
	auto end() const { return Pairs.end(); }

private:
	TArray<FPair> Pairs;
};

/**
 * An ini file: sections in file order, their names compared without case. The text it reads has "[Section]" headers,
 * "Key=Value" lines (a value in double quotes may hold escapes such as \" and \n), ";" comments and prefixed array
 * lines: "+Key=V" adds V unless present, ".Key=V" adds V, "-Key=V" removes V, "!Key=" empties the key. A plain key seen
 * first in a file replaces what earlier files gave it; seen again in the same file, it adds a value.
 */
class CORE_API FConfigFile
{
public:
	/** Changed since it was read or last written. */
	bool Dirty = false;
	/** Never written by a flush. */
	bool NoSave = false;
	FName Name;

	/** Reads a file over the current contents; false when it cannot be read. */
	bool Read(const FString& Filename);
	void ProcessInputFileContents(const FString& Contents);
	/** Writes every section with CR LF line ends (one byte per character when the text allows, else UTF-16). */
	bool Write(const FString& Filename) const;
	/** The ini text Write puts in a file. */
	FString ToText() const;

	const FConfigSection* FindSection(const FString& SectionName) const;
	FConfigSection* FindSection(const FString& SectionName);
	FConfigSection& FindOrAddSection(const FString& SectionName);
	bool RemoveSection(const FString& SectionName);
	bool DoesSectionExist(const TCHAR* SectionName) const { return FindSection(SectionName) != nullptr; }
	void GetSectionNames(TArray<FString>& OutSectionNames) const;
	int32 Num() const { return Sections.Num(); }
	void Empty();

	bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value) const;
	bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value) const;
	bool GetInt64(const TCHAR* Section, const TCHAR* Key, int64& Value) const;
	bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value) const;
	bool GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value) const;
	bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value) const;
	/** The key's values in order; returns how many. */
	int32 GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Value) const;

	/** Each setter replaces every value of the key and marks the file dirty when that changes it. */
	void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value);
	void SetInt64(const TCHAR* Section, const TCHAR* Key, int64 Value);
	void SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value);
	bool RemoveKey(const TCHAR* Section, const TCHAR* Key);

	bool operator==(const FConfigFile& Other) const;
	bool operator!=(const FConfigFile& Other) const { return !(*this == Other); }

	auto begin() const { return Sections.begin(); }
	auto end() const { return Sections.end(); }

private:
	TMap<FString, FConfigSection> Sections;
};

/**
 * The engine's ini files by name. A global file (GEngineIni, GEditorPerProjectIni, ...) reads the engine's
 * Config/Base<Name>.ini, then the project's Config/Default<Name>.ini, then the saved file in the project's
 * Saved/Config/<Platform>/; a flush writes to the saved file only what differs from the layers below it. Any other
 * file name is one ini file, read when first asked for and written back whole.
 */
class CORE_API FConfigCacheIni
{
public:
	/** Creates GConfig (replacing an earlier one) and loads the global files from the current project and engine folders. */
	static void InitializeConfigSystem();
	/** Names the saved file of a global file in FinalIniFilename and loads its layers into GConfig. */
	static void LoadGlobalIniFile(FString& FinalIniFilename, const TCHAR* BaseIniName);

	FConfigCacheIni() = default;
	FConfigCacheIni(const FConfigCacheIni&) = delete;
	FConfigCacheIni& operator=(const FConfigCacheIni&) = delete;

	/** The file by path or by a global file's base name ("Engine"); read from disk when first asked for; null when missing. */
	FConfigFile* Find(const FString& Filename);
	FConfigFile* FindConfigFile(const FString& Filename) { return Find(Filename); }
	/** (Re)reads the file from disk, with its layers for a global file; false when nothing could be read. */
	bool LoadFile(const FString& Filename);
	void SetFile(const FString& Filename, const FConfigFile* NewConfigFile);
	void UnloadFile(const FString& Filename);
	TArray<FString> GetFilenames() const;

	/** Writes the dirty files (one, or all when Filename is empty) and optionally forgets them. */
	void Flush(bool bRemoveFromCache, const FString& Filename = FString());

	bool DoesSectionExist(const TCHAR* Section, const FString& Filename);
	bool GetString(const TCHAR* Section, const TCHAR* Key, FString& Value, const FString& Filename);
	bool GetInt(const TCHAR* Section, const TCHAR* Key, int32& Value, const FString& Filename);
	bool GetInt64(const TCHAR* Section, const TCHAR* Key, int64& Value, const FString& Filename);
	bool GetFloat(const TCHAR* Section, const TCHAR* Key, float& Value, const FString& Filename);
	bool GetDouble(const TCHAR* Section, const TCHAR* Key, double& Value, const FString& Filename);
	bool GetBool(const TCHAR* Section, const TCHAR* Key, bool& Value, const FString& Filename);
	int32 GetArray(const TCHAR* Section, const TCHAR* Key, TArray<FString>& Value, const FString& Filename);
	/** The section's entries as "Key=Value" texts; false when there is no such section. */
	bool GetSection(const TCHAR* Section, TArray<FString>& Result, const FString& Filename);
	bool GetSectionNames(const FString& Filename, TArray<FString>& OutSectionNames);

	FString GetStr(const TCHAR* Section, const TCHAR* Key, const FString& Filename);
	FString GetStringOrDefault(const TCHAR* Section, const TCHAR* Key, const FString& DefaultValue,
		const FString& Filename);
	int32 GetIntOrDefault(const TCHAR* Section, const TCHAR* Key, int32 DefaultValue, const FString& Filename);
	bool GetBoolOrDefault(const TCHAR* Section, const TCHAR* Key, bool DefaultValue, const FString& Filename);

	void SetString(const TCHAR* Section, const TCHAR* Key, const TCHAR* Value, const FString& Filename);
	void SetInt(const TCHAR* Section, const TCHAR* Key, int32 Value, const FString& Filename);
	void SetInt64(const TCHAR* Section, const TCHAR* Key, int64 Value, const FString& Filename);
	void SetFloat(const TCHAR* Section, const TCHAR* Key, float Value, const FString& Filename);
	void SetDouble(const TCHAR* Section, const TCHAR* Key, double Value, const FString& Filename);
	void SetBool(const TCHAR* Section, const TCHAR* Key, bool Value, const FString& Filename);
	void SetArray(const TCHAR* Section, const TCHAR* Key, const TArray<FString>& Value, const FString& Filename);
	bool RemoveKey(const TCHAR* Section, const TCHAR* Key, const FString& Filename);
	/** Removes the section's entries; false when there is no such section. */
	bool EmptySection(const TCHAR* Section, const FString& Filename);

private:
	struct FCachedFile
	{
		TSharedPtr<FConfigFile> File;
		/** For a global file: what the layers below the saved file give, to write only the differences. */
		TSharedPtr<FConfigFile> Below;
	};

	template <typename ValueType>
	bool GetFrom(const FString& Filename, const TCHAR* Section, const TCHAR* Key, ValueType& Value,
		bool (FConfigFile::*Getter)(const TCHAR*, const TCHAR*, ValueType&) const)
	{
		const FConfigFile* File = Find(Filename);
		return File && (File->*Getter)(Section, Key, Value);
	}

	FString ToKey(const FString& Filename) const;
	FConfigFile& FindOrAdd(const FString& Filename);
	bool WriteFile(const FString& Key, const FCachedFile& Cached) const;
	void LoadLayers(const FString& SavedFilename, const FString& BaseIniName);

	TMap<FString, FCachedFile> Files;
	/** Base names of the global files ("Engine") and their saved files. */
	TMap<FString, FString> GlobalFiles;
};

extern CORE_API FConfigCacheIni* GConfig;
extern CORE_API FString GEngineIni;
extern CORE_API FString GGameIni;
extern CORE_API FString GInputIni;
extern CORE_API FString GEditorIni;
extern CORE_API FString GEditorPerProjectIni;
extern CORE_API FString GGameUserSettingsIni;
