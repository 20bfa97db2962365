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
	const TCHAR* const ClassField = TEXT("Class");
	const TCHAR* const DescriptionField = TEXT("Description");
	const TCHAR* const PropertiesField = TEXT("Properties");

	// A class of a module that is not loaded yet ("/Script/<Module>.<Class>") is found once its module is.
	UClass* FindAssetClass(const FString& ClassPath)
	{
		if (UClass* Class = StaticLoadClass(UObject::StaticClass(), nullptr, *ClassPath))
		{
			return Class;
		}
		const FString ScriptPrefix(TEXT("/Script/"));
		FString ModuleName;
		if (!ClassPath.StartsWith(ScriptPrefix)
			|| !ClassPath.Mid(ScriptPrefix.Len()).Split(TEXT("."), &ModuleName, nullptr) || ModuleName.IsEmpty())
		{
			return nullptr;
		}
		FModuleManager::Get().LoadModule(FName(*ModuleName));
		return StaticLoadClass(UObject::StaticClass(), nullptr, *ClassPath);
	}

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
			if (!Entry.Value.IsValid() || Entry.Value->Type != EJson::String || !Entry.Value->TryGetString(Text))
			{
				OutError = FString::Printf(TEXT("the value of \"%s\" must be a string in the property's text form"),
					*Entry.Key);
				return false;
			}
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
	UClass* Class = FindAssetClass(ClassPath);
	if (!Class || Class->HasAnyClassFlags(CLASS_Abstract))
	{
		OutError = FString::Printf(TEXT("\"%s\" is not a class an asset can be made of"), *ClassPath);
		return false;
	}

	UPackage* Package = CreatePackage(*LongPackageName);
	UObject* Asset = NewObject<UObject>(Package, Class, FName(*FPackageName::GetShortName(LongPackageName)),
		RF_Public | RF_Standalone);
	if (!Asset)
	{
		OutError = FString::Printf(TEXT("no %s can be made in %s"), *Class->GetName(), *LongPackageName);
		return false;
	}
	const TSharedPtr<FJsonObject>* Properties = nullptr;
	if (Description->HasField(PropertiesField) && !Description->TryGetObjectField(PropertiesField, Properties))
	{
		OutError = TEXT("\"Properties\" must be an object");
		return false;
	}
	if (Properties && !ApplyProperties(Asset, **Properties, OutError))
	{
		return false;
	}
	if (!UPackage::SavePackage(Package, Asset, *OutputFile, FSavePackageArgs()))
	{
		OutError = FString::Printf(TEXT("the package cannot be written to %s"), *OutputFile);
		return false;
	}
	return true;
}
