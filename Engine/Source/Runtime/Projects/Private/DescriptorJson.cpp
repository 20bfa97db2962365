/*
 * Loads descriptor files and reads their JSON fields into module and plugin structures. The text
 * is loaded first, then parsed into an object, from which fields are read by name. Problems come
 * back as false with a reason text. The scalar readers share one convention: an absent field
 * succeeds and leaves the caller's value alone, so whatever was set beforehand acts as the
 * default, while a field of the wrong kind fails.
 */
#include "DescriptorJson.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace UE::Projects::Private
{
	namespace
	{
		// Field names are narrow text because the JSON library looks them up that way; they are
		// converted only for messages.
		FString FieldName(const char* Field)
		{
			return FString(UTF8_TO_TCHAR(Field));
		}

		FString ToFString(const std::string& Utf8)
		{
			return FString(FUTF8ToTCHAR(Utf8.data(), static_cast<int32>(Utf8.size())));
		}

		bool ReadModule(const nlohmann::json& Entry, FModuleDescriptor& OutModule, FText& OutFailReason)
		{
			FString Name;
			if (!ReadString(Entry, "Name", Name, OutFailReason))
			{
				return false;
			}
			// A missing "Name" ends up here as well, since ReadString then leaves the string
			// empty.
			if (Name.IsEmpty())
			{
				return FailDescriptor(OutFailReason, TEXT("A 'Modules' entry has no 'Name'"));
			}
			OutModule.Name = FName(*Name);

			FString Type;
			if (!ReadString(Entry, "Type", Type, OutFailReason))
			{
				return false;
			}
			OutModule.Type = EHostType::FromString(*Type);
			// Max stands for a name that matches no host type; the loading phase below uses the
			// same convention.
			if (OutModule.Type == EHostType::Max)
			{
				return FailDescriptor(OutFailReason,
					FString::Printf(TEXT("Module '%s' has an unknown 'Type' \"%s\""), *Name, *Type));
			}

			// Preset to the default's name, so an absent field passes through the same lookup as a
			// written one.
			FString Phase = ELoadingPhase::ToString(ELoadingPhase::Default);
			if (!ReadString(Entry, "LoadingPhase", Phase, OutFailReason))
			{
				return false;
			}
			OutModule.LoadingPhase = ELoadingPhase::FromString(*Phase);
			if (OutModule.LoadingPhase == ELoadingPhase::Max)
			{
				return FailDescriptor(OutFailReason,
					FString::Printf(TEXT("Module '%s' has an unknown 'LoadingPhase' \"%s\""), *Name, *Phase));
			}
			// The second list is read only if the first succeeds, so the reason describes the
			// first failure.
			return ReadStringList(Entry, "PlatformAllowList", OutModule.PlatformAllowList, OutFailReason)
				&& ReadStringList(Entry, "PlatformDenyList", OutModule.PlatformDenyList, OutFailReason);
		}

		bool ReadPluginReference(const nlohmann::json& Entry, FPluginReferenceDescriptor& OutPlugin,
			FText& OutFailReason)
		{
			// Absent "Enabled" and "Optional" fields leave the values OutPlugin already had.
			if (!ReadString(Entry, "Name", OutPlugin.Name, OutFailReason)
				|| !ReadBool(Entry, "Enabled", OutPlugin.bEnabled, OutFailReason)
				|| !ReadBool(Entry, "Optional", OutPlugin.bOptional, OutFailReason))
			{
				return false;
			}
			return !OutPlugin.Name.IsEmpty() || FailDescriptor(OutFailReason, TEXT("A 'Plugins' entry has no 'Name'"));
		}
	}

	// Returns false in every case, so callers can set the reason and fail in one return statement.
	bool FailDescriptor(FText& OutFailReason, const FString& Reason)
	{
		OutFailReason = FText::FromString(Reason);
		return false;
	}

	bool LoadDescriptorText(const FString& FileName, FString& OutText, FText& OutFailReason)
	{
		// Binary mode keeps the bytes as they are in the file, without line end translation.
		std::ifstream File(TCHAR_TO_UTF8(*FileName), std::ios::binary);
		if (!File)
		{
			return FailDescriptor(OutFailReason, FString::Printf(TEXT("Unable to read %s"), *FileName));
		}
		const std::string Bytes((std::istreambuf_iterator<char>(File)), std::istreambuf_iterator<char>());
		OutText = ToFString(Bytes);
		return true;
	}

	bool ParseDescriptorObject(const FString& Text, nlohmann::json& OutObject, FText& OutFailReason)
	{
		// A byte order mark is a single character at this point, so dropping one character removes
		// it and nothing else.
		const FString Body = Text.StartsWith(TEXT("\xFEFF"), ESearchCase::CaseSensitive) ? Text.RightChop(1) : Text;
		// The last argument turns exceptions off: malformed text gives a discarded value, which
		// the next test catches. Valid JSON of another kind, such as [1], fails there too.
		OutObject = nlohmann::json::parse(TCHAR_TO_UTF8(*Body), nullptr, false);
		if (OutObject.is_discarded() || !OutObject.is_object())
		{
			return FailDescriptor(OutFailReason, TEXT("The descriptor is not a JSON object"));
		}
		return true;
	}

	bool ReadString(const nlohmann::json& Object, const char* Field, FString& OutValue, FText& OutFailReason)
	{
		const auto Found = Object.find(Field);
		if (Found == Object.end())
		{
			return true;
		}
		if (!Found->is_string())
		{
			return FailDescriptor(OutFailReason,
				FString::Printf(TEXT("Field '%s' is not a string"), *FieldName(Field)));
		}
		OutValue = ToFString(Found->get<std::string>());
		return true;
	}

	bool ReadInt(const nlohmann::json& Object, const char* Field, int32& OutValue, FText& OutFailReason)
	{
		const auto Found = Object.find(Field);
		if (Found == Object.end())
		{
			return true;
		}
		// The kind is tested before the range. 2.0 fails because the library stores it as a
		// floating-point number, and 2147483648 fails because it is one above INT32_MAX.
		if (!Found->is_number_integer() || *Found < INT32_MIN || *Found > INT32_MAX)
		{
			return FailDescriptor(OutFailReason,
				FString::Printf(TEXT("Field '%s' is not a whole number"), *FieldName(Field)));
		}
		OutValue = Found->get<int32>();
		return true;
	}

	bool ReadBool(const nlohmann::json& Object, const char* Field, bool& OutValue, FText& OutFailReason)
	{
		const auto Found = Object.find(Field);
		if (Found == Object.end())
		{
			return true;
		}
		// Only the JSON literals pass; 0, 1 and "true" in quotes are refused.
		if (!Found->is_boolean())
		{
			return FailDescriptor(OutFailReason,
				FString::Printf(TEXT("Field '%s' is not true or false"), *FieldName(Field)));
		}
		OutValue = Found->get<bool>();
		return true;
	}

	bool ReadFileVersion(const nlohmann::json& Object, int32& OutFileVersion, FText& OutFailReason)
	{
		// Presence is tested separately because ReadInt treats an absent field as success.
		if (!Object.contains("FileVersion"))
		{
			return FailDescriptor(OutFailReason, TEXT("The descriptor has no 'FileVersion'"));
		}
		if (!ReadInt(Object, "FileVersion", OutFileVersion, OutFailReason))
		{
			return false;
		}
		// Versions 1 to 3 are accepted. On failure OutFileVersion already holds the refused
		// number, which the message prints.
		if (OutFileVersion < 1 || OutFileVersion > 3)
		{
			return FailDescriptor(OutFailReason, FString::Printf(TEXT("Unsupported 'FileVersion' %d"), OutFileVersion));
		}
		return true;
	}

	bool ReadModules(const nlohmann::json& Object, TArray<FModuleDescriptor>& OutModules, FText& OutFailReason)
	{
		// ReadModule is handed over as the reader for a single entry.
		return ReadList(Object, "Modules", OutModules, OutFailReason, ReadModule);
	}

	bool ReadPluginReferences(const nlohmann::json& Object, TArray<FPluginReferenceDescriptor>& OutPlugins,
		FText& OutFailReason)
	{
		return ReadList(Object, "Plugins", OutPlugins, OutFailReason, ReadPluginReference);
	}

	bool ReadStringList(const nlohmann::json& Object, const char* Field, TArray<FString>& OutList, FText& OutFailReason)
	{
		// Emptied first, so an absent field gives an empty list, unlike the scalar readers, which
		// keep the old value.
		OutList.Reset();
		const auto Found = Object.find(Field);
		if (Found == Object.end())
		{
			return true;
		}
		// All entries are checked before the first is added, so a list such as ["a", 1] fails with
		// OutList empty rather than half filled. An empty array passes.
		if (!Found->is_array()
			|| !std::all_of(Found->begin(), Found->end(),
				[](const nlohmann::json& Entry) { return Entry.is_string(); }))
		{
			return FailDescriptor(OutFailReason,
				FString::Printf(TEXT("Field '%s' is not a list of strings"), *FieldName(Field)));
		}
		for (const nlohmann::json& Entry : *Found)
		{
			OutList.Add(ToFString(Entry.get<std::string>()));
		}
		return true;
	}
}
