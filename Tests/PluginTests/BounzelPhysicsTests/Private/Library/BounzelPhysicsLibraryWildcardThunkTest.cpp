// The wildcard accessors as Blueprints call them: their thunks read the value pin from the calling frame.
#include "BounzelPhysicsLibrary.h"
#include "Library/BounzelPhysicsLibraryTestTypes.h"
#include "Misc/AutomationTest.h"
#include "Testing/ScriptFrameBuilder.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags ThunkTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	using EForceResult = EBounzelPhysicsAccessExternalForceResult;
	using FTestForce = FBounzelPhysicsLibraryTestForce;

	/** A node holding one test force, reached through its handle. */
	struct FWildcardFixture
	{
		FWildcardFixture() : Instance(FTestAnimBlueprintClass::NewInstance<UBounzelPhysicsLibraryTestAnimInstance>())
		{
			Instance->First.ExternalForces = {FInstancedStruct::Make(FTestForce())};
			EAnimNodeReferenceConversionResult Conversion;
			Handle = UBounzelPhysicsLibrary::ConvertToBounzelPhysics(FAnimNodeReference(Instance, 0), Conversion);
		}

		const FTestForce& Force() const { return Instance->First.ExternalForces[0].Get<FTestForce>(); }

		// Calls the named wildcard function from a Blueprint frame whose Value pin is a variable of T holding PinValue;
		// returns the exec result and what the pin holds afterwards. The exec result starts out Valid, so a call that
		// fails must say so itself.
		template <typename T>
		TPair<EForceResult, T> Call(const TCHAR* FunctionName, FName PropertyName, const T& PinValue) const
		{
			FScriptFrameBuilder Frame;
			Frame.AddArgument(EForceResult::Valid);
			Frame.AddArgument(Handle);
			Frame.AddArgument(int32(0));
			Frame.AddArgument(PropertyName);
			const int32 Pin = Frame.AddArgument(PinValue);
			Frame.Call(GetMutableDefault<UBounzelPhysicsLibrary>(),
				UBounzelPhysicsLibrary::StaticClass()->FindFunctionByName(FunctionName));
			return {Frame.GetArgument<EForceResult>(0), Frame.GetArgument<T>(Pin)};
		}

		UBounzelPhysicsLibraryTestAnimInstance* Instance;
		FBounzelPhysicsReference Handle;
	};

	const TCHAR* const GetFunction = TEXT("GetExternalForceWildcardProperty");
	const TCHAR* const SetFunction = TEXT("SetExternalForceWildcardProperty");

	/** A pin of the property's own type: the getter fills it with the force's value, the setter writes a new one. */
	template <typename T>
	void CheckMatchingPin(FAutomationTestBase& Test, const TCHAR* What, FName PropertyName, const T& Stored,
		const T& NewValue, TFunctionRef<T(const FTestForce&)> Read)
	{
		const FWildcardFixture Fixture;
		const TPair<EForceResult, T> Got = Fixture.Call(GetFunction, PropertyName, NewValue);
		Test.TestTrue(FString(What) + TEXT(": get is Valid"), Got.Key == EForceResult::Valid);
		Test.TestTrue(FString(What) + TEXT(": the pin receives the force's value"), Got.Value == Stored);
		const TPair<EForceResult, T> Set = Fixture.Call(SetFunction, PropertyName, NewValue);
		Test.TestTrue(FString(What) + TEXT(": set is Valid"), Set.Key == EForceResult::Valid);
		Test.TestTrue(FString(What) + TEXT(": the force receives the pin's value"), Read(Fixture.Force()) == NewValue);
	}

	/** A pin of another type or size: NotValid both ways, the pin and the force unchanged. */
	template <typename T>
	void CheckMismatchedPin(FAutomationTestBase& Test, const TCHAR* What, FName PropertyName, const T& PinValue)
	{
		const FWildcardFixture Fixture;
		const TPair<EForceResult, T> Got = Fixture.Call(GetFunction, PropertyName, PinValue);
		Test.TestTrue(FString(What) + TEXT(": get is NotValid and leaves the pin"),
			Got.Key == EForceResult::NotValid && Got.Value == PinValue);
		const TPair<EForceResult, T> Set = Fixture.Call(SetFunction, PropertyName, PinValue);
		const FTestForce Untouched;
		Test.TestTrue(FString(What) + TEXT(": set is NotValid and writes nothing"),
			Set.Key == EForceResult::NotValid
				&& FTestForce::StaticStruct()->CompareScriptStruct(&Untouched, &Fixture.Force(), 0));
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLibraryWildcardThunkTest,
	"BounzelPhysics.Library.WildcardThunksReadTheBlueprintPin", ThunkTestFlags)

bool FBounzelPhysicsLibraryWildcardThunkTest::RunTest(const FString& Parameters)
{
	const FTestForce Defaults;
	CheckMatchingPin<int32>(*this, TEXT("int"), TEXT("Count"), Defaults.Count, 11,
		[](const FTestForce& Force) { return Force.Count; });
	CheckMatchingPin<float>(*this, TEXT("float"), TEXT("Strength"), Defaults.Strength, 2.25f,
		[](const FTestForce& Force) { return Force.Strength; });
	CheckMatchingPin<bool>(*this, TEXT("bool"), TEXT("bIsEnabled"), true, false,
		[](const FTestForce& Force) { return Force.bIsEnabled; });
	// A bit-field bool and a native bool pin: each side keeps its own bit.
	CheckMatchingPin<bool>(*this, TEXT("bit-field bool"), TEXT("bPackedHigh"), false, true,
		[](const FTestForce& Force) { return Force.bPackedHigh != 0; });
	CheckMatchingPin<FVector>(*this, TEXT("vector"), TEXT("Direction"), Defaults.Direction, FVector(1.0, 2.0, 3.0),
		[](const FTestForce& Force) { return Force.Direction; });

	CheckMismatchedPin<int32>(*this, TEXT("int pin on a float"), TEXT("Strength"), -7);
	CheckMismatchedPin<float>(*this, TEXT("float pin on an int"), TEXT("Count"), 0.5f);
	CheckMismatchedPin<FVector>(*this, TEXT("vector pin on a rotator"), TEXT("Turn"), FVector(4.0, 5.0, 6.0));
	CheckMismatchedPin<int32>(*this, TEXT("single int pin on a fixed-size array"), TEXT("Slots"), -7);
	CheckMismatchedPin<int32>(*this, TEXT("missing name"), TEXT("NoSuchField"), -7);
	return true;
}

#endif
