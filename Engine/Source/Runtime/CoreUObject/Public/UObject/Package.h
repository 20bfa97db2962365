#pragma once

#include "UObject/Object.h"
#include "UObject/ObjectSaveContext.h"
#include "Serialization/CustomVersion.h"
#include "Delegates/Delegate.h"

enum ESaveFlags : uint32
{
	SAVE_None = 0,
	SAVE_NoError = 1u << 0,
	SAVE_FromAutosave = 1u << 1,
	SAVE_KeepDirty = 1u << 2,
	SAVE_Async = 1u << 4,
	SAVE_Unversioned = 1u << 5,
};

enum class ESavePackageResult
{
	Success,
	Canceled,
	Error,
	MissingFile,
	ReplaceCompletely,
	ContainsEditorOnlyData,
	ReferencedOnlyByEditorOnlyData,
	DifferentContent,
	GenerateStub,
	Timeout,
};

struct FSavePackageArgs
{
	const void* TargetPlatform = nullptr;
	EObjectFlags TopLevelFlags = RF_Standalone;
	uint32 SaveFlags = SAVE_None;
	bool bForceByteSwapping = false;
	bool bWarnOfLongFilename = true;
	bool bSlowTask = true;
	FOutputDevice* Error = nullptr;
};

struct FSavePackageResultStruct
{
	FSavePackageResultStruct() = default;
	FSavePackageResultStruct(ESavePackageResult InResult) : Result(InResult) {}
	bool IsSuccessful() const { return Result == ESavePackageResult::Success; }
	bool operator==(ESavePackageResult Other) const { return Result == Other; }

	ESavePackageResult Result = ESavePackageResult::Error;
	int64 TotalFileSize = 0;
};

/**
 * The outermost object of an asset file. Its objects are saved into one package file (a format of our own: a header with
 * a magic number, a version, the custom versions used and the packages it depends on, then each object's properties).
 */
class COREUOBJECT_API UPackage : public UObject
{
	DECLARE_CLASS_INTRINSIC(UPackage, UObject)

public:
	UPackage() = default;

	DECLARE_MULTICAST_DELEGATE_ThreeParams(FOnPackageSavedWithContext, const FString&, UPackage*,
		FObjectPostSaveContext);
	// Broadcast after each successful save with the file name written.
	static FOnPackageSavedWithContext PackageSavedWithContextEvent;
	DECLARE_MULTICAST_DELEGATE_TwoParams(FOnPackageMarkedDirty, UPackage*, bool);
	static FOnPackageMarkedDirty PackageMarkedDirtyEvent;

	void SetDirtyFlag(bool bInIsDirty);
	bool IsDirty() const { return bDirty; }
	bool MarkPackageDirty()
	{
		SetDirtyFlag(true);
		return true;
	}

	// The asset of the package: the public object named like the package's last path component, else the first public one.
	UObject* FindAssetInPackage(EObjectFlags RequiredTopLevelFlags = RF_NoFlags) const;

	static FSavePackageResultStruct Save(UPackage* InOuter, UObject* InAsset, const TCHAR* Filename,
		const FSavePackageArgs& SaveArgs);
	static bool SavePackage(UPackage* InOuter, UObject* InAsset, const TCHAR* Filename,
		const FSavePackageArgs& SaveArgs);

	// The custom versions the package's file was saved with (empty for a package that was never loaded).
	const FCustomVersionContainer& GetLinkerCustomVersions() const { return LinkerCustomVersions; }
	bool HasLinker() const { return bHasLinker; }
	void SetLinkerCustomVersions(const FCustomVersionContainer& InVersions);
	const FString& GetLoadedPath() const { return LoadedPath; }
	void SetLoadedPath(const FString& InPath) { LoadedPath = InPath; }

private:
	bool bDirty = false;
	bool bHasLinker = false;
	FCustomVersionContainer LinkerCustomVersions;
	FString LoadedPath;
};
