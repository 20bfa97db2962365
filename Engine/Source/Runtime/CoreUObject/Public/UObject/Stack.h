#pragma once

#include "CoreMinimal.h"
#include "UObject/Script.h"
#include "UObject/UnrealType.h"

/**
 * A frame of script execution: the function that runs, its object, its local variables and where its code stands.
 * A native function called from script reads its arguments from the caller's frame, one StepCompiledIn per
 * parameter in declaration order: with code, each step evaluates the caller's next argument expression; without
 * code (a call through ProcessEvent), the steps hand out the called function's parameters from the parameter block.
 * Either way MostRecentProperty and MostRecentPropertyAddress then name the value just read, which is how a
 * function with a wildcard parameter learns the caller's type.
 */
struct COREUOBJECT_API FFrame
{
	UFunction* Node;
	UObject* Object;
	uint8* Code;
	uint8* Locals;
	FProperty* MostRecentProperty = nullptr;
	uint8* MostRecentPropertyAddress = nullptr;
	FFrame* PreviousFrame;
	// The next parameter to hand out when the frame has no code.
	FField* PropertyChainForCompiledIn;

	FFrame(UObject* InObject, UFunction* InNode, void* InLocals, FFrame* InPreviousFrame = nullptr,
		FField* InPropertyChainForCompiledIn = nullptr);

	// Evaluates the expression at Code and moves past it; the value is copied to Result when there is one.
	void Step(UObject* Context, RESULT_DECL);

	// Reads the parameter Property from Locals (a parameter block); out-parameters are only located, not copied.
	void StepExplicitProperty(void* const Result, FProperty* Property);

	template <typename TProperty>
	void StepCompiledIn(void* const Result)
	{
		if (Code)
		{
			Step(Object, Result);
			return;
		}
		checkf(PropertyChainForCompiledIn, TEXT("A native function read more arguments than %s has"),
			Node ? *Node->GetName() : TEXT("its function"));
		FProperty* Property = CastFieldChecked<TProperty>(PropertyChainForCompiledIn);
		PropertyChainForCompiledIn = Property->Next;
		StepExplicitProperty(Result, Property);
	}

	// A by-reference argument: the caller's own variable when it has one, else the value in TemporaryBuffer.
	template <typename TProperty, typename TNativeType>
	TNativeType& StepCompiledInRef(void* const TemporaryBuffer)
	{
		MostRecentPropertyAddress = nullptr;
		StepCompiledIn<TProperty>(TemporaryBuffer);
		return MostRecentPropertyAddress ? *reinterpret_cast<TNativeType*>(MostRecentPropertyAddress)
										 : *static_cast<TNativeType*>(TemporaryBuffer);
	}
};
