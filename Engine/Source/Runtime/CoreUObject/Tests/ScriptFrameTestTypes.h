// A function with a hand-written thunk and a wildcard parameter, for the tests of script frames.
#pragma once

#include "CoreMinimal.h"
#include "ReflectionTestTypes.h"
#include "UObject/Object.h"
#include "ScriptFrameTestTypes.generated.h"

UENUM()
enum class ETestScriptOutcome : uint8
{
	Untouched,
	Seen,
};

/** What the thunk read on its last call. */
struct FTestScriptCall
{
	int32 Count = 0;
	FName Name;
	FString Label;
	FProperty* ValueProperty = nullptr;
	uint8* ValueAddress = nullptr;
};

UCLASS()
class UTestScriptFrameObject : public UObject
{
	GENERATED_BODY()

public:
	/** Records its arguments, sets Outcome to Seen and returns twice Count; Value takes any type. */
	UFUNCTION(BlueprintCallable, CustomThunk, meta = (CustomStructureParam = "Value"))
	static int32 Inspect(ETestScriptOutcome& Outcome, const FTestInnerStruct& Inner, int32 Count, FName Name,
		const int32& Value);
	DECLARE_FUNCTION(execInspect);

	static FTestScriptCall LastCall;
};
