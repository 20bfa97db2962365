#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "UObject/Class.h"
#include "UObject/ObjectRegistry.h"
#include "UObject/UnrealType.h"

DEFINE_LOG_CATEGORY_STATIC(LogConfigProperties, Log, All);

namespace
{
	FString SectionName(const UClass* Class)
	{
		return TEXT("[") + Class->GetPathName() + TEXT("]");
	}

	FString DefaultConfigFilename(const UClass* Class)
	{
		return FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("Default") + Class->GetConfigName() + TEXT(".ini"));
	}

	// The "Key=Value" lines of one section; "+Key=Value" lines add to array properties.
	TArray<TPair<FString, FString>> ReadSection(const FString& Filename, const FString& Section)
	{
		TArray<TPair<FString, FString>> Entries;
		TArray<FString> Lines;
		if (!FFileHelper::LoadFileToStringArray(Lines, *Filename))
		{
			return Entries;
		}
		bool bInSection = false;
		for (FString Line : Lines)
		{
			Line.TrimStartAndEndInline();
			if (Line.StartsWith(TEXT("[")))
			{
				bInSection = Line.Equals(Section, ESearchCase::IgnoreCase);
				continue;
			}
			FString Key;
			FString Value;
			if (bInSection && !Line.StartsWith(TEXT(";")) && Line.Split(TEXT("="), &Key, &Value))
			{
				Entries.Add(TPair<FString, FString>(Key.TrimStartAndEnd(), Value.TrimStartAndEnd()));
			}
		}
		return Entries;
	}

	void ApplyEntries(UObject* Object, const TArray<TPair<FString, FString>>& Entries)
	{
		UClass* Class = Object->GetClass();
		TSet<FString> ClearedArrays;
		for (const TPair<FString, FString>& Entry : Entries)
		{
			const bool bAdd = Entry.Key.StartsWith(TEXT("+"));
			const FString Name = bAdd ? Entry.Key.Mid(1) : Entry.Key;
			FProperty* Property = Class->FindPropertyByName(FName(*Name));
			if (!Property || !Property->HasAnyPropertyFlags(CPF_Config))
			{
				continue;
			}
			FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property);
			if (ArrayProperty && bAdd)
			{
				FScriptArrayHelper Helper(ArrayProperty, ArrayProperty->ContainerPtrToValuePtr(Object));
				if (!ClearedArrays.Contains(Name))
				{
					Helper.EmptyValues();
					ClearedArrays.Add(Name);
				}
				const int32 Index = Helper.AddValue();
				if (!ArrayProperty->Inner->ImportText_Direct(*Entry.Value, Helper.GetRawPtr(Index), Object, PPF_None))
				{
					Helper.RemoveValues(Index);
				}
				continue;
			}
			if (!Property->ImportText_InContainer(*Entry.Value, Object, Object, PPF_None))
			{
				UE_LOG(LogConfigProperties, Warning, TEXT("%s: cannot read %s=%s"), *Class->GetName(), *Name, *Entry.Value);
			}
		}
	}

	FString ExportSection(UObject* Object, uint64 RequiredFlags)
	{
		FString Text = SectionName(Object->GetClass()) + LINE_TERMINATOR;
		for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
		{
			if (!It->HasAnyPropertyFlags(RequiredFlags))
			{
				continue;
			}
			if (FArrayProperty* ArrayProperty = CastField<FArrayProperty>(*It))
			{
				FScriptArrayHelper Helper(ArrayProperty, ArrayProperty->ContainerPtrToValuePtr(Object));
				for (int32 Index = 0; Index < Helper.Num(); ++Index)
				{
					FString Value;
					ArrayProperty->Inner->ExportTextItem_Direct(Value, Helper.GetRawPtr(Index), nullptr, Object, PPF_None);
					Text += TEXT("+") + It->GetName() + TEXT("=") + Value + LINE_TERMINATOR;
				}
				continue;
			}
			FString Value;
			It->ExportTextItem_Direct(Value, It->ContainerPtrToValuePtr(Object), nullptr, Object, PPF_None);
			Text += It->GetName() + TEXT("=") + Value + LINE_TERMINATOR;
		}
		return Text;
	}

	// Replaces the class's section of the file (or adds it), keeping the rest of the file.
	bool WriteSection(const FString& Filename, const FString& Section, const FString& SectionText)
	{
		TArray<FString> Lines;
		FFileHelper::LoadFileToStringArray(Lines, *Filename);
		FString Result;
		bool bInSection = false;
		bool bWritten = false;
		for (const FString& Line : Lines)
		{
			const FString Trimmed = Line.TrimStartAndEnd();
			if (Trimmed.StartsWith(TEXT("[")))
			{
				bInSection = Trimmed.Equals(Section, ESearchCase::IgnoreCase);
				if (bInSection)
				{
					Result += SectionText;
					bWritten = true;
					continue;
				}
			}
			if (!bInSection)
			{
				Result += Line + LINE_TERMINATOR;
			}
		}
		if (!bWritten)
		{
			Result += (Result.IsEmpty() ? FString() : FString(LINE_TERMINATOR)) + SectionText;
		}
		return FFileHelper::SaveStringToFile(Result, *Filename);
	}
}

void UE::CoreUObject::Private::CopyConfigPropertiesFromDefaults(UObject* Object)
{
	const UObject* Defaults = Object->GetClass()->GetDefaultObject(false);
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
	const FString File = Filename ? FString(Filename) : DefaultConfigFilename(Class);
	// Sections of super classes first, so a subclass's own section wins.
	TArray<UClass*> Chain;
	for (UClass* Current = Class; Current; Current = Current->GetSuperClass())
	{
		Chain.Insert(Current, 0);
	}
	for (UClass* Current : Chain)
	{
		ApplyEntries(this, ReadSection(File, SectionName(Current)));
	}
}

void UObject::SaveConfig(uint64 RequiredPropertyFlags, const TCHAR* Filename)
{
	const FString File = Filename ? FString(Filename) : GetDefaultConfigFilename();
	WriteSection(File, SectionName(GetClass()), ExportSection(this, RequiredPropertyFlags));
}

bool UObject::TryUpdateDefaultConfigFile(const FString& SpecificFileLocation, bool bWarnIfFail)
{
	const FString File = SpecificFileLocation.IsEmpty() ? GetDefaultConfigFilename() : SpecificFileLocation;
	const bool bSaved = WriteSection(File, SectionName(GetClass()), ExportSection(this, CPF_Config));
	if (!bSaved && bWarnIfFail)
	{
		UE_LOG(LogConfigProperties, Warning, TEXT("Cannot write %s"), *File);
	}
	return bSaved;
}

FString UObject::GetDefaultConfigFilename() const
{
	return DefaultConfigFilename(GetClass());
}
