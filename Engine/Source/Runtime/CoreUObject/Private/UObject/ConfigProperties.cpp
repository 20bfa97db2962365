// Config properties of classes: read from the engine's ini layers, written to the project's default ini file.
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "UObject/Class.h"
#include "UObject/ObjectRegistry.h"
#include "UObject/UnrealType.h"

DEFINE_LOG_CATEGORY_STATIC(LogConfigProperties, Log, All);

namespace
{
	// The section of a class: its path, "/Script/Module.Class".
	FString SectionName(const UClass* Class)
	{
		return Class->GetPathName();
	}

	// Values must hold at least one entry, because the non-array branch reads Values.Last();
	// ApplySection ensures this by calling only when GetArray found something. An array takes one
	// element per entry, while another property takes the last entry, so with "1" and "2" under
	// one key an integer becomes 2.
	void ImportValues(UObject* Object, FProperty* Property, const TArray<FString>& Values)
	{
		if (FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
		{
			FScriptArrayHelper Helper(ArrayProperty, ArrayProperty->ContainerPtrToValuePtr<void>(Object));
			// The old elements go first, so a section that names the array replaces it as a whole
			// instead of adding to it.
			Helper.EmptyValues();
			for (const FString& Value : Values)
			{
				const int32 Index = Helper.AddValue();
				if (!ArrayProperty->Inner->ImportText_Direct(*Value, Helper.GetRawPtr(Index), Object, PPF_None))
				{
					// An entry that cannot be parsed gives up its slot: "1", "x", "3" read into an
					// integer array leaves two elements, 1 and 3.
					Helper.RemoveValues(Index);
				}
			}
			return;
		}
		if (!Property->ImportText_InContainer(*Values.Last(), Object, Object, PPF_None))
		{
			UE_LOG(LogConfigProperties, Warning, TEXT("%s: cannot read %s=%s"), *Object->GetClass()->GetName(),
				*Property->GetName(), *Values.Last());
		}
	}

	// The section comes from SectionClass but the properties from the object's own class, so a
	// super class's section may also set a property that a subclass declares. A key missing from
	// the section leaves the current value alone, which lets LoadConfig lay several sections over
	// each other.
	void ApplySection(UObject* Object, const FConfigFile& Config, const UClass* SectionClass)
	{
		const FString Section = SectionName(SectionClass);
		for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
		{
			TArray<FString> Values;
			if (It->HasAnyPropertyFlags(CPF_Config) && Config.GetArray(*Section, *It->GetName(), Values) > 0)
			{
				ImportValues(Object, *It, Values);
			}
		}
	}

	// Values go under the section of the object's own class, whichever class in the chain declares
	// the property. One matching bit of RequiredFlags is enough to include a property.
	void ExportValues(UObject* Object, uint64 RequiredFlags, FConfigFile& Config)
	{
		const FString Section = SectionName(Object->GetClass());
		for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
		{
			if (!It->HasAnyPropertyFlags(RequiredFlags))
			{
				continue;
			}
			TArray<FString> Values;
			if (FArrayProperty* ArrayProperty = CastField<FArrayProperty>(*It))
			{
				FScriptArrayHelper Helper(ArrayProperty, ArrayProperty->ContainerPtrToValuePtr<void>(Object));
				for (int32 Index = 0; Index < Helper.Num(); ++Index)
				{
					ArrayProperty->Inner->ExportTextItem_Direct(Values.AddDefaulted_GetRef(), Helper.GetRawPtr(Index),
						nullptr, Object, PPF_None);
				}
			}
			else
			{
				It->ExportTextItem_Direct(Values.AddDefaulted_GetRef(), It->ContainerPtrToValuePtr<void>(Object),
					nullptr, Object, PPF_None);
			}
			Config.SetArray(*Section, *It->GetName(), Values);
		}
	}
}

void UE::CoreUObject::Private::CopyConfigPropertiesFromDefaults(UObject* Object)
{
	const UObject* Defaults = Object->GetClass()->GetDefaultObject(false);
	// The default object is the source of the copy, so it is skipped itself, as is an object whose
	// class has no default object yet or is not a config class.
	if (!Defaults || Defaults == Object || !Object->GetClass()->HasAnyClassFlags(CLASS_Config))
	{
		return;
	}
	for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_Config))
		{
			It->CopyCompleteValue_InContainer(Object, Defaults);
		}
	}
}

void UE::CoreUObject::Private::LoadConfigForDefaults(UObject* DefaultObject)
{
	DefaultObject->LoadConfig();
}

void UObject::LoadConfig(UClass* ConfigClass, const TCHAR* Filename)
{
	UClass* const Class = ConfigClass ? ConfigClass : GetClass();
	const FConfigFile* Config =
		GConfig ? GConfig->Find(Filename ? FString(Filename) : Class->GetConfigName()) : nullptr;
	if (!Config)
	{
		return;
	}
	// Sections of super classes first, so that a subclass's own section wins.
	TArray<UClass*> Chain;
	for (UClass* Current = Class; Current; Current = Current->GetSuperClass())
	{
		// The walk goes from the class up to its root, so inserting at the front turns Child,
		// Parent, Object into Object, Parent, Child.
		Chain.Insert(Current, 0);
	}
	for (UClass* Current : Chain)
	{
		ApplySection(this, *Config, Current);
	}
}

// Changes the config file held by GConfig and asks for no write to disk; if that file is not
// loaded, nothing happens.
void UObject::SaveConfig(uint64 RequiredPropertyFlags, const TCHAR* Filename)
{
	FConfigFile* Config = GConfig ? GConfig->Find(Filename ? FString(Filename) : GetClass()->GetConfigName()) : nullptr;
	if (Config)
	{
		ExportValues(this, RequiredPropertyFlags, *Config);
	}
}

bool UObject::TryUpdateDefaultConfigFile(const FString& SpecificFileLocation, bool bWarnIfFail)
{
	const FString Filename = SpecificFileLocation.IsEmpty() ? GetDefaultConfigFilename() : SpecificFileLocation;
	FConfigFile Config;
	// The file is read before the export so that entries the export does not set are still there
	// when the whole file is written back. GConfig is not touched, so values already loaded there
	// stay as they were.
	Config.Read(Filename);
	ExportValues(this, CPF_Config, Config);
	const bool bWritten = Config.Write(Filename);
	if (!bWritten && bWarnIfFail)
	{
		UE_LOG(LogConfigProperties, Warning, TEXT("Cannot write %s"), *Filename);
	}
	return bWritten;
}

FString UObject::GetDefaultConfigFilename() const
{
	// A class with the config name Engine gets DefaultEngine.ini in the project's config
	// directory.
	return FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("Default") + GetClass()->GetConfigName() + TEXT(".ini"));
}
