#pragma once

#include "CoreMinimal.h"
#include "UObject/TopLevelAssetPath.h"

class UObject;
class UClass;
class FArchive;

/** The path of an object that may not be loaded: its top-level asset and an optional sub-object path. */
struct COREUOBJECT_API FSoftObjectPath
{
	FSoftObjectPath() = default;
	FSoftObjectPath(const FString& Path) { SetPath(Path); }
	FSoftObjectPath(const TCHAR* Path) { SetPath(FString(Path)); }
	FSoftObjectPath(FTopLevelAssetPath InAssetPath, FString InSubPathString = FString())
		: AssetPath(InAssetPath), SubPathString(MoveTemp(InSubPathString))
	{
	}
	FSoftObjectPath(const UObject* Object);
	FSoftObjectPath(std::nullptr_t) {}

	static FSoftObjectPath GetOrCreateIDForObject(const UObject* Object) { return FSoftObjectPath(Object); }

	// "/Pkg/Path.Asset", "/Pkg/Path.Asset:Sub.Object" or "/Pkg/Path.Asset.Sub"; an empty or "None" path is null.
	void SetPath(const FString& Path);
	void SetPath(FTopLevelAssetPath InAssetPath, FString InSubPathString = FString());
	FString ToString() const;
	FString GetAssetPathString() const { return AssetPath.ToString(); }
	FTopLevelAssetPath GetAssetPath() const { return AssetPath; }
	const FString& GetSubPathString() const { return SubPathString; }
	FString GetLongPackageName() const { return AssetPath.GetPackageName().ToString(); }
	FName GetLongPackageFName() const { return AssetPath.GetPackageName(); }
	FString GetAssetName() const { return AssetPath.GetAssetName().ToString(); }
	FName GetAssetFName() const { return AssetPath.GetAssetName(); }
	bool IsValid() const { return AssetPath.IsValid(); }
	bool IsNull() const { return !AssetPath.IsValid(); }
	bool IsAsset() const { return AssetPath.IsValid() && SubPathString.IsEmpty(); }
	bool IsSubobject() const { return AssetPath.IsValid() && !SubPathString.IsEmpty(); }
	void Reset()
	{
		AssetPath.Reset();
		SubPathString.Empty();
	}

	// The object if it is loaded, without loading it.
	UObject* ResolveObject() const;
	// The object, loading its package when needed.
	UObject* TryLoad() const;

	bool ExportTextItem(FString& ValueStr, const FSoftObjectPath& DefaultValue, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope) const;
	bool ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, class FOutputDevice* ErrorText);
	bool Serialize(FArchive& Ar);

	bool operator==(const FSoftObjectPath& Other) const
	{
		return AssetPath == Other.AssetPath && SubPathString.Equals(Other.SubPathString, ESearchCase::IgnoreCase);
	}
	bool operator!=(const FSoftObjectPath& Other) const { return !(*this == Other); }
	bool operator<(const FSoftObjectPath& Other) const { return ToString() < Other.ToString(); }
	friend uint32 GetTypeHash(const FSoftObjectPath& Path)
	{
		return HashCombine(GetTypeHash(Path.AssetPath), GetTypeHash(Path.SubPathString));
	}

private:
	FTopLevelAssetPath AssetPath;
	FString SubPathString;
};

// The path of a class (of a Blueprint's generated class, typically); it adds nothing to FSoftObjectPath.
struct COREUOBJECT_API FSoftClassPath : public FSoftObjectPath
{
	using FSoftObjectPath::FSoftObjectPath;
	FSoftClassPath() = default;
	FSoftClassPath(const UClass* Class);

	UClass* ResolveClass() const;
	template <typename T>
	UClass* TryLoadClass() const;
};

using FSoftObjectPathArray = TArray<FSoftObjectPath>;

inline FString LexToString(const FSoftObjectPath& Path)
{
	return Path.ToString();
}
