#pragma once

#include "CoreMinimal.h"
#include "ModuleDescriptor.h"
#include "PluginReferenceDescriptor.h"

#include <nlohmann/json.hpp>

// Reading of the descriptor files (.uplugin, .uproject). Optional fields keep their value when missing; a field of
// the wrong type fails the whole descriptor, with the field named in the reason.
namespace UE::Projects::Private
{
	// Sets the reason and returns false.
	bool FailDescriptor(FText& OutFailReason, const FString& Reason);

	bool LoadDescriptorText(const FString& FileName, FString& OutText, FText& OutFailReason);
	// Text must be one JSON object; a leading byte order mark is allowed.
	bool ParseDescriptorObject(const FString& Text, nlohmann::json& OutObject, FText& OutFailReason);

	bool ReadString(const nlohmann::json& Object, const char* Field, FString& OutValue, FText& OutFailReason);
	bool ReadInt(const nlohmann::json& Object, const char* Field, int32& OutValue, FText& OutFailReason);
	bool ReadBool(const nlohmann::json& Object, const char* Field, bool& OutValue, FText& OutFailReason);
	// "FileVersion", required, 1 to 3.
	bool ReadFileVersion(const nlohmann::json& Object, int32& OutFileVersion, FText& OutFailReason);
	// The "Modules" list, optional.
	bool ReadModules(const nlohmann::json& Object, TArray<FModuleDescriptor>& OutModules, FText& OutFailReason);
	// The "Plugins" list, optional: the plug-ins a project enables, or that a plug-in needs.
	bool ReadPluginReferences(const nlohmann::json& Object, TArray<FPluginReferenceDescriptor>& OutPlugins,
		FText& OutFailReason);
	// An optional list of strings.
	bool ReadStringList(const nlohmann::json& Object, const char* Field, TArray<FString>& OutList,
		FText& OutFailReason);

	// An optional list of objects, each read by ReadElement(const nlohmann::json&, ElementType&, FText&).
	template <typename ElementType, typename ReadElementType>
	bool ReadList(const nlohmann::json& Object, const char* Field, TArray<ElementType>& OutList, FText& OutFailReason,
		ReadElementType ReadElement)
	{
		OutList.Reset();
		const auto Found = Object.find(Field);
		if (Found == Object.end())
		{
			return true;
		}
		const FString Name(UTF8_TO_TCHAR(Field));
		if (!Found->is_array())
		{
			return FailDescriptor(OutFailReason, FString::Printf(TEXT("Field '%s' is not a list"), *Name));
		}
		for (const nlohmann::json& Entry : *Found)
		{
			ElementType Element;
			if (!Entry.is_object())
			{
				return FailDescriptor(OutFailReason, FString::Printf(TEXT("A '%s' entry is not an object"), *Name));
			}
			if (!ReadElement(Entry, Element, OutFailReason))
			{
				return false;
			}
			OutList.Add(MoveTemp(Element));
		}
		return true;
	}
}
