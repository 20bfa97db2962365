/*
 * Builds one asset in memory from a JSON description and saves its package as the last step, so an
 * earlier failure leaves the output file untouched. The description is read and checked first;
 * then the modules it names are loaded and the content folder is mounted, because both the class
 * lookup and the import of property values may need them. Each step that fails puts its reason in
 * OutError and ends the run. The mount is undone on every return, but loaded modules and the
 * created package stay in memory.
 */
#include "ContentDescription.h"

#include "Dom/JsonObject.h"
#include "Misc/FileHelper.h"
#include "Misc/PackageName.h"
#include "Modules/ModuleManager.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

namespace
{
	// The only top-level fields accepted. ReadDescription refuses others, so a new field has to be
	// added to its check and its message too.
	const TCHAR* const ClassField = TEXT("Class");
	const TCHAR* const DescriptionField = TEXT("Description");
	const TCHAR* const PropertiesField = TEXT("Properties");

	/** Where a plug-in's content is: its package root ("/vandel/") and the folder holding its descriptions. */
	struct FContentRoot
	{
		// Both strings end with "/", so a relative path can be appended directly.
		FString Root;
		FString Folder;
	};

	// The root of LongPackageName and the folder of DescriptionFile that the package's path leads to from it.
	bool FindContentRoot(const FString& DescriptionFile, const FString& LongPackageName, FContentRoot& Out)
	{
		// RootEnd is counted without the leading slash, hence the + 2 below. In
		// "/Decals/Sockets/S_Tip" it is 6, and Left(8) gives "/Decals/".
		int32 RootEnd = INDEX_NONE;
		if (!LongPackageName.StartsWith(TEXT("/")) || !LongPackageName.Mid(1).FindChar(TEXT('/'), RootEnd))
		{
			return false;
		}
		Out.Root = LongPackageName.Left(RootEnd + 2);
		const FString Suffix = LongPackageName.Mid(Out.Root.Len()) + TEXT(".uasset.json");
		const FString Normalized = DescriptionFile.Replace(TEXT("\\"), TEXT("/"));
		// For that package the suffix is "Sockets/S_Tip.uasset.json", and what precedes it is the
		// content folder. Folder is filled in even when the suffix does not match, so Out may be
		// used only after a true result.
		Out.Folder = Normalized.LeftChop(Suffix.Len());
		return Normalized.EndsWith(Suffix);
	}

	// The names that follow Prefix in Text and end at a "." ("/Script/Engine.Actor" gives "Engine"): letters, digits,
	// "_" and "/" only, as the build step's own scan takes them.
	TArray<FString> FindReferences(const FString& Text, const FString& Prefix)
	{
		TArray<FString> Names;
		for (int32 Start = Text.Find(Prefix, ESearchCase::CaseSensitive); Start != INDEX_NONE;
			Start = Text.Find(Prefix, ESearchCase::CaseSensitive, ESearchDir::FromStart, Start + 1))
		{
			// For "/Script/Engine.Actor" the scan starts at 8 and stops at the "." at 14, which
			// gives the 6 letters of "Engine".
			int32 End = Start + Prefix.Len();
			while (End < Text.Len() && (FChar::IsAlnum(Text[End]) || Text[End] == TEXT('_') || Text[End] == TEXT('/')))
			{
				++End;
			}
			const int32 Length = End - Start - Prefix.Len();
			// A match with no name, or one that ends at a quote or at the end of the text, is not
			// a reference and is dropped.
			if (Length > 0 && End < Text.Len() && Text[End] == TEXT('.'))
			{
				Names.AddUnique(Text.Mid(Start + Prefix.Len(), Length));
			}
		}
		return Names;
	}

	// Types of modules that are not loaded yet ("/Script/<Module>.<Type>") are found once their modules are: the modules
	// named by the description, and by the descriptions of the content it refers to, are loaded.
	void LoadNamedModules(const FString& DescriptionFile, const FContentRoot* Content, TSet<FString>& Visited)
	{
		FString Text;
		// A file that cannot be read is passed over here without an error. For the main
		// description ReadDescription has already reported that case.
		if (Visited.Contains(DescriptionFile) || !FFileHelper::LoadFileToString(Text, *DescriptionFile))
		{
			return;
		}
		// Marked before following references, so two descriptions that refer to each other do not
		// recurse without end.
		Visited.Add(DescriptionFile);
		for (const FString& Module : FindReferences(Text, TEXT("/Script/")))
		{
			// The result is not checked: if the asset's class is still missing afterwards, its
			// lookup reports that.
			FModuleManager::Get().LoadModule(FName(*Module));
		}
		// Without a content root there is no folder to look in, so only the modules named by this
		// one file are loaded.
		for (const FString& Path : Content ? FindReferences(Text, Content->Root) : TArray<FString>())
		{
			LoadNamedModules(Content->Folder + Path + TEXT(".uasset.json"), Content, Visited);
		}
	}

	// Other assets of the same content that a description refers to ("/<Root>/<Path>.<Asset>") load from their packages,
	// which the build writes first: while this lives, the content folder is mounted under its root.
	class FScopedContentMount
	{
	public:
		explicit FScopedContentMount(const FContentRoot& InContent) : Content(InContent)
		{
			// A root that is already mounted is left alone, and the flag keeps the destructor from
			// removing a mount this object did not make.
			bMounted = !FPackageName::MountPointExists(Content.Root);
			if (bMounted)
			{
				FPackageName::RegisterMountPoint(Content.Root, Content.Folder);
			}
		}
		~FScopedContentMount()
		{
			if (bMounted)
			{
				FPackageName::UnRegisterMountPoint(Content.Root, Content.Folder);
			}
		}

	private:
		// A copy, so that unmounting uses exactly the root and folder that were mounted.
		FContentRoot Content;
		bool bMounted = false;
	};

	// Stops at the first entry that fails and leaves earlier values set on the asset. The caller
	// must not save it after a false result.
	bool ApplyProperties(UObject* Asset, const FJsonObject& Properties, FString& OutError)
	{
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Entry : Properties.Values)
		{
			const FProperty* Property = Asset->GetClass()->FindPropertyByName(FName(*Entry.Key));
			if (!Property)
			{
				OutError =
					FString::Printf(TEXT("%s has no property \"%s\""), *Asset->GetClass()->GetName(), *Entry.Key);
				return false;
			}
			FString Text;
			// JSON numbers, booleans and objects are refused, because the value goes to the
			// property's text import. A number is written as "3", not 3.
			if (!Entry.Value.IsValid() || Entry.Value->Type != EJson::String || !Entry.Value->TryGetString(Text))
			{
				OutError = FString::Printf(TEXT("the value of \"%s\" must be a string in the property's text form"),
					*Entry.Key);
				return false;
			}
			// The import returns where it stopped reading, or null on failure. Anything but white
			// space after that point means the text was only partly a value, which is an error
			// too.
			const TCHAR* End = Property->ImportText_InContainer(*Text, Asset, Asset, PPF_None);
			if (!End || !FString(End).TrimStartAndEnd().IsEmpty())
			{
				OutError = FString::Printf(TEXT("\"%s\" is not a value of the property \"%s\""), *Text, *Entry.Key);
				return false;
			}
		}
		return true;
	}

	bool ReadDescription(const FString& DescriptionFile, TSharedPtr<FJsonObject>& OutDescription, FString& OutError)
	{
		FString Text;
		if (!FFileHelper::LoadFileToString(Text, *DescriptionFile))
		{
			OutError = TEXT("the file cannot be read");
			return false;
		}
		if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), OutDescription)
			|| !OutDescription.IsValid())
		{
			OutError = TEXT("the file is not a JSON object");
			return false;
		}
		// Refusing unknown fields turns a misspelt "Properties" into an error instead of an asset
		// with default values.
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Entry : OutDescription->Values)
		{
			if (Entry.Key != ClassField && Entry.Key != DescriptionField && Entry.Key != PropertiesField)
			{
				OutError = FString::Printf(TEXT("unknown field \"%s\" (expected %s, %s, %s)"), *Entry.Key, ClassField,
					DescriptionField, PropertiesField);
				return false;
			}
		}
		return true;
	}
}

bool GeneratePackageFromDescription(const FString& DescriptionFile, const FString& LongPackageName,
	const FString& OutputFile, FString& OutError)
{
	TSharedPtr<FJsonObject> Description;
	if (!ReadDescription(DescriptionFile, Description, OutError))
	{
		return false;
	}
	if (!FPackageName::IsValidTextForLongPackageName(LongPackageName))
	{
		OutError = FString::Printf(TEXT("\"%s\" is not a package name"), *LongPackageName);
		return false;
	}
	FString ClassPath;
	if (!Description->TryGetStringField(ClassField, ClassPath))
	{
		OutError = TEXT("the description names no \"Class\"");
		return false;
	}
	FContentRoot Content;
	// A false result is not an error: the asset can still be made, but other assets of the same
	// content are neither followed nor mounted.
	const bool bInContent = FindContentRoot(DescriptionFile, LongPackageName, Content);
	TSet<FString> Visited;
	LoadNamedModules(DescriptionFile, bInContent ? &Content : nullptr, Visited);
	// Emplace builds the mount in place, since destroying a temporary copy would unmount the
	// folder at once. It lives to the end of the function, because property values may load other
	// assets.
	TOptional<FScopedContentMount> Mount;
	if (bInContent)
	{
		Mount.Emplace(Content);
	}
	UClass* Class = StaticLoadClass(UObject::StaticClass(), nullptr, *ClassPath);
	// An abstract class such as MaterialInterface is found but cannot be instantiated, so it gets
	// the same error as an unknown name.
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		OutError = FString::Printf(TEXT("\"%s\" is not a class an asset can be made of"), *ClassPath);
		return false;
	}

	UPackage* Package = CreatePackage(*LongPackageName);
	// The name is the last path component, so "/Decals/Sockets/S_Tip" holds "S_Tip". RF_Public
	// lets other packages refer to the asset.
	UObject* Asset = NewObject<UObject>(Package, Class, FName(*FPackageName::GetShortName(LongPackageName)),
		RF_Public | RF_Standalone);
	if (!Asset)
	{
		OutError = FString::Printf(TEXT("no %s can be made in %s"), *Class->GetName(), *LongPackageName);
		return false;
	}
	const TSharedPtr<FJsonObject>* Properties = nullptr;
	// A missing field is fine and leaves the class defaults. A field that is present but not an
	// object, such as [], is an error.
	if (Description->HasField(PropertiesField) && !Description->TryGetObjectField(PropertiesField, Properties))
	{
		OutError = TEXT("\"Properties\" must be an object");
		return false;
	}
	if (Properties && !ApplyProperties(Asset, **Properties, OutError))
	{
		return false;
	}
	// Reached only once every property has been applied.
	if (!UPackage::SavePackage(Package, Asset, *OutputFile, FSavePackageArgs()))
	{
		OutError = FString::Printf(TEXT("the package cannot be written to %s"), *OutputFile);
		return false;
	}
	return true;
}
