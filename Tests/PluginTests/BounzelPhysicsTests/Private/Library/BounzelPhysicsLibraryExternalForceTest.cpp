// Adding and removing external forces through the library, tuning them by property name, and the component's alpha.
#include "BounzelPhysicsLibrary.h"
#include "Library/BounzelPhysicsLibraryTestTypes.h"
#include "EngineLogs.h"
#include "Misc/AutomationTest.h"
#include "Tests/BounzelPhysicsLogCapture.h"
#include "UObject/UnrealType.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags ForceTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;
	using EForceResult = EBounzelPhysicsAccessExternalForceResult;

	FInstancedStruct MakeTestForce(int32 Count)
	{
		// Only Count is set, and it serves as the mark by which a force is recognized later. The
		// other fields keep their defaults, which the property tests rely on, such as a Strength
		// of 1.5.
		FBounzelPhysicsLibraryTestForce Force;
		Force.Count = Count;
		return FInstancedStruct::Make(Force);
	}

	FBounzelPhysicsReference HandleOf(UAnimInstance* Instance, int32 NodeIndex)
	{
		EAnimNodeReferenceConversionResult Result;
		return UBounzelPhysicsLibrary::ConvertToBounzelPhysics(FAnimNodeReference(Instance, NodeIndex), Result);
	}

	// The Count of every test force of the node in order (-1 for any other element), with its owner.
	TArray<TPair<int32, const UObject*>> Forces(const FAnimNode_BounzelPhysics& Node)
	{
		TArray<TPair<int32, const UObject*>> Result;
		for (const FInstancedStruct& Element : Node.ExternalForces)
		{
			// GetPtr gives null for an empty element or one of another type, which then shows as
			// -1 instead of being skipped, so positions in the result match those in the node's
			// list.
			const FBounzelPhysicsLibraryTestForce* Force = Element.GetPtr<FBounzelPhysicsLibraryTestForce>();
			Result.Add({Force ? Force->Count : -1, Force ? Force->ExternalOwner.Get() : nullptr});
		}
		return Result;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLibraryAddForceTest,
	"BounzelPhysics.Library.AddExternalForceAppendsStampedCopies", ForceTestFlags)

bool FBounzelPhysicsLibraryAddForceTest::RunTest(const FString& Parameters)
{
	UBounzelPhysicsLibraryTestAnimInstance* Instance =
		FTestAnimBlueprintClass::NewInstance<UBounzelPhysicsLibraryTestAnimInstance>();
	const FBounzelPhysicsReference Handle = HandleOf(Instance, 0);
	// A second, unrelated object, so the owner stamped on a force cannot be mistaken for the
	// instance that holds the node.
	UObject* Owner = FTestAnimBlueprintClass::NewInstance<UBounzelPhysicsLibraryTestAnimInstance>();

	FInstancedStruct Empty;
	// Holds a valid struct, so refusing it takes a check of the struct type and not merely of
	// emptiness.
	FInstancedStruct NotAForce = FInstancedStruct::Make(FVector(1.0, 0.0, 0.0));
	TestFalse(TEXT("an empty element is refused"), UBounzelPhysicsLibrary::AddExternalForce(Handle, Empty, Owner));
	TestFalse(TEXT("a struct that is no force is refused"),
		UBounzelPhysicsLibrary::AddExternalForce(Handle, NotAForce, Owner));
	TestEqual(TEXT("nothing added"), Instance->First.ExternalForces.Num(), 0);

	FInstancedStruct Force = MakeTestForce(7);
	TestTrue(TEXT("a force is added"), UBounzelPhysicsLibrary::AddExternalForce(Handle, Force, Owner, true));
	// The count is tested first, which keeps the indexing behind it within the array. Differing
	// memory shows that the node owns its own copy and does not share the caller's.
	TestTrue(TEXT("the node holds a copy stamped with owner and one-shot"),
		Instance->First.ExternalForces.Num() == 1 && Instance->First.ExternalForces[0].GetMemory() != Force.GetMemory()
			&& Forces(Instance->First)[0] == TPair<int32, const UObject*>(7, Owner)
			&& Instance->First.ExternalForces[0].Get<FBounzelPhysicsLibraryTestForce>().bIsOneShot);
	// The stamp is written into the element passed in, which is why the caller's variable changes
	// along with the node's copy.
	TestTrue(TEXT("the caller's force carries the stamp too"),
		Force.Get<FBounzelPhysicsLibraryTestForce>().ExternalOwner == Owner
			&& Force.Get<FBounzelPhysicsLibraryTestForce>().bIsOneShot);
	// Adding does not look for an equal force already in the list, so a caller that adds
	// repeatedly piles up copies.
	TestTrue(TEXT("the same force again gives a second copy"),
		UBounzelPhysicsLibrary::AddExternalForce(Handle, Force, Owner) && Instance->First.ExternalForces.Num() == 2);

	// A handle to no node adds nothing, and says so.
	FBounzelLogCapture Log(LogAnimation.GetCategoryName());
	FInstancedStruct Unplaced = MakeTestForce(8);
	TestFalse(TEXT("no node took the force"),
		UBounzelPhysicsLibrary::AddExternalForce(FBounzelPhysicsReference(), Unplaced, Owner));
	TestEqual(TEXT("warning names the operation"),
		Log.CountContaining(TEXT("AddExternalForce called on an invalid context")), 1);
	// A false return therefore does not mean that the caller's force is unchanged: its owner has
	// already been written.
	TestTrue(TEXT("the caller's force was stamped before the node was looked at"),
		Unplaced.Get<FBounzelPhysicsLibraryTestForce>().ExternalOwner == Owner);

	// Starts as the opposite of the first expected answer, so the call has to write it.
	EForceResult ExecResult = EForceResult::Valid;
	UBounzelPhysicsLibrary::AddExternalForceWithExecResult(ExecResult, FBounzelPhysicsReference(), Unplaced, Owner);
	TestTrue(TEXT("exec result without a node"), ExecResult == EForceResult::NotValid);
	UBounzelPhysicsLibrary::AddExternalForceWithExecResult(ExecResult, Handle, Unplaced, Owner);
	// The third entry follows the two copies of force 7. The call passes no one-shot argument, and
	// the stored force must then not be a one-shot.
	TestTrue(TEXT("exec result with a node"),
		ExecResult == EForceResult::Valid && Instance->First.ExternalForces.Num() == 3
			&& !Instance->First.ExternalForces[2].Get<FBounzelPhysicsLibraryTestForce>().bIsOneShot);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLibraryComponentForceTest,
	"BounzelPhysics.Library.ComponentForcesAreAddedToEveryNodeAndRemovedByOwner", ForceTestFlags)

bool FBounzelPhysicsLibraryComponentForceTest::RunTest(const FString& Parameters)
{
	FBounzelLibraryTestComponent Fixture;
	FAnimNode_BounzelPhysics& First = Fixture.Instance->First;
	FAnimNode_BounzelPhysics& Second = Fixture.Instance->Second;
	// Put in directly without an owner, like a force set up on the node itself. It sits on the
	// first node only, so the two lists differ from here on.
	First.ExternalForces.Add(MakeTestForce(1));
	UObject* OwnerA = FTestAnimBlueprintClass::NewInstance<UBounzelPhysicsLibraryTestAnimInstance>();
	UObject* OwnerB = FTestAnimBlueprintClass::NewInstance<UBounzelPhysicsLibraryTestAnimInstance>();
	const FGameplayTagContainer NoFilter;

	// The empty element in the middle must be skipped without stopping the rest: 10 and 11 both
	// arrive, and the call still succeeds.
	TArray<FInstancedStruct> Added = {MakeTestForce(10), FInstancedStruct(), MakeTestForce(11)};
	TestTrue(TEXT("forces added"),
		UBounzelPhysicsLibrary::AddExternalForcesToComponent(Fixture.Component, Added, OwnerA, NoFilter));
	// A second owner on the same nodes, so that removal by owner has something it must leave
	// alone.
	TArray<FInstancedStruct> Other = {MakeTestForce(20)};
	UBounzelPhysicsLibrary::AddExternalForcesToComponent(Fixture.Component, Other, OwnerB, NoFilter);
	using FEntry = TPair<int32, const UObject*>;
	TestTrue(TEXT("first node: its own force, then the added ones in order"),
		Forces(First) == TArray<FEntry>{{1, nullptr}, {10, OwnerA}, {11, OwnerA}, {20, OwnerB}});
	TestTrue(TEXT("second node receives the same"),
		Forces(Second) == TArray<FEntry>{{10, OwnerA}, {11, OwnerA}, {20, OwnerB}});
	TArray<FInstancedStruct> None;
	// An empty list adds nothing, so the result is false although the component has matching
	// nodes.
	TestFalse(TEXT("no forces to add"),
		UBounzelPhysicsLibrary::AddExternalForcesToComponent(Fixture.Component, None, OwnerA, NoFilter));

	TestTrue(TEXT("removal by owner"),
		UBounzelPhysicsLibrary::RemoveExternalForcesFromComponent(Fixture.Component, OwnerA, NoFilter));
	// Taking out OwnerA turns the first node's 1, 10, 11, 20 into 1, 20 and the second node's 10,
	// 11, 20 into 20.
	TestTrue(TEXT("only that owner's forces leave, the rest keep their order"),
		Forces(First) == TArray<FEntry>{{1, nullptr}, {20, OwnerB}} && Forces(Second) == TArray<FEntry>{{20, OwnerB}});
	// The result tells whether a force was removed, so repeating the same removal gives false.
	TestFalse(TEXT("nothing left of that owner"),
		UBounzelPhysicsLibrary::RemoveExternalForcesFromComponent(Fixture.Component, OwnerA, NoFilter));
	// A null owner is matched like any other value and selects the forces that have none, here
	// force 1. It does not mean every owner: force 20 stays. One node losing a force is enough for
	// a true result, as the second node has none to lose.
	TestTrue(TEXT("no owner removes the forces set up on the node"),
		UBounzelPhysicsLibrary::RemoveExternalForcesFromComponent(Fixture.Component, nullptr, NoFilter)
			&& Forces(First) == TArray<FEntry>{{20, OwnerB}});
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLibraryForcePropertyTest,
	"BounzelPhysics.Library.ForcePropertiesAreReadAndWrittenByNameAndKind", ForceTestFlags)

bool FBounzelPhysicsLibraryForcePropertyTest::RunTest(const FString& Parameters)
{
	using FLib = UBounzelPhysicsLibrary;
	// Selects which typed pair of accessors a case goes through, independently of the type of the
	// property it names.
	enum class EKind : uint8
	{
		Int,
		Float,
		Bool,
		Vector,
		Rotator,
		Transform
	};
	struct FCase
	{
		EKind Kind;
		int32 Index;
		const TCHAR* Name;
		// True only if the element exists, holds a force and has a property of that name and of
		// exactly that kind. Values are not converted: an int read as a float or a rotator read as
		// a vector is refused.
		bool bValid;
	};
	// Element 0 is a test force, element 1 is empty.
	const FCase Cases[] = {
		{EKind::Int, 0, TEXT("Count"), true},
		{EKind::Float, 0, TEXT("Strength"), true},
		{EKind::Bool, 0, TEXT("bIsEnabled"), true},
		{EKind::Bool, 0, TEXT("bPacked"), true},
		{EKind::Vector, 0, TEXT("Direction"), true},
		{EKind::Rotator, 0, TEXT("Turn"), true},
		{EKind::Transform, 0, TEXT("Frame"), true},
		{EKind::Float, 0, TEXT("Count"), false},
		{EKind::Int, 0, TEXT("Strength"), false},
		{EKind::Float, 0, TEXT("Precise"), false},
		{EKind::Vector, 0, TEXT("Turn"), false},
		{EKind::Vector, 0, TEXT("Tint"), false},
		{EKind::Rotator, 0, TEXT("Frame"), false},
		{EKind::Transform, 0, TEXT("Missing"), false},
		{EKind::Bool, 0, TEXT("None"), false},
		{EKind::Bool, 2, TEXT("bIsEnabled"), false},
		{EKind::Bool, -1, TEXT("bIsEnabled"), false},
		{EKind::Int, 1, TEXT("Count"), false},
	};
	for (const FCase& Case : Cases)
	{
		UBounzelPhysicsLibraryTestAnimInstance* Instance =
			FTestAnimBlueprintClass::NewInstance<UBounzelPhysicsLibraryTestAnimInstance>();
		// Makes index 1 an existing but empty element, while 2 lies just past the end and -1
		// before the start.
		Instance->First.ExternalForces = {MakeTestForce(3), FInstancedStruct()};
		const FBounzelPhysicsReference Handle = HandleOf(Instance, 0);
		const FName Name = FCString::Strcmp(Case.Name, TEXT("None")) == 0 ? NAME_None : FName(Case.Name);
		// A copy taken before the write, against which a refused write is compared further down.
		const FBounzelPhysicsLibraryTestForce Before =
			Instance->First.ExternalForces[0].Get<FBounzelPhysicsLibraryTestForce>();
		const FString What =
			FString::Printf(TEXT("%s of element %d (kind %d)"), Case.Name, Case.Index, static_cast<int32>(Case.Kind));

		// Both results start as Valid, so the refused cases pass only if setter and getter write
		// NotValid.
		EForceResult SetResult = EForceResult::Valid;
		EForceResult GetResult = EForceResult::Valid;
		// Both flags are worked out in every case, and bValid then decides which one counts: the
		// written value after an accepted write, the type's default after a refused one.
		bool bGotWritten = false;
		bool bGotDefault = false;
		switch (Case.Kind)
		{
		case EKind::Int:
			FLib::SetExternalForceIntProperty(SetResult, Handle, Case.Index, Name, 42);
			bGotWritten = FLib::GetExternalForceIntProperty(GetResult, Handle, Case.Index, Name) == 42;
			bGotDefault = FLib::GetExternalForceIntProperty(GetResult, Handle, Case.Index, Name) == 0;
			break;
		case EKind::Float:
			FLib::SetExternalForceFloatProperty(SetResult, Handle, Case.Index, Name, 4.25f);
			bGotWritten = FLib::GetExternalForceFloatProperty(GetResult, Handle, Case.Index, Name) == 4.25f;
			bGotDefault = FLib::GetExternalForceFloatProperty(GetResult, Handle, Case.Index, Name) == 0.0f;
			break;
		case EKind::Bool:
			FLib::SetExternalForceBoolProperty(SetResult, Handle, Case.Index, Name, false);
			bGotWritten = !FLib::GetExternalForceBoolProperty(GetResult, Handle, Case.Index, Name);
			// The value written, false, is also what a refused read returns, so one read answers
			// both questions.
			bGotDefault = bGotWritten;
			break;
		case EKind::Vector:
			FLib::SetExternalForceVectorProperty(SetResult, Handle, Case.Index, Name, FVector(5.0, 6.0, 7.0));
			bGotWritten =
				FLib::GetExternalForceVectorProperty(GetResult, Handle, Case.Index, Name) == FVector(5.0, 6.0, 7.0);
			bGotDefault =
				FLib::GetExternalForceVectorProperty(GetResult, Handle, Case.Index, Name) == FVector::ZeroVector;
			break;
		case EKind::Rotator:
			FLib::SetExternalForceRotatorProperty(SetResult, Handle, Case.Index, Name, FRotator(1.0, 2.0, 3.0));
			bGotWritten =
				FLib::GetExternalForceRotatorProperty(GetResult, Handle, Case.Index, Name) == FRotator(1.0, 2.0, 3.0);
			bGotDefault =
				FLib::GetExternalForceRotatorProperty(GetResult, Handle, Case.Index, Name) == FRotator::ZeroRotator;
			break;
		case EKind::Transform:
			// Transforms are compared with Equals, which allows a small tolerance, where the other
			// kinds use exact comparison.
			FLib::SetExternalForceTransformProperty(SetResult, Handle, Case.Index, Name,
				FTransform(FVector(9.0, 9.0, 9.0)));
			bGotWritten = FLib::GetExternalForceTransformProperty(GetResult, Handle, Case.Index, Name)
							  .Equals(FTransform(FVector(9.0, 9.0, 9.0)));
			bGotDefault = FLib::GetExternalForceTransformProperty(GetResult, Handle, Case.Index, Name)
							  .Equals(FTransform::Identity);
			break;
		}
		const EForceResult Expected = Case.bValid ? EForceResult::Valid : EForceResult::NotValid;
		TestTrue(What + TEXT(": results"), SetResult == Expected && GetResult == Expected);
		TestTrue(What + (Case.bValid ? TEXT(": reads what was written") : TEXT(": reads the default")),
			Case.bValid ? bGotWritten : bGotDefault);
		if (!Case.bValid)
		{
			// Compares every property of element 0, whichever index the case used, so a write
			// through a bad index or a wrong kind that landed in any field of the force would
			// show.
			TestTrue(What + TEXT(": nothing written"),
				FBounzelPhysicsLibraryTestForce::StaticStruct()->CompareScriptStruct(&Before,
					Instance->First.ExternalForces[0].GetMemory(), 0));
		}
	}

	// Bit-field bools keep their neighbours' bits.
	UBounzelPhysicsLibraryTestAnimInstance* Instance =
		FTestAnimBlueprintClass::NewInstance<UBounzelPhysicsLibraryTestAnimInstance>();
	Instance->First.ExternalForces = {MakeTestForce(3)};
	EForceResult Result;
	// Flags packed as bits share a byte, so clearing one has to go through a mask: writing the
	// whole byte would also clear bIsEnabled, which is checked next to it.
	FLib::SetExternalForceBoolProperty(Result, HandleOf(Instance, 0), 0, TEXT("bPacked"), false);
	TestTrue(TEXT("only the packed bit is cleared"),
		!Instance->First.ExternalForces[0].Get<FBounzelPhysicsLibraryTestForce>().bPacked
			&& Instance->First.ExternalForces[0].Get<FBounzelPhysicsLibraryTestForce>().bIsEnabled);

	FBounzelLogCapture Log(LogAnimation.GetCategoryName());
	FLib::GetExternalForceVectorProperty(Result, FBounzelPhysicsReference(), 0, TEXT("Direction"));
	FLib::SetExternalForceIntProperty(Result, FBounzelPhysicsReference(), 0, TEXT("Count"), 1);
	// The warnings name a shared accessor, not the typed function called: the vector getter
	// reports as GetExternalForceStructProperty and the int setter as SetExternalForceProperty.
	TestTrue(TEXT("a handle to no node warns under the accessor's context"),
		Result == EForceResult::NotValid && Log.CountContaining(TEXT("GetExternalForceStructProperty called on")) == 1
			&& Log.CountContaining(TEXT("SetExternalForceProperty called on")) == 1);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLibraryWildcardTest,
	"BounzelPhysics.Library.WildcardPinsCopyPropertiesOfTheirOwnType", ForceTestFlags)

bool FBounzelPhysicsLibraryWildcardTest::RunTest(const FString& Parameters)
{
	UBounzelPhysicsLibraryTestAnimInstance* Instance =
		FTestAnimBlueprintClass::NewInstance<UBounzelPhysicsLibraryTestAnimInstance>();
	Instance->First.ExternalForces = {MakeTestForce(3)};
	const FBounzelPhysicsReference Handle = HandleOf(Instance, 0);
	// The pins are described by properties of the same kinds as the force's.
	const FProperty* FloatPin =
		FindFProperty<FProperty>(FBounzelPhysicsLibraryTestForce::StaticStruct(), TEXT("Strength"));
	// A pin is passed as two things, a property that tells its type and a pointer to its value, so
	// the force's own properties can stand for pins of matching or differing types.
	const FProperty* IntPin = FindFProperty<FProperty>(FBounzelPhysicsLibraryTestForce::StaticStruct(), TEXT("Count"));
	const FProperty* ColorPin = FindFProperty<FProperty>(FBounzelPhysicsLibraryTestForce::StaticStruct(), TEXT("Tint"));

	EForceResult Result = EForceResult::NotValid;
	float FloatValue = 0.0f;
	UBounzelPhysicsLibrary::GetExternalForceWildcardPropertyGeneric(Result, Handle, 0, TEXT("Strength"), FloatPin,
		&FloatValue);
	// 1.5 is the default Strength of the test force, and the variable started at 0, so the value
	// must have been copied from the force.
	TestTrue(TEXT("float pin on a float"), Result == EForceResult::Valid && FloatValue == 1.5f);
	// A value the getter would not produce by itself, so that a refused read can be seen to leave
	// the pin's memory alone instead of resetting it to a default.
	int32 IntValue = -7;
	UBounzelPhysicsLibrary::GetExternalForceWildcardPropertyGeneric(Result, Handle, 0, TEXT("Strength"), IntPin,
		&IntValue);
	TestTrue(TEXT("int pin on a float leaves the pin"), Result == EForceResult::NotValid && IntValue == -7);
	// Without a property there is no type to compare, so the call must be refused although the
	// value pointer is valid.
	UBounzelPhysicsLibrary::GetExternalForceWildcardPropertyGeneric(Result, Handle, 0, TEXT("Strength"), nullptr,
		&FloatValue);
	TestTrue(TEXT("unconnected pin"), Result == EForceResult::NotValid);

	const FColor Tint(9, 8, 7, 6);
	// The typed accessors offer nothing for a color. The wildcard takes the type from the pin and
	// so copies any struct whose type matches that of the property.
	UBounzelPhysicsLibrary::SetExternalForceWildcardPropertyGeneric(Result, Handle, 0, TEXT("Tint"), ColorPin, &Tint);
	TestTrue(TEXT("struct pin writes the struct"),
		Result == EForceResult::Valid
			&& Instance->First.ExternalForces[0].Get<FBounzelPhysicsLibraryTestForce>().Tint == Tint);
	// FloatValue still holds the 1.5 read above. Had it been written or converted, Count would no
	// longer be the 3 it was created with.
	UBounzelPhysicsLibrary::SetExternalForceWildcardPropertyGeneric(Result, Handle, 0, TEXT("Count"), FloatPin,
		&FloatValue);
	TestTrue(TEXT("float pin on an int writes nothing"),
		Result == EForceResult::NotValid
			&& Instance->First.ExternalForces[0].Get<FBounzelPhysicsLibraryTestForce>().Count == 3);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLibraryAlphaTest,
	"BounzelPhysics.Library.AlphaIsReadFromTheFirstNodeAndWrittenToAll", ForceTestFlags)

bool FBounzelPhysicsLibraryAlphaTest::RunTest(const FString& Parameters)
{
	FBounzelLibraryTestComponent Fixture;
	Fixture.Instance->First.Alpha = 0.3f;
	Fixture.Instance->Second.Alpha = 0.8f;
	// Only the second node is tagged, so a filter can pass over the first one.
	Fixture.Instance->Second.BounzelPhysicsTag = FGameplayTag::RequestGameplayTag(TEXT("BounzelLibraryTest.Alpha"));
	const FGameplayTagContainer NoFilter;

	// Starts at a value neither node holds, so a read that leaves it untouched fails.
	float Alpha = -1.0f;
	TestTrue(TEXT("alpha of the first node"),
		UBounzelPhysicsLibrary::GetAlphaFromComponent(Fixture.Component, Alpha, NoFilter) && Alpha == 0.3f);
	const FGameplayTagContainer SecondOnly = FGameplayTagContainer::CreateFromArray(
		TArray<FGameplayTag>{FGameplayTag::RequestGameplayTag(TEXT("BounzelLibraryTest.Alpha"))});
	// The first node has no tag and does not match, so the value comes from the second: first
	// means first among the matching nodes.
	TestTrue(TEXT("alpha of the first matching node"),
		UBounzelPhysicsLibrary::GetAlphaFromComponent(Fixture.Component, Alpha, SecondOnly) && Alpha == 0.8f);
	const FGameplayTagContainer Nobody = FGameplayTagContainer::CreateFromArray(
		TArray<FGameplayTag>{FGameplayTag::RequestGameplayTag(TEXT("BounzelLibraryTest.Nobody"))});
	// Without a match the output is set to 0 and does not keep the 0.8 of the previous read, so a
	// caller has to look at the result to tell this from a real alpha of 0.
	TestTrue(TEXT("no matching node"),
		!UBounzelPhysicsLibrary::GetAlphaFromComponent(Fixture.Component, Alpha, Nobody) && Alpha == 0.0f);

	// 1.5 lies above the usual range of 0 to 1 and must be stored as it is. Keeping the value in
	// range is left to the caller.
	TestTrue(TEXT("alpha written unclamped to every node"),
		UBounzelPhysicsLibrary::SetAlphaToComponent(Fixture.Component, 1.5f, NoFilter)
			&& Fixture.Instance->First.Alpha == 1.5f && Fixture.Instance->Second.Alpha == 1.5f);
	TestFalse(TEXT("nothing written without a match"),
		UBounzelPhysicsLibrary::SetAlphaToComponent(Fixture.Component, 0.1f, Nobody));
	// Still the 1.5 written before, not the 0.1 of the call that matched no node.
	TestEqual(TEXT("alpha kept"), Fixture.Instance->First.Alpha, 1.5f);
	return true;
}

#endif
