#pragma once

// Not part of the engine: calls a native function the way compiled script does, for tests of hand-written thunks.

#include "CoreMinimal.h"
#include "UObject/Package.h"
#include "UObject/PropertyFactory.h"
#include "UObject/ScriptTypes.h"
#include "UObject/Stack.h"
#include "UObject/UObjectGlobals.h"

#include <cstring>

/**
 * The calling side of a script call: the caller's local variables, one per argument, and the caller's code, which
 * passes each argument as a reference to its variable, as compiled Blueprint code passes variables and pin values.
 * Call runs a function's native code on that frame; afterwards the variables hold what the function wrote to them.
 */
class FScriptFrameBuilder
{
public:
	FScriptFrameBuilder()
		: Caller(UE::CoreUObject::CreateScriptStruct(GetTransientPackage(),
			  MakeUniqueObjectName(GetTransientPackage(), UScriptStruct::StaticClass(), TEXT("ScriptCallerLocals"))))
	{
	}

	~FScriptFrameBuilder()
	{
		if (!Locals.IsEmpty())
		{
			Caller->DestroyStruct(Locals.GetData());
		}
		Caller->MarkAsGarbage();
	}

	FScriptFrameBuilder(const FScriptFrameBuilder&) = delete;
	FScriptFrameBuilder& operator=(const FScriptFrameBuilder&) = delete;

	/** A variable of T's type holding Value, passed as the next argument; returns the argument's index. */
	template <typename T>
	int32 AddArgument(const T& Value)
	{
		check(Locals.IsEmpty());
		FProperty* const Property = UECodeGen_Private::CreateProperty<T>(Caller,
			FName(*FString::Printf(TEXT("Argument%d"), Variables.Num())), INDEX_NONE, CPF_None);
		UE::CoreUObject::AddScriptProperty(Caller, Property);
		Variables.Add(Property);
		InitialValues.Add([Property, Value](uint8* Memory) { *Property->ContainerPtrToValuePtr<T>(Memory) = Value; });
		return Variables.Num() - 1;
	}

	/** The caller's variable of an argument, as the called function left it. */
	template <typename T>
	T& GetArgument(int32 Index)
	{
		check(!Locals.IsEmpty());
		return *Variables[Index]->ContainerPtrToValuePtr<T>(Locals.GetData());
	}

	/**
	 * Calls Function from script (its native code reads the arguments from the frame; Context is the object, the
	 * class default object for a static function); the return value goes to Result when given. Checks that the
	 * function read exactly its arguments.
	 */
	void Call(UObject* Context, UFunction* Function, void* Result = nullptr)
	{
		MakeLocalsAndCode();
		FFrame Stack(Context, nullptr, Locals.GetData());
		Stack.Code = Code.GetData();
		Function->Invoke(Context, Stack, Result);
		checkf(Stack.Code == Code.GetData() + Code.Num(), TEXT("%s did not read exactly the arguments it was given"),
			*Function->GetName());
	}

private:
	void MakeLocalsAndCode()
	{
		if (!Locals.IsEmpty())
		{
			return;
		}
		UE::CoreUObject::FinishScriptStruct(Caller);
		Locals.SetNumZeroed(FMath::Max(Caller->GetStructureSize(), 1));
		Caller->InitializeStruct(Locals.GetData());
		for (const TFunction<void(uint8*)>& SetValue : InitialValues)
		{
			SetValue(Locals.GetData());
		}
		for (FProperty* Property : Variables)
		{
			Code.Add(EX_LocalVariable);
			const int32 At = Code.AddUninitialized(sizeof(Property));
			std::memcpy(Code.GetData() + At, &Property, sizeof(Property));
		}
		Code.Add(EX_EndFunctionParms);
	}

	UScriptStruct* Caller;
	TArray<FProperty*> Variables;
	TArray<TFunction<void(uint8*)>> InitialValues;
	TArray<uint8> Locals;
	TArray<uint8> Code;
};
