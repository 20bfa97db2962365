/*
 * Saves a package's objects to one file and builds them again from it. The file is a summary
 * (versions, dependencies and one export entry per object) followed by the objects' data, one
 * block after another. Saving serializes each object through FPackageWriter, which also gathers
 * the packages it refers to, and writes the summary once all sizes are known. Loading creates
 * every object it can from the exports, then reads their data through FPackageReader, then calls
 * PostLoad. A mutex guards the save hook and version overrides, which act on every save in the
 * process.
 */
#include "UObject/Package.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Guid.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"
#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"
#include "Serialization/ObjectPathSerialization.h"
#include "UObject/Class.h"
#include "UObject/SavePackage.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SoftObjectPtr.h"
#include "UObject/UObjectHash.h"

#include <mutex>
#include "Testing/PackageSaveTesting.h"

DEFINE_LOG_CATEGORY_STATIC(LogPackage, Log, All);

UPackage::FOnPackageSavedWithContext UPackage::PackageSavedWithContextEvent;
UPackage::FOnPackageMarkedDirty UPackage::PackageMarkedDirtyEvent;

namespace
{
	// "UPKS": the package files of this engine.
	constexpr uint32 PackageFileMagic = 0x534B5055;
	constexpr int32 PackageFileVersion = 1;

	std::mutex GHookMutex;
	TFunction<bool(const FString&)> GSaveFailureHook;
	TMap<FGuid, int32> GCustomVersionOverrides;

	// The hook runs while GHookMutex is held. That mutex is not recursive, so a hook must not save
	// a package or change the hook or the overrides, or it would deadlock.
	bool ShouldFailSave(const FString& PackageName)
	{
		std::lock_guard Lock(GHookMutex);
		return GSaveFailureHook && GSaveFailureHook(PackageName);
	}

	// Gives the versions to record in the summary. With A at 5 and B at 3 in use, and overrides A
	// to 2 and B to INDEX_NONE, the result holds only A at 2.
	FCustomVersionContainer ApplyOverrides(const FCustomVersionContainer& Used)
	{
		std::lock_guard Lock(GHookMutex);
		FCustomVersionContainer Result;
		for (const FCustomVersion& Version : Used.GetAllVersions())
		{
			const int32* Override = GCustomVersionOverrides.Find(Version.Key);
			if (!Override)
			{
				Result.SetVersion(Version.Key, Version.Version, Version.FriendlyName);
			}
			else if (*Override != INDEX_NONE)
			{
				Result.SetVersion(Version.Key, *Override, Version.FriendlyName);
			}
		}
		return Result;
	}

	// Writes one object's data; references to objects outside the package become dependencies.
	class FPackageWriter : public FMemoryWriter
	{
	public:
		// The second base argument makes the archive persistent, and
		// FProperty::ShouldSerializeValue leaves transient values out of such archives.
		FPackageWriter(TArray<uint8>& InBytes, UPackage* InPackage, TArray<FString>& InDependencies)
			: FMemoryWriter(InBytes, true), Package(InPackage), Dependencies(InDependencies)
		{
		}

		FArchive& operator<<(UObject*& Value) override
		{
			// A reference into the transient package is still written as a path, but adds no
			// dependency.
			if (Value && Value->GetOutermost() != Package && Value->GetOutermost() != GetTransientPackage())
			{
				AddDependency(Value->GetOutermost()->GetName());
			}
			UE::CoreUObject::Private::SerializeObjectAsPath(*this, Value, false);
			return *this;
		}
		FArchive& operator<<(FSoftObjectPath& Value) override
		{
			if (Value.IsValid() && Value.GetLongPackageName() != Package->GetName())
			{
				AddDependency(Value.GetLongPackageName());
			}
			UE::CoreUObject::Private::SerializeSoftPath(*this, Value);
			return *this;
		}
		FArchive& operator<<(FSoftObjectPtr& Value) override
		{
			FSoftObjectPath Path = Value.ToSoftObjectPath();
			*this << Path;
			return *this;
		}
		FArchive& operator<<(FWeakObjectPtr& Value) override
		{
			// Get() gives null for an object that is gone, so a stale weak pointer is saved as a
			// null reference.
			UObject* Object = Value.Get();
			*this << Object;
			return *this;
		}

	private:
		void AddDependency(const FString& Name)
		{
			if (!Dependencies.Contains(Name))
			{
				Dependencies.Add(Name);
			}
		}

		UPackage* Package;
		TArray<FString>& Dependencies;
	};

	class FPackageReader : public FMemoryReader
	{
	public:
		explicit FPackageReader(const TArray<uint8>& InBytes) : FMemoryReader(InBytes, true) {}

		FArchive& operator<<(UObject*& Value) override
		{
			UE::CoreUObject::Private::SerializeObjectAsPath(*this, Value, true);
			return *this;
		}
		FArchive& operator<<(FSoftObjectPath& Value) override
		{
			UE::CoreUObject::Private::SerializeSoftPath(*this, Value);
			return *this;
		}
		FArchive& operator<<(FSoftObjectPtr& Value) override
		{
			UE::CoreUObject::Private::SerializeSoftPtr(*this, Value);
			return *this;
		}
		FArchive& operator<<(FWeakObjectPtr& Value) override
		{
			UE::CoreUObject::Private::SerializeWeakAsPath(*this, Value, true);
			return *this;
		}
	};

	// The package of an object's class (a script package, or a Blueprint's) is one the package needs.
	void AddClassDependency(const UObject* Object, const UPackage* Package, TArray<FString>& Dependencies)
	{
		const UPackage* ClassPackage = Object->GetClass()->GetOutermost();
		if (ClassPackage && ClassPackage != Package)
		{
			Dependencies.AddUnique(ClassPackage->GetName());
		}
	}

	void SerializeSummary(FArchive& Ar, UE::CoreUObject::FPackageFileSummary& Summary)
	{
		uint32 Magic = PackageFileMagic;
		Ar << Magic;
		// When saving, the value is unchanged and this passes; when loading, it now holds the
		// file's first four bytes, and a mismatch stops before anything else is read.
		if (Magic != PackageFileMagic)
		{
			Ar.SetError();
			return;
		}
		Ar << Summary.FileVersion;
		int32 NumVersions = Summary.CustomVersions.GetAllVersions().Num();
		Ar << NumVersions;
		if (Ar.IsLoading())
		{
			for (int32 Index = 0; Index < NumVersions && Ar.CheckLoadedCount(NumVersions - Index, 20); ++Index)
			{
				FGuid Key;
				int32 Version = 0;
				FName Name;
				Ar << Key << Version << Name;
				Summary.CustomVersions.SetVersion(Key, Version, Name);
			}
		}
		else
		{
			// Iterates by copy because the archive's operator takes modifiable references, also
			// when it only writes.
			for (FCustomVersion Version : Summary.CustomVersions.GetAllVersions())
			{
				Ar << Version.Key << Version.Version << Version.FriendlyName;
			}
		}
		Ar << Summary.Dependencies;
		int32 NumExports = Summary.Exports.Num();
		Ar << NumExports;
		if (Ar.IsLoading())
		{
			// The count comes from the file, so it is checked before the array is sized from it.
			if (!Ar.CheckLoadedCount(NumExports, 8))
			{
				return;
			}
			Summary.Exports.SetNum(NumExports);
		}
		for (UE::CoreUObject::FPackageFileSummary::FExport& Export : Summary.Exports)
		{
			Ar << Export.ClassPath << Export.ObjectName << Export.OuterIndex << Export.ObjectFlags << Export.Offset
			   << Export.Size;
		}
	}

	// OutDataStart is the position just after the summary, which is the base for the exports'
	// offsets. On failure, OutSummary may already be partly filled.
	bool ReadSummary(const TArray<uint8>& Bytes, UE::CoreUObject::FPackageFileSummary& OutSummary, int64& OutDataStart)
	{
		FMemoryReader Reader(Bytes);
		SerializeSummary(Reader, OutSummary);
		OutDataStart = Reader.Tell();
		return !Reader.IsError() && OutSummary.FileVersion == PackageFileVersion;
	}
}

void UPackage::SetDirtyFlag(bool bInIsDirty)
{
	const bool bWasDirty = bDirty;
	bDirty = bInIsDirty;
	// Only the change from clean to dirty is announced; marking a dirty package again or cleaning
	// it broadcasts nothing.
	if (bInIsDirty && !bWasDirty)
	{
		PackageMarkedDirtyEvent.Broadcast(this, bWasDirty);
	}
}

void UPackage::SetLinkerCustomVersions(const FCustomVersionContainer& InVersions)
{
	LinkerCustomVersions = InVersions;
	bHasLinker = true;
}

// Looks only at objects directly inside the package. One named like the package's last path part
// wins, so /Game/Props/Chair gives Chair; otherwise the first public object found is returned, or
// null. Objects lacking any of the required flags are passed over in both cases.
UObject* UPackage::FindAssetInPackage(EObjectFlags RequiredTopLevelFlags) const
{
	TArray<UObject*> Objects;
	GetObjectsWithOuter(this, Objects, false);
	const FString AssetName = FPackageName::GetShortName(GetName());
	UObject* FirstPublic = nullptr;
	for (UObject* Object : Objects)
	{
		if (!Object->HasAllFlags(RequiredTopLevelFlags))
		{
			continue;
		}
		if (Object->GetName() == AssetName)
		{
			return Object;
		}
		if (!FirstPublic && Object->HasAnyFlags(RF_Public))
		{
			FirstPublic = Object;
		}
	}
	return FirstPublic;
}

FSavePackageResultStruct UPackage::Save(UPackage* InOuter, UObject* InAsset, const TCHAR* Filename,
	const FSavePackageArgs& SaveArgs)
{
	if (!InOuter || !Filename || !*Filename)
	{
		return ESavePackageResult::Error;
	}
	const FString TargetFile(Filename);
	TArray<UObject*> Objects;
	GetObjectsWithOuter(InOuter, Objects, true, RF_Transient);

	UE::CoreUObject::FPackageFileSummary Summary;
	Summary.FileVersion = PackageFileVersion;
	TArray<uint8> Data;
	FCustomVersionContainer UsedVersions;
	for (UObject* Object : Objects)
	{
		// Comes before the object is serialized, so that what PreSave changes is in the saved
		// data.
		Object->PreSave(FObjectPreSaveContext(TargetFile));
		UE::CoreUObject::FPackageFileSummary::FExport Export;
		Export.ClassPath = Object->GetClass()->GetPathName();
		Export.ObjectName = Object->GetName();
		// An outer is stored as its position in the export list, and INDEX_NONE means the package
		// itself. If A lies in the package at position 0 and B lies in A, A stores INDEX_NONE and
		// B stores 0.
		Export.OuterIndex = Object->GetOuter() == InOuter ? INDEX_NONE : Objects.Find(Object->GetOuter());
		Export.ObjectFlags = static_cast<uint32>(
			Object->GetFlags() & (RF_Public | RF_Standalone | RF_Transactional | RF_DefaultSubObject));
		// Offsets count from the end of the summary, whose length is not known yet. Objects of 10
		// and 6 bytes get offsets 0 and 10.
		Export.Offset = Data.Num();
		AddClassDependency(Object, InOuter, Summary.Dependencies);
		TArray<uint8> ObjectData;
		FPackageWriter Writer(ObjectData, InOuter, Summary.Dependencies);
		Object->Serialize(Writer);
		for (const FCustomVersion& Version : Writer.GetCustomVersions().GetAllVersions())
		{
			UsedVersions.SetVersion(Version.Key, Version.Version, Version.FriendlyName);
		}
		Data.Append(ObjectData);
		Export.Size = ObjectData.Num();
		Summary.Exports.Add(Export);
	}
	// Only the recorded versions change here; the objects' data has already been written.
	Summary.CustomVersions = ApplyOverrides(UsedVersions);
	// Sorting makes the order independent of which object mentioned a package first.
	Summary.Dependencies.Sort();

	TArray<uint8> FileBytes;
	FMemoryWriter HeaderWriter(FileBytes);
	SerializeSummary(HeaderWriter, Summary);
	FileBytes.Append(Data);

	// Written next to the target and moved over it only when complete, so a failed save leaves the old file; the name is
	// the save's own, so that two processes saving the same file do not write into one temporary file.
	const FString TempFile = FString::Printf(TEXT("%s.%s.saving"), *TargetFile, *FGuid::NewGuid().ToString());
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(TargetFile), true);
	// The hook is asked first, so a save it rejects writes no temporary file.
	const bool bWritten = !ShouldFailSave(InOuter->GetName()) && FFileHelper::SaveArrayToFile(FileBytes, *TempFile)
		&& IFileManager::Get().Move(*TargetFile, *TempFile, true, true);
	if (!bWritten)
	{
		IFileManager::Get().Delete(*TempFile, false, true, true);
		UE_LOG(LogPackage, Error, TEXT("Failed to save package %s to %s"), *InOuter->GetName(), *TargetFile);
		return ESavePackageResult::Error;
	}
	// Reached only after the file is in place, so a failed save leaves the package dirty.
	// Listeners of the broadcast below already see the updated flag and path.
	if (!(SaveArgs.SaveFlags & SAVE_KeepDirty))
	{
		InOuter->SetDirtyFlag(false);
	}
	InOuter->SetLoadedPath(TargetFile);
	PackageSavedWithContextEvent.Broadcast(TargetFile, InOuter, FObjectPostSaveContext(TargetFile, true));
	FSavePackageResultStruct Result(ESavePackageResult::Success);
	Result.TotalFileSize = FileBytes.Num();
	return Result;
}

bool UPackage::SavePackage(UPackage* InOuter, UObject* InAsset, const TCHAR* Filename, const FSavePackageArgs& SaveArgs)
{
	return Save(InOuter, InAsset, Filename, SaveArgs).IsSuccessful();
}

UPackage* LoadPackage(UPackage* InOuter, const TCHAR* InLongPackageName, uint32 LoadFlags, FArchive* InReaderOverride,
	const void* InstancingContext)
{
	const FString PackageName =
		FPackageName::ObjectPathToPackageName(FString(InLongPackageName ? InLongPackageName : TEXT("")));
	// A package already in memory is returned as it is, without looking at the file.
	if (UPackage* Existing = FindPackage(nullptr, *PackageName))
	{
		return Existing;
	}
	FString Filename;
	if (!FPackageName::DoesPackageExist(PackageName, &Filename))
	{
		return nullptr;
	}
	TArray<uint8> Bytes;
	UE::CoreUObject::FPackageFileSummary Summary;
	int64 DataStart = 0;
	if (!FFileHelper::LoadFileToArray(Bytes, *Filename) || !ReadSummary(Bytes, Summary, DataStart))
	{
		UE_LOG(LogPackage, Warning, TEXT("%s is not a package file of this engine"), *Filename);
		return nullptr;
	}
	// From here on, a nested LoadPackage call for the same name finds this package, though its
	// objects may not be filled yet.
	UPackage* Package = CreatePackage(*PackageName);
	if (!Package)
	{
		return nullptr;
	}
	Package->SetLinkerCustomVersions(Summary.CustomVersions);
	Package->SetLoadedPath(Filename);

	// Every object exists before any is read, so references between them resolve.
	TArray<UObject*> Objects;
	for (const UE::CoreUObject::FPackageFileSummary::FExport& Export : Summary.Exports)
	{
		UClass* Class = StaticLoadClass(UObject::StaticClass(), nullptr, *Export.ClassPath);
		// Only outers created earlier in this loop can be found, so an outer has to come before
		// its contents in the export list.
		UObject* Outer = Export.OuterIndex == INDEX_NONE
			? Package
			: (Objects.IsValidIndex(Export.OuterIndex) ? Objects[Export.OuterIndex] : nullptr);
		UObject* Object = nullptr;
		if (Class && Outer)
		{
			Object = NewObject<UObject>(Outer, Class, FName(*Export.ObjectName),
				EObjectFlags(Export.ObjectFlags | RF_WasLoaded | RF_LoadCompleted));
		}
		else
		{
			UE_LOG(LogPackage, Warning, TEXT("%s: skipping %s of unknown class %s"), *PackageName, *Export.ObjectName,
				*Export.ClassPath);
		}
		// Skipped exports add null too, because Objects and Summary.Exports must share their
		// indexes.
		Objects.Add(Object);
	}
	for (int32 Index = 0; Index < Objects.Num(); ++Index)
	{
		const UE::CoreUObject::FPackageFileSummary::FExport& Export = Summary.Exports[Index];
		// An entry whose range does not fit the file is not read; its object stays as constructed
		// and still gets PostLoad.
		if (!Objects[Index] || Export.Offset < 0 || Export.Size < 0
			|| DataStart + Export.Offset + Export.Size > Bytes.Num())
		{
			continue;
		}
		// Each object reads from a copy of its own range, so reading too far meets the end of the
		// archive instead of the next object's bytes.
		TArray<uint8> ObjectBytes(Bytes.GetData() + DataStart + Export.Offset, static_cast<int32>(Export.Size));
		FPackageReader Reader(ObjectBytes);
		// Lets Serialize see which versions the data was written with, and so read older layouts.
		Reader.SetCustomVersions(Summary.CustomVersions);
		Objects[Index]->Serialize(Reader);
		if (Reader.IsError())
		{
			UE_LOG(LogPackage, Warning, TEXT("%s: the data of %s is damaged"), *PackageName, *Export.ObjectName);
		}
	}
	for (UObject* Object : Objects)
	{
		if (Object)
		{
			Object->PostLoad();
		}
	}
	// Comes last, to drop any dirty mark set while objects were read or ran PostLoad.
	Package->SetDirtyFlag(false);
	return Package;
}

namespace UE::CoreUObject
{
	bool ReadPackageFileSummary(const FString& Filename, FPackageFileSummary& OutSummary)
	{
		TArray<uint8> Bytes;
		int64 DataStart = 0;
		return FFileHelper::LoadFileToArray(Bytes, *Filename) && ReadSummary(Bytes, OutSummary, DataStart);
	}

	// Serializes into a throwaway buffer only for the dependencies the writer gathers. Unlike
	// Save, it does not call PreSave, so references added there are not seen.
	TArray<FString> CollectPackageDependencies(UPackage* Package)
	{
		TArray<FString> Dependencies;
		TArray<UObject*> Objects;
		GetObjectsWithOuter(Package, Objects, true, RF_Transient);
		for (UObject* Object : Objects)
		{
			AddClassDependency(Object, Package, Dependencies);
			TArray<uint8> Ignored;
			FPackageWriter Writer(Ignored, Package, Dependencies);
			Object->Serialize(Writer);
		}
		Dependencies.Sort();
		return Dependencies;
	}

	void SetPackageSaveFailureHook(TFunction<bool(const FString& PackageName)> ShouldFail)
	{
		std::lock_guard Lock(GHookMutex);
		GSaveFailureHook = MoveTemp(ShouldFail);
	}

	// From construction to destruction, saves record this version for the key instead of the one
	// in use; INDEX_NONE leaves the key out of the summary.
	FScopedSaveCustomVersionOverride::FScopedSaveCustomVersionOverride(const FGuid& InKey, int32 Version) : Key(InKey)
	{
		std::lock_guard Lock(GHookMutex);
		GCustomVersionOverrides.Add(Key, Version);
	}

	FScopedSaveCustomVersionOverride::~FScopedSaveCustomVersionOverride()
	{
		std::lock_guard Lock(GHookMutex);
		GCustomVersionOverrides.Remove(Key);
	}
}
