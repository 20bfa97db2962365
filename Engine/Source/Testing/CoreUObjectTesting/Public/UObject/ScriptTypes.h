// Not part of the engine: types made at run time, as Blueprints and user-defined structs are in the editor; the stand-in
// builds them in code, and tests build their own.
#pragma once

#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace UE::CoreUObject
{
	/**
	 * A struct without C++: its properties are added with AddScriptProperty, then FinishScriptStruct lays them out.
	 * Values are made, copied and destroyed through the properties and start from the struct's default instance.
	 */
	COREUOBJECT_API UScriptStruct* CreateScriptStruct(UObject* Outer, FName Name, UScriptStruct* SuperStruct = nullptr);

	/**
	 * A class deriving from Parent (native or script); instances are built by the nearest native class's constructor.
	 * ClassType is the class of the new class object itself (a subclass of UClass, such as a Blueprint's generated class
	 * type); null for a plain UClass.
	 */
	COREUOBJECT_API UClass* CreateScriptClass(UObject* Outer, FName Name, UClass* Parent, UClass* ClassType = nullptr);

	/** Appends a property made with `new F...Property(Owner, Name, RF_Public)`; its offset is given by the finish call. */
	COREUOBJECT_API void AddScriptProperty(UStruct* Owner, FProperty* Property);

	/** Lays the added properties out after the super type's and makes the struct's default instance. */
	COREUOBJECT_API void FinishScriptStruct(UScriptStruct* Struct);
	COREUOBJECT_API void FinishScriptClass(UClass* Class);

	/** The default instance that new values of a script struct are copied from. */
	COREUOBJECT_API uint8* GetMutableStructDefaults(UScriptStruct* Struct);

	/** Makes a script class implement (override) an event of its native parent; Body receives the parameter block. */
	COREUOBJECT_API UFunction* SetScriptEventOverride(UClass* ScriptClass, FName EventName,
		UFunction::FScriptFunction Body);
}
