/*
 * Turns authored members into reflected properties and fills in their default values.
 * AddMemberProperties chooses a property class from the pin category, wraps it in an array
 * property if needed and adds it to the owner. ImportDefaultValues runs afterwards, since it looks
 * the properties up by member name; a name that finds no property is passed over.
 */
#include "PinTypeProperties.h"

#include "Logging/LogMacros.h"
#include "UObject/ScriptTypes.h"
#include "UObject/UnrealType.h"

DEFINE_LOG_CATEGORY_STATIC(LogUserTypes, Log, All);

namespace
{
	// Returns null for an unknown category, or for a struct whose object is not a script struct,
	// so callers must check. The owner type is a template parameter because array elements are
	// owned by a property, not by a UStruct.
	template <typename OwnerType>
	FProperty* MakeValueProperty(OwnerType* Owner, FName Name, int32 Offset, FName Category, FName SubCategory,
		UObject* SubCategoryObject)
	{
		if (Category == TEXT("string"))
		{
			return new FStrProperty(Owner, Name, RF_Public, Offset);
		}
		if (Category == TEXT("name"))
		{
			return new FNameProperty(Owner, Name, RF_Public, Offset);
		}
		if (Category == TEXT("int"))
		{
			return new FIntProperty(Owner, Name, RF_Public, Offset);
		}
		if (Category == TEXT("int64"))
		{
			return new FInt64Property(Owner, Name, RF_Public, Offset);
		}
		if (Category == TEXT("real"))
		{
			// Any subcategory other than float gives a double.
			return SubCategory == TEXT("float")
				? static_cast<FProperty*>(new FFloatProperty(Owner, Name, RF_Public, Offset))
				: new FDoubleProperty(Owner, Name, RF_Public, Offset);
		}
		if (Category == TEXT("byte"))
		{
			FByteProperty* Byte = new FByteProperty(Owner, Name, RF_Public, Offset);
			Byte->Enum = Cast<UEnum>(SubCategoryObject);
			return Byte;
		}
		if (Category == TEXT("enum"))
		{
			FEnumProperty* Enum =
				new FEnumProperty(Owner, Name, RF_Public, Offset, CPF_None, Cast<UEnum>(SubCategoryObject));
			// The enum property keeps its number through this nested byte property, at offset 0
			// within the value.
			Enum->AddCppProperty(new FByteProperty(Enum, TEXT("UnderlyingType"), RF_Public, 0));
			return Enum;
		}
		UScriptStruct* Struct = Cast<UScriptStruct>(SubCategoryObject);
		if (Category == TEXT("struct") && Struct)
		{
			return new FStructProperty(Owner, Name, RF_Public, Offset, CPF_None, Struct);
		}
		return nullptr;
	}
}

namespace UE::Engine::Private
{
	void AddMemberProperties(UStruct* Owner, const TArray<FAuthoredMember>& Members)
	{
		for (const FAuthoredMember& Member : Members)
		{
			FProperty* Property = nullptr;
			if (Member.ContainerType == EPinContainerType::None)
			{
				Property = MakeValueProperty(Owner, Member.Name, INDEX_NONE, Member.Category, Member.SubCategory,
					Member.SubCategoryObject);
			}
			else if (Member.ContainerType == EPinContainerType::Array)
			{
				FArrayProperty* Array = new FArrayProperty(Owner, Member.Name, RF_Public);
				FProperty* Inner = MakeValueProperty(Array, Member.Name, 0, Member.Category, Member.SubCategory,
					Member.SubCategoryObject);
				if (Inner)
				{
					Array->AddCppProperty(Inner);
					Property = Array;
				}
				else
				{
					// The array has not been added to Owner yet, so it is freed here and Property
					// stays null for the warning below.
					delete Array;
				}
			}
			// Container types other than None and Array also arrive here with a null property; the
			// remaining members are still added.
			if (!Property)
			{
				UE_LOG(LogUserTypes, Warning, TEXT("%s: the member %s has a type that cannot be made (%s)"),
					*Owner->GetPathName(), *Member.Name.ToString(), *Member.Category.ToString());
				continue;
			}
			Property->SetAuthoredName(Member.AuthoredName);
			UE::CoreUObject::AddScriptProperty(Owner, Property);
		}
	}

	void ImportDefaultValues(const UStruct* Owner, void* Container, const TArray<FAuthoredMember>& Members)
	{
		for (const FAuthoredMember& Member : Members)
		{
			const FProperty* Property = Owner->FindPropertyByName(Member.Name);
			// An empty text leaves the container's present value alone, and a text that fails to
			// parse is logged without stopping the loop.
			if (Property && !Member.DefaultValue.IsEmpty()
				&& !Property->ImportText_InContainer(*Member.DefaultValue, Container, nullptr, PPF_None))
			{
				UE_LOG(LogUserTypes, Warning, TEXT("\"%s\" is not a value of %s"), *Member.DefaultValue,
					*Property->GetName());
			}
		}
	}
}
