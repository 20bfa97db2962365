// Hand-written native functions (custom thunks) reading their arguments from a script frame, as Blueprint calls reach them.
#include "ObjectTestHelpers.h"

#include "ScriptFrameTestTypes.h"
#include "Testing/ScriptFrameBuilder.h"
#include "UObject/ScriptMacros.h"

// Runs one native thunk by two routes, from a frame that holds a caller's arguments and from
// ProcessEvent with a parameter block, and compares what it read. The thunk leaves its findings in
// this static record, which the tests read straight after the call because the next call
// overwrites it. The record holds raw pointers into the frame or block, so these must still exist
// when it is checked.
FTestScriptCall UTestScriptFrameObject::LastCall;

// Arguments are taken from the frame one after another, so the reads must follow the order of the
// parameters.
DEFINE_FUNCTION(UTestScriptFrameObject::execInspect)
{
	P_GET_ENUM_REF(ETestScriptOutcome, Outcome);
	P_GET_STRUCT_REF(FTestInnerStruct, Inner);
	P_GET_PROPERTY(FIntProperty, Count);
	P_GET_PROPERTY(FNameProperty, Name);
	// Cleared first, so that the property and address of the previous argument cannot be taken for
	// those of the wildcard. The step has no destination and only leaves these two fields behind.
	Stack.MostRecentProperty = nullptr;
	Stack.MostRecentPropertyAddress = nullptr;
	Stack.StepCompiledIn<FProperty>(nullptr);
	FProperty* const ValueProperty = Stack.MostRecentProperty;
	uint8* const ValueAddress = Stack.MostRecentPropertyAddress;
	// Ends the reading of parameters, so it must follow the last of them.
	P_FINISH;
	P_NATIVE_BEGIN;
	LastCall = {Count, Name, Inner.Label, ValueProperty, ValueAddress};
	Outcome = ETestScriptOutcome::Seen;
	// The result pointer may be null, so it is tested before the write. A count of 21 gives 42.
	if (RESULT_PARAM)
	{
		*static_cast<int32*>(RESULT_PARAM) = Count * 2;
	}
	P_NATIVE_END;
}

namespace
{
	UFunction* InspectFunction()
	{
		return UTestScriptFrameObject::StaticClass()->FindFunctionByName(TEXT("Inspect"));
	}
}

// A wildcard parameter takes the caller's variable, its property and address, whatever type the function declares.
TEST(ScriptFrame, ScriptCallsHandTheThunkTheCallersVariables)
{
	struct FPinCase
	{
		const TCHAR* Name;
		FFieldClass* ValueClass;
		// A function rather than a value, because the argument's type differs from case to case.
		TFunction<void(FScriptFrameBuilder&)> AddValue;
	};
	const FPinCase Cases[] = {
		{TEXT("float"), FFloatProperty::StaticClass(), [](FScriptFrameBuilder& Frame) { Frame.AddArgument(1.5f); }},
		{TEXT("vector"), FStructProperty::StaticClass(),
			[](FScriptFrameBuilder& Frame) { Frame.AddArgument(FVector(1.0, 2.0, 3.0)); }},
		{TEXT("bool"), FBoolProperty::StaticClass(), [](FScriptFrameBuilder& Frame) { Frame.AddArgument(true); }},
	};
	for (const FPinCase& Case : Cases)
	{
		SCOPED_TRACE(TCHAR_TO_UTF8(Case.Name));
		FScriptFrameBuilder Frame;
		FTestInnerStruct Inner;
		Inner.Label = TEXT("from the caller");
		// Arguments are numbered in the order they are added: the outcome is 0 and the wildcard
		// value is 4, as used in the checks.
		Frame.AddArgument(ETestScriptOutcome::Untouched);
		Frame.AddArgument(Inner);
		Frame.AddArgument(int32(21));
		Frame.AddArgument(FName(TEXT("Strength")));
		Case.AddValue(Frame);
		int32 Result = 0;
		// The class default object is enough, since the thunk touches only static state.
		Frame.Call(GetMutableDefault<UTestScriptFrameObject>(), InspectFunction(), &Result);

		const FTestScriptCall& Call = UTestScriptFrameObject::LastCall;
		EXPECT_EQ(Call.Count, 21);
		EXPECT_EQ(Call.Name, FName(TEXT("Strength")));
		EXPECT_EQ(Call.Label, TEXT("from the caller"));
		ASSERT_NE(Call.ValueProperty, nullptr);
		EXPECT_EQ(Call.ValueProperty->GetClass(), Case.ValueClass);
		// Only the address is compared, so reading the argument as bytes suits all three types.
		EXPECT_EQ(Call.ValueAddress, &Frame.GetArgument<uint8>(4));
		// The by-reference argument is the caller's own variable.
		EXPECT_EQ(Frame.GetArgument<ETestScriptOutcome>(0), ETestScriptOutcome::Seen);
		EXPECT_EQ(Result, 42);
	}
}
// Through ProcessEvent there is no caller code: the thunk reads the function's own parameters from the block.
TEST(ScriptFrame, ProcessEventHandsTheThunkTheParameterBlock)
{
	UFunction* Function = InspectFunction();
	ASSERT_NE(Function, nullptr);
	TArray<uint8> Parms;
	Parms.SetNumZeroed(Function->ParmsSize);
	// Constructs the parameters in the zeroed block, which gives the struct its default label
	// "inner"; DestroyParms at the end is its counterpart.
	Function->InitializeParms(Parms.GetData());
	FProperty* const Count = Function->FindPropertyByName(TEXT("Count"));
	FProperty* const Value = Function->FindPropertyByName(TEXT("Value"));
	*Count->ContainerPtrToValuePtr<int32>(Parms.GetData()) = 5;
	*Value->ContainerPtrToValuePtr<int32>(Parms.GetData()) = 9;

	GetMutableDefault<UTestScriptFrameObject>()->ProcessEvent(Function, Parms.GetData());

	const FTestScriptCall& Call = UTestScriptFrameObject::LastCall;
	EXPECT_EQ(Call.Count, 5);
	EXPECT_EQ(Call.Label, TEXT("inner"));
	// With no caller's variable to point to, the wildcard yields the function's own Value
	// parameter and its place in the block.
	EXPECT_EQ(Call.ValueProperty, Value);
	EXPECT_EQ(Call.ValueAddress, Value->ContainerPtrToValuePtr<uint8>(Parms.GetData()));
	EXPECT_EQ(*Function->FindPropertyByName(TEXT("Outcome"))
				  ->ContainerPtrToValuePtr<ETestScriptOutcome>(Parms.GetData()),
		ETestScriptOutcome::Seen);
	// The result is written into the block as well: 5 * 2 = 10.
	EXPECT_EQ(*Function->GetReturnProperty()->ContainerPtrToValuePtr<int32>(Parms.GetData()), 10);
	Function->DestroyParms(Parms.GetData());
}
