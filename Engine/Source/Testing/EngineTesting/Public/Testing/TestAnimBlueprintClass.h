#pragma once

// Not part of the engine: the class an anim Blueprint compiles to, made from a native anim instance class whose
// reflected properties are the graph's nodes. The engine finds the nodes of a graph through that class only.

#include "Animation/AnimBlueprintGeneratedClass.h"
#include "UObject/Package.h"

struct ENGINETESTING_API FTestAnimBlueprintClass
{
	// One class per native class, made on first use and kept for the process; its instances are built by the native
	// class's constructor, so they cast to it.
	static UAnimBlueprintGeneratedClass* Get(UClass* NativeAnimInstanceClass);

	// A new instance of the native class's Blueprint class.
	template <typename T>
	static T* NewInstance(UObject* Outer = nullptr)
	{
		UObject* const InstanceOuter = Outer ? Outer : static_cast<UObject*>(GetTransientPackage());
		return NewObject<T>(InstanceOuter, Get(T::StaticClass()));
	}
};
