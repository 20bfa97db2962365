/*
 * Evaluates the arguments of a script call from a frame's locals. Step decodes one expression from
 * Code, whereas StepExplicitProperty is handed the property and leaves Code alone; both record the
 * property and its address as most recent.
 */
#include "UObject/Stack.h"

#include <cstring>

FFrame::FFrame(UObject* InObject, UFunction* InNode, void* InLocals, FFrame* InPreviousFrame,
	FField* InPropertyChainForCompiledIn)
	: Node(InNode)
	, Object(InObject)
	, Code(nullptr)
	, Locals(static_cast<uint8*>(InLocals))
	, PreviousFrame(InPreviousFrame)
	, PropertyChainForCompiledIn(InPropertyChainForCompiledIn)
{
}

void FFrame::Step(UObject* Context, RESULT_DECL)
{
	const uint8 Token = *Code++;
	checkf(Token == EX_LocalVariable, TEXT("Script expression %d cannot be evaluated here"), static_cast<int32>(Token));
	FProperty* Property = nullptr;
	// Copied bytewise, since a pointer that follows a one-byte token need not be aligned.
	std::memcpy(&Property, Code, sizeof(Property));
	Code += sizeof(Property);
	MostRecentProperty = Property;
	MostRecentPropertyAddress = Property->ContainerPtrToValuePtr<uint8>(Locals);
	if (RESULT_PARAM)
	{
		Property->CopyCompleteValue(RESULT_PARAM, MostRecentPropertyAddress);
	}
}

void FFrame::StepExplicitProperty(void* const Result, FProperty* Property)
{
	MostRecentProperty = Property;
	MostRecentPropertyAddress = Property->ContainerPtrToValuePtr<uint8>(Locals);
	// Out parameters are not copied; MostRecentPropertyAddress still tells where they are.
	if (Result && !Property->HasAnyPropertyFlags(CPF_OutParm))
	{
		Property->CopyCompleteValue(Result, MostRecentPropertyAddress);
	}
}
