/*
 * Names objects by path text and turns those names into live objects on demand. FTopLevelAssetPath
 * holds a package and asset name, and FSoftObjectPath adds a sub path below the asset.
 * ResolveObject only searches objects in memory, while TryLoad may load the package.
 * FSoftObjectPtr pairs a path with a weak pointer that caches the last object found, so the path
 * search runs only when the weak pointer yields nothing.
 */
#include "UObject/SoftObjectPath.h"

#include "Misc/PackageName.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/PropertyText.h"
#include "UObject/SoftObjectPtr.h"
#include "Serialization/Archive.h"

// Stays null unless Object sits directly in a package; deeper objects have no two-part path.
FTopLevelAssetPath::FTopLevelAssetPath(const UObject* Object)
{
	if (Object && Object->GetOuter() && Object->GetOuter()->IsA(UPackage::StaticClass()))
	{
		PackageName = Object->GetOuter()->GetFName();
		AssetName = Object->GetFName();
	}
}

// Accepts "/Game/A" (package only) and "/Game/A.B", but returns false for "/Game/A.B:C" because
// the asset part may hold no further separator. A rejected path leaves this value reset.
bool FTopLevelAssetPath::TrySetPath(const FString& Path)
{
	Reset();
	if (Path.IsEmpty() || Path == TEXT("None") || !Path.StartsWith(TEXT("/")))
	{
		return false;
	}
	int32 Dot = INDEX_NONE;
	if (!Path.FindChar(TEXT('.'), Dot))
	{
		PackageName = FName(*Path);
		return true;
	}
	const FString Asset = Path.Mid(Dot + 1);
	if (Asset.IsEmpty() || Asset.Contains(TEXT(".")) || Asset.Contains(TEXT(":")))
	{
		return false;
	}
	PackageName = FName(*Path.Left(Dot));
	AssetName = FName(*Asset);
	return true;
}

FString FTopLevelAssetPath::ToString() const
{
	if (IsNull())
	{
		return FString();
	}
	return AssetName.IsNone() ? PackageName.ToString() : PackageName.ToString() + TEXT(".") + AssetName.ToString();
}

FSoftObjectPath::FSoftObjectPath(const UObject* Object)
{
	if (Object)
	{
		SetPath(Object->GetPathName());
	}
}

void FSoftObjectPath::SetPath(const FString& Path)
{
	Reset();
	FString Trimmed = Path.TrimStartAndEnd();
	int32 Quote = INDEX_NONE;
	if (Trimmed.FindChar(TEXT('\''), Quote) && Trimmed.EndsWith(TEXT("'")))
	{
		// Class'/Game/A.B' has its first quote at 5 and length 16, so Mid(6, 9) keeps /Game/A.B.
		Trimmed = Trimmed.Mid(Quote + 1, Trimmed.Len() - Quote - 2);
	}
	if (Trimmed.IsEmpty() || Trimmed == TEXT("None") || !Trimmed.StartsWith(TEXT("/")))
	{
		return;
	}
	int32 Dot = INDEX_NONE;
	if (!Trimmed.FindChar(TEXT('.'), Dot))
	{
		AssetPath = FTopLevelAssetPath(FName(*Trimmed), FName());
		return;
	}
	FString Rest = Trimmed.Mid(Dot + 1);
	int32 Split = INDEX_NONE;
	// The first '.' or ':' after the asset name starts the sub path: /Game/A.B:C.D gives package
	// /Game/A, asset B and sub path C.D.
	for (int32 Index = 0; Index < Rest.Len(); ++Index)
	{
		if (Rest[Index] == TEXT('.') || Rest[Index] == TEXT(':'))
		{
			Split = Index;
			break;
		}
	}
	AssetPath = FTopLevelAssetPath(FName(*Trimmed.Left(Dot)), FName(*(Split == INDEX_NONE ? Rest : Rest.Left(Split))));
	SubPathString = Split == INDEX_NONE ? FString() : Rest.Mid(Split + 1);
}

void FSoftObjectPath::SetPath(FTopLevelAssetPath InAssetPath, FString InSubPathString)
{
	AssetPath = InAssetPath;
	SubPathString = MoveTemp(InSubPathString);
}

FString FSoftObjectPath::ToString() const
{
	if (IsNull())
	{
		return FString();
	}
	return SubPathString.IsEmpty() ? AssetPath.ToString() : AssetPath.ToString() + TEXT(":") + SubPathString;
}

UObject* FSoftObjectPath::ResolveObject() const
{
	return IsNull() ? nullptr : StaticFindObject(UObject::StaticClass(), nullptr, *ToString());
}

UObject* FSoftObjectPath::TryLoad() const
{
	return IsNull() ? nullptr : StaticLoadObject(UObject::StaticClass(), nullptr, *ToString());
}

bool FSoftObjectPath::ExportTextItem(FString& ValueStr, const FSoftObjectPath& DefaultValue, UObject* Parent,
	int32 PortFlags, UObject* ExportRootScope) const
{
	const FString Path = IsNull() ? FString(TEXT("None")) : ToString();
	ValueStr += (PortFlags & PPF_Delimited) ? UE::CoreUObject::Private::Quote(Path) : Path;
	return true;
}

bool FSoftObjectPath::ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText)
{
	FString Path;
	const TCHAR* End = UE::CoreUObject::Private::ReadToken(Buffer, Path);
	if (!End)
	{
		return false;
	}
	// Unusable path text still counts as imported and gives a null path; only a failed token read
	// returns false, with Buffer unmoved.
	SetPath(Path);
	Buffer = End;
	return true;
}

bool FSoftObjectPath::Serialize(FArchive& Ar)
{
	Ar << *this;
	return true;
}

FSoftClassPath::FSoftClassPath(const UClass* Class) : FSoftObjectPath(static_cast<const UObject*>(Class))
{
}

UClass* FSoftClassPath::ResolveClass() const
{
	return Cast<UClass>(ResolveObject());
}

FSoftObjectPtr::FSoftObjectPtr(const UObject* Object) : ObjectPath(Object), WeakPtr(Object)
{
}

FSoftObjectPtr& FSoftObjectPtr::operator=(const UObject* Object)
{
	ObjectPath = FSoftObjectPath(Object);
	WeakPtr = Object;
	return *this;
}

FSoftObjectPtr& FSoftObjectPtr::operator=(const FSoftObjectPath& InPath)
{
	ObjectPath = InPath;
	// Without this reset Get could go on returning the object of the previous path.
	WeakPtr.Reset();
	return *this;
}

UObject* FSoftObjectPtr::Get() const
{
	if (UObject* Object = WeakPtr.Get())
	{
		return Object;
	}
	UObject* Found = ObjectPath.ResolveObject();
	// Remembered for the next call; after a null result the next call searches again.
	WeakPtr = Found;
	return Found;
}

UObject* FSoftObjectPtr::LoadSynchronous() const
{
	if (UObject* Object = Get())
	{
		return Object;
	}
	UObject* Loaded = ObjectPath.TryLoad();
	WeakPtr = Loaded;
	return Loaded;
}
