/*
 * Builds structs, classes and event overrides at run time. Creation copies the parent's size and
 * alignment as the starting layout; properties are then added with AddScriptProperty, and
 * FinishScriptStruct or FinishScriptClass links the result, so adding must come before finishing.
 * SetScriptEventOverride attaches a callable body to a class under the name of an inherited event.
 */
#include "UObject/ScriptTypes.h"

#include "UObject/ObjectRegistry.h"
#include "UObject/UObjectGlobals.h"

namespace UE::CoreUObject
{
	UScriptStruct* CreateScriptStruct(UObject* Outer, FName Name, UScriptStruct* SuperStruct)
	{
		UScriptStruct* Struct =
			Private::NewInternalObject<UScriptStruct>(UScriptStruct::StaticClass(), Outer, Name, RF_Public);
		Struct->SetSuperStruct(SuperStruct);
		Struct->SetPropertiesSize(SuperStruct ? SuperStruct->GetStructureSize() : 0);
		Struct->SetMinAlignment(SuperStruct ? SuperStruct->GetMinAlignment() : 1);
		return Struct;
	}

	UClass* CreateScriptClass(UObject* Outer, FName Name, UClass* Parent, UClass* ClassType)
	{
		check(Parent != nullptr);
		check(!ClassType || ClassType->IsChildOf(UClass::StaticClass()));
		UClass* Class = ClassType && ClassType != UClass::StaticClass()
			? NewObject<UClass>(Outer, ClassType, Name, RF_Public)
			: Private::NewInternalObject<UClass>(UClass::StaticClass(), Outer, Name, RF_Public);
		Class->SetSuperStruct(Parent);
		Class->SetPropertiesSize(Parent->GetPropertiesSize());
		Class->SetMinAlignment(Parent->GetMinAlignment());
		// Dropping CLASS_Abstract lets a script child of an abstract parent be instantiated, since
		// StaticConstructObject_Internal refuses abstract classes.
		Class->ClassFlags = EClassFlags(
			(Parent->ClassFlags & ~(CLASS_Native | CLASS_Abstract | CLASS_Intrinsic)) | CLASS_CompiledFromBlueprint);
		Class->ClassWithin = Parent->ClassWithin;
		Class->ClassConfigName = Parent->ClassConfigName;
		return Class;
	}

	void AddScriptProperty(UStruct* Owner, FProperty* Property)
	{
		Property->SetOffset_Internal(INDEX_NONE);
		Owner->AddCppProperty(Property);
	}

	void FinishScriptStruct(UScriptStruct* Struct)
	{
		Struct->StaticLink();
		// The default instance needs the linked layout, so this follows StaticLink.
		Struct->GetDefaultInstance();
	}

	void FinishScriptClass(UClass* Class)
	{
		Class->StaticLink();
	}

	uint8* GetMutableStructDefaults(UScriptStruct* Struct)
	{
		return Struct->GetMutableDefaultInstance();
	}

	UFunction* SetScriptEventOverride(UClass* ScriptClass, FName EventName, UFunction::FScriptFunction Body)
	{
		// Searches from the parent class, so an override already on ScriptClass is not mistaken
		// for the event it replaces.
		UFunction* Native =
			ScriptClass->GetSuperClass() ? ScriptClass->GetSuperClass()->FindFunctionByName(EventName) : nullptr;
		if (!Native || !Native->HasAnyFunctionFlags(FUNC_BlueprintEvent))
		{
			return nullptr;
		}
		UFunction* Override =
			Private::NewInternalObject<UFunction>(UFunction::StaticClass(), ScriptClass, EventName, RF_Public);
		// The override keeps the event's flags and parameter size, except for FUNC_Native, as its
		// body is the script one.
		Override->FunctionFlags = EFunctionFlags(Native->FunctionFlags & ~FUNC_Native);
		Override->ParmsSize = Native->ParmsSize;
		Override->SetSuperStruct(Native);
		Override->ScriptImplementation = MoveTemp(Body);
		ScriptClass->AddFunctionToFunctionMap(Override, EventName);
		return Override;
	}
}
