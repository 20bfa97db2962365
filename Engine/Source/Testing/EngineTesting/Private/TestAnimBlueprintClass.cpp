/*
 * Makes an anim blueprint class on top of a native anim instance class, and returns the same one
 * on later calls. One lock covers both lookup and creation, so two threads cannot build the same
 * class twice.
 */
#include "Testing/TestAnimBlueprintClass.h"

#include "Misc/ScopeLock.h"
#include "UObject/Package.h"
#include "UObject/ScriptTypes.h"

UAnimBlueprintGeneratedClass* FTestAnimBlueprintClass::Get(UClass* NativeAnimInstanceClass)
{
	static FCriticalSection Lock;
	static TMap<UClass*, UAnimBlueprintGeneratedClass*> Classes;
	FScopeLock ScopeLock(&Lock);
	if (UAnimBlueprintGeneratedClass* const* Found = Classes.Find(NativeAnimInstanceClass))
	{
		return *Found;
	}
	UClass* const Class = UE::CoreUObject::CreateScriptClass(GetTransientPackage(),
		FName(NativeAnimInstanceClass->GetName() + TEXT("_BP_C")), NativeAnimInstanceClass,
		UAnimBlueprintGeneratedClass::StaticClass());
	UE::CoreUObject::FinishScriptClass(Class);
	// The garbage collector does not see the static map, so rooting is what keeps the cached class
	// alive.
	Class->AddToRoot();
	UAnimBlueprintGeneratedClass* const AnimClass = CastChecked<UAnimBlueprintGeneratedClass>(Class);
	Classes.Add(NativeAnimInstanceClass, AnimClass);
	return AnimClass;
}
