// The library's node handles and the getters and setters of node settings.
#include "BounzelPhysicsLibrary.h"
#include "Library/BounzelPhysicsLibraryTestTypes.h"
#include "BounzelPhysicsLimitsDataAsset.h"
#include "Tests/BounzelPhysicsLogCapture.h"
#include "Components/SkeletalMeshComponent.h"
#include "EngineLogs.h"
#include "Misc/AutomationTest.h"
#include "Tests/BounzelPhysicsTestHarness.h"
#include "UObject/UObjectGlobals.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags LibraryTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// Lines naming Context as the operation called with a handle to no node.
	int32 CountInvalidHandleWarnings(const FBounzelLogCapture& Log, const TCHAR* Context)
	{
		// Context must stand directly before the fixed phrase, so the getter and the setter of one
		// property are counted apart even though both write to the same log.
		return Log.CountContaining(FString(Context) + TEXT(" called on an invalid context or with an invalid type"));
	}

	// The conversion result is dropped. An index that holds no suitable node gives a handle whose
	// GetAnimNodeBase is null, so callers pass the index of a node they know to be there.
	FBounzelPhysicsReference MakeHandle(UAnimInstance* Instance, int32 NodeIndex)
	{
		EAnimNodeReferenceConversionResult Result;
		return UBounzelPhysicsLibrary::ConvertToBounzelPhysics(FAnimNodeReference(Instance, NodeIndex), Result);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLibraryConversionTest,
	"BounzelPhysics.Library.ConversionAcceptsBounzelPhysicsNodesOnly", LibraryTestFlags)

bool FBounzelPhysicsLibraryConversionTest::RunTest(const FString& Parameters)
{
	// Graph order: First (the node), Other (another kind), Second (a node type derived from the node), then nothing.
	UBounzelPhysicsLibraryTestAnimInstance* Instance =
		FTestAnimBlueprintClass::NewInstance<UBounzelPhysicsLibraryTestAnimInstance>();
	struct FCase
	{
		int32 NodeIndex;
		// Null marks an index that must be refused.
		FAnimNode_Base* ExpectedNode;
	};
	// Index 3 is one past the last graph node and must be refused just like the node of another
	// kind at index 1.
	const FCase Cases[] = {{0, &Instance->First}, {1, nullptr}, {2, &Instance->Second}, {3, nullptr}};
	FBounzelLogCapture Log(LogAnimation.GetCategoryName());
	for (const FCase& Case : Cases)
	{
		const FAnimNodeReference Node(Instance, Case.NodeIndex);
		// Starts as Succeeded, so a refused node passes only if the conversion writes Failed over
		// it.
		EAnimNodeReferenceConversionResult Result = EAnimNodeReferenceConversionResult::Succeeded;
		const FBounzelPhysicsReference Handle = UBounzelPhysicsLibrary::ConvertToBounzelPhysics(Node, Result);
		FBounzelPhysicsReference PureHandle;
		// Starts as the opposite of what is expected, so a conversion that leaves the output
		// untouched fails in every case.
		bool bPureResult = !Case.ExpectedNode;
		UBounzelPhysicsLibrary::ConvertToBounzelPhysicsPure(Node, PureHandle, bPureResult);

		const FString What = FString::Printf(TEXT("node %d"), Case.NodeIndex);
		TestEqual(What + TEXT(": result"), Result,
			Case.ExpectedNode ? EAnimNodeReferenceConversionResult::Succeeded
							  : EAnimNodeReferenceConversionResult::Failed);
		TestEqual(What + TEXT(": pure result"), bPureResult, Case.ExpectedNode != nullptr);
		TestTrue(What + TEXT(": handle"),
			Handle.GetAnimNodeBase() == Case.ExpectedNode && PureHandle.GetAnimNodeBase() == Case.ExpectedNode);
		// For Second this requires the handle to report the derived struct that the reference
		// itself reports, not the base node type. A refused node must leave both handles without a
		// struct.
		TestTrue(What + TEXT(": struct"),
			Case.ExpectedNode ? Handle.GetAnimNodeStruct() == Node.GetAnimNodeStruct()
							  : !Handle.GetAnimNodeStruct() && !PureHandle.GetAnimNodeStruct());
	}
	// Checked after every case, refused ones included: a failed conversion is an ordinary answer
	// told through its result, unlike an accessor called on an empty handle, which warns.
	TestEqual(TEXT("conversions log nothing"), Log.CountContaining(TEXT("called on")), 0);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLibraryAccessorTest,
	"BounzelPhysics.Library.AccessorsReachTheNodeOrWarnAndReturnDefaults", LibraryTestFlags)

bool FBounzelPhysicsLibraryAccessorTest::RunTest(const FString& Parameters)
{
	using FLib = UBounzelPhysicsLibrary;
	using FHandle = FBounzelPhysicsReference;
	// The follow-up work a setter leaves pending on the node. The loop checks both flags for every
	// setter, so an unwanted request fails as well as a missing one.
	enum class ERequest : uint8
	{
		None,
		Rebuild,
		SharedCollision
	};
	UBounzelPhysicsLimitsDataAsset* Asset = NewObject<UBounzelPhysicsLimitsDataAsset>();
	const FGameplayTag Group = FGameplayTag::RequestGameplayTag(TEXT("BounzelLibraryTest.Group"));
	// Both values differ from the defaults of 0.1 and 3.0 that the empty handle must return, so
	// the two answers cannot be confused.
	FBounzelPhysicsSettings Settings;
	Settings.Damping = 0.4f;
	Settings.Radius = 7.0f;
	// The duplicate and NAME_None are deliberate: the getter must return the list exactly as
	// given, in the same order, with nothing filtered or merged.
	const TArray<FName> Excludes = {TEXT("skirt_01"), NAME_None, TEXT("skirt_01")};

	// Per pair: the setter with a value that differs from the node's default, whether the getter then returns that value,
	// and whether the getter returns the default of a handle to no node.
	struct FCase
	{
		// The names as they appear in the warnings. For most flags they carry the property's b
		// prefix, as in GetbEnableWind, so they differ from the C++ function names and have to be
		// spelled out here.
		const TCHAR* GetContext;
		const TCHAR* SetContext;
		// Returns the setter's own return value, so that the loop can check that the handle is
		// passed through, whether it refers to a node or not.
		TFunction<FHandle(const FHandle&)> Set;
		TFunction<bool(const FHandle&)> GetsSetValue;
		// Must call the getter exactly once, because the loop expects exactly one warning from it
		// on the empty handle.
		TFunction<bool(const FHandle&)> GetsDefault;
		ERequest Request;
	};
	// The lambdas that capture by reference use Settings, Asset, Group and Excludes, which are
	// declared above the table and outlive it. SetBoneSubdivisionCollisionOnly writes false,
	// unlike the other flags, which are set to true.
	const FCase Cases[] = {
		{TEXT("GetPhysicsSettings"), TEXT("SetPhysicsSettings"),
			[&](const FHandle& H) { return FLib::SetPhysicsSettings(H, Settings); }, [&](const FHandle& H)
	{ return FLib::GetPhysicsSettings(H).Damping == 0.4f && FLib::GetPhysicsSettings(H).Radius == 7.0f; },
			[](const FHandle& H)
	{
		// Read once into a local: calling the getter again for each field would log one warning
		// per field and break the count of one. The default is a set of default settings, not
		// zeros, as Damping 0.1 and Radius 3 show.
		const FBounzelPhysicsSettings Got = FLib::GetPhysicsSettings(H);
		return Got.Damping == 0.1f && Got.Stiffness == 0.05f && Got.WorldDampingLocation == 0.8f
			&& Got.WorldDampingRotation == 0.8f && Got.Radius == 3.0f && Got.LimitAngle == 0.0f;
	}, ERequest::None},
		{TEXT("GetDummyBoneLength"), TEXT("SetDummyBoneLength"), [](const FHandle& H)
	{ return FLib::SetDummyBoneLength(H, 4.5f); }, [](const FHandle& H) { return FLib::GetDummyBoneLength(H) == 4.5f; },
			[](const FHandle& H) { return FLib::GetDummyBoneLength(H) == 0.0f; }, ERequest::Rebuild},
		{TEXT("GetBoneSubdivisionCount"), TEXT("SetBoneSubdivisionCount"),
			[](const FHandle& H) { return FLib::SetBoneSubdivisionCount(H, 3); },
			[](const FHandle& H) { return FLib::GetBoneSubdivisionCount(H) == 3; },
			[](const FHandle& H) { return FLib::GetBoneSubdivisionCount(H) == 0; }, ERequest::Rebuild},
		{TEXT("GetbBoneSubdivisionCollisionOnly"), TEXT("SetbBoneSubdivisionCollisionOnly"),
			[](const FHandle& H) { return FLib::SetBoneSubdivisionCollisionOnly(H, false); },
			[](const FHandle& H) { return !FLib::GetBoneSubdivisionCollisionOnly(H); },
			[](const FHandle& H) { return !FLib::GetBoneSubdivisionCollisionOnly(H); }, ERequest::None},
		{TEXT("GetBoneConstraintSubdivisionCount"), TEXT("SetBoneConstraintSubdivisionCount"),
			[](const FHandle& H) { return FLib::SetBoneConstraintSubdivisionCount(H, 2); },
			[](const FHandle& H) { return FLib::GetBoneConstraintSubdivisionCount(H) == 2; },
			[](const FHandle& H) { return FLib::GetBoneConstraintSubdivisionCount(H) == 0; }, ERequest::Rebuild},
		{TEXT("GetBoneConstraintSubdivisionFeedbackScale"), TEXT("SetBoneConstraintSubdivisionFeedbackScale"),
			[](const FHandle& H) { return FLib::SetBoneConstraintSubdivisionFeedbackScale(H, 5.0f); },
			[](const FHandle& H) { return FLib::GetBoneConstraintSubdivisionFeedbackScale(H) == 5.0f; },
			[](const FHandle& H) { return FLib::GetBoneConstraintSubdivisionFeedbackScale(H) == 0.0f; },
			ERequest::None},
		{TEXT("GetTeleportDistanceThreshold"), TEXT("SetTeleportDistanceThreshold"),
			[](const FHandle& H) { return FLib::SetTeleportDistanceThreshold(H, 50.0f); },
			[](const FHandle& H) { return FLib::GetTeleportDistanceThreshold(H) == 50.0f; },
			[](const FHandle& H) { return FLib::GetTeleportDistanceThreshold(H) == 0.0f; }, ERequest::None},
		{TEXT("GetTeleportRotationThreshold"), TEXT("SetTeleportRotationThreshold"),
			[](const FHandle& H) { return FLib::SetTeleportRotationThreshold(H, -1.0f); },
			[](const FHandle& H) { return FLib::GetTeleportRotationThreshold(H) == -1.0f; },
			[](const FHandle& H) { return FLib::GetTeleportRotationThreshold(H) == 0.0f; }, ERequest::None},
		{TEXT("GetGravity"), TEXT("SetGravity"),
			[](const FHandle& H) { return FLib::SetGravity(H, FVector(0.0, 0.0, -980.0)); },
			[](const FHandle& H) { return FLib::GetGravity(H) == FVector(0.0, 0.0, -980.0); },
			[](const FHandle& H) { return FLib::GetGravity(H) == FVector::ZeroVector; }, ERequest::None},
		{TEXT("GetbEnableWind"), TEXT("SetbEnableWind"), [](const FHandle& H) { return FLib::SetEnableWind(H, true); },
			[](const FHandle& H) { return FLib::GetEnableWind(H); },
			[](const FHandle& H) { return !FLib::GetEnableWind(H); }, ERequest::None},
		{TEXT("GetWindScale"), TEXT("SetWindScale"), [](const FHandle& H) { return FLib::SetWindScale(H, 2.0f); },
			[](const FHandle& H) { return FLib::GetWindScale(H) == 2.0f; },
			[](const FHandle& H) { return FLib::GetWindScale(H) == 0.0f; }, ERequest::None},
		{TEXT("GetbAllowWorldCollision"), TEXT("SetbAllowWorldCollision"), [](const FHandle& H)
	{ return FLib::SetAllowWorldCollision(H, true); }, [](const FHandle& H) { return FLib::GetAllowWorldCollision(H); },
			[](const FHandle& H) { return !FLib::GetAllowWorldCollision(H); }, ERequest::None},
		{TEXT("GetbNeedWarmUp"), TEXT("SetbNeedWarmUp"), [](const FHandle& H) { return FLib::SetNeedWarmUp(H, true); },
			[](const FHandle& H) { return FLib::GetNeedWarmUp(H); },
			[](const FHandle& H) { return !FLib::GetNeedWarmUp(H); }, ERequest::None},
		{TEXT("GetLimitsDataAsset"), TEXT("SetLimitsDataAsset"),
			[&](const FHandle& H) { return FLib::SetLimitsDataAsset(H, Asset); },
			[&](const FHandle& H) { return FLib::GetLimitsDataAsset(H) == Asset; },
			[](const FHandle& H) { return FLib::GetLimitsDataAsset(H) == nullptr; }, ERequest::None},
		{TEXT("GetbSharedCollisionSource"), TEXT("SetbSharedCollisionSource"),
			[](const FHandle& H) { return FLib::SetSharedCollisionSource(H, true); },
			[](const FHandle& H) { return FLib::GetSharedCollisionSource(H); },
			[](const FHandle& H) { return !FLib::GetSharedCollisionSource(H); }, ERequest::SharedCollision},
		{TEXT("GetbUseSharedCollision"), TEXT("SetbUseSharedCollision"), [](const FHandle& H)
	{ return FLib::SetUseSharedCollision(H, true); }, [](const FHandle& H) { return FLib::GetUseSharedCollision(H); },
			[](const FHandle& H) { return !FLib::GetUseSharedCollision(H); }, ERequest::SharedCollision},
		{TEXT("GetSharedCollisionGroupTag"), TEXT("SetSharedCollisionGroupTag"),
			[&](const FHandle& H) { return FLib::SetSharedCollisionGroupTag(H, Group); },
			[&](const FHandle& H) { return FLib::GetSharedCollisionGroupTag(H) == Group; },
			[](const FHandle& H) { return !FLib::GetSharedCollisionGroupTag(H).IsValid(); }, ERequest::SharedCollision},
		{TEXT("GetRootBoneName"), TEXT("SetRootBoneName"),
			[](const FHandle& H) { return FLib::SetRootBoneName(H, TEXT("hair_02")); },
			[](const FHandle& H) { return FLib::GetRootBoneName(H) == FName(TEXT("hair_02")); },
			[](const FHandle& H) { return FLib::GetRootBoneName(H) == NAME_None; }, ERequest::None},
		{TEXT("GetExcludeBoneNames"), TEXT("SetExcludeBoneNames"),
			[&](const FHandle& H) { return FLib::SetExcludeBoneNames(H, Excludes); },
			[&](const FHandle& H) { return FLib::GetExcludeBoneNames(H) == Excludes; },
			[](const FHandle& H) { return FLib::GetExcludeBoneNames(H).IsEmpty(); }, ERequest::None},
	};

	for (const FCase& Case : Cases)
	{
		// A new instance per case, because the rebuild and shared collision requests stay pending
		// on the node and one setter's request would otherwise show up in the check of the next.
		UBounzelPhysicsLibraryTestAnimInstance* Instance =
			FTestAnimBlueprintClass::NewInstance<UBounzelPhysicsLibraryTestAnimInstance>();
		const FHandle Handle = MakeHandle(Instance, 0);
		// Captured per case, so the counts below cover only the calls made for this pair of
		// accessors.
		FBounzelLogCapture Log(LogAnimation.GetCategoryName());
		TestTrue(FString(Case.SetContext) + TEXT(" returns its handle"),
			Case.Set(Handle).GetAnimNodeBase() == &Instance->First);
		TestTrue(FString(Case.GetContext) + TEXT(" returns the value set"), Case.GetsSetValue(Handle));
		// No frame runs between the setter and this check, so a request is still pending and
		// visible on the node.
		TestEqual(FString(Case.SetContext) + TEXT(" asks for a rebuild"),
			FBounzelPhysicsTestAccessor::IsModifyBonesReinitRequested(Instance->First),
			Case.Request == ERequest::Rebuild);
		TestEqual(FString(Case.SetContext) + TEXT(" asks for shared collision again"),
			FBounzelPhysicsTestAccessor::IsSharedCollisionReinitRequested(Instance->First),
			Case.Request == ERequest::SharedCollision);
		// Has to come before the calls with the empty handle, which write their warnings into the
		// same capture.
		TestEqual(FString(Case.SetContext) + TEXT(" on a node warns of nothing"),
			Log.CountContaining(TEXT("called on")), 0);

		// A default-constructed handle refers to no node. The setter must still return it, so that
		// chained calls go on, and the getter must return a default instead of reading a node.
		const FHandle Empty;
		TestTrue(FString(Case.SetContext) + TEXT(" returns the empty handle"),
			Case.Set(Empty).GetAnimNodeBase() == nullptr);
		TestTrue(FString(Case.GetContext) + TEXT(" returns its default"), Case.GetsDefault(Empty));
		// By now the setter and the getter have each been called once with the empty handle, so
		// each name must appear in exactly one warning.
		TestEqual(FString(Case.SetContext) + TEXT(" warns once naming itself"),
			CountInvalidHandleWarnings(Log, Case.SetContext), 1);
		TestEqual(FString(Case.GetContext) + TEXT(" warns naming itself"),
			CountInvalidHandleWarnings(Log, Case.GetContext), 1);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLibraryClampTest,
	"BounzelPhysics.Library.SettersStoreClampedOrUnchangedValues", LibraryTestFlags)

bool FBounzelPhysicsLibraryClampTest::RunTest(const FString& Parameters)
{
	UBounzelPhysicsLibraryTestAnimInstance* Instance =
		FTestAnimBlueprintClass::NewInstance<UBounzelPhysicsLibraryTestAnimInstance>();
	const FBounzelPhysicsReference Handle = MakeHandle(Instance, 0);
	FAnimNode_BounzelPhysics& Node = Instance->First;

	// Pairs of the value passed and the value stored, with 0 and 10 as the limits: 12 becomes 10,
	// -3 becomes 0, and the limits themselves pass unchanged. The stored results run 10, 0, 10, 0,
	// 7, so each row must change what the one before it left on the shared node.
	const int32 Counts[][2] = {{12, 10}, {-3, 0}, {10, 10}, {0, 0}, {7, 7}};
	// Each row decays to a pointer to its first element, so Count[0] is the input and Count[1] the
	// expected value.
	for (const int32* Count : Counts)
	{
		UBounzelPhysicsLibrary::SetBoneSubdivisionCount(Handle, Count[0]);
		UBounzelPhysicsLibrary::SetBoneConstraintSubdivisionCount(Handle, Count[0]);
		TestEqual(FString::Printf(TEXT("subdivision count %d"), Count[0]), Node.BoneSubdivisionCount, Count[1]);
		TestEqual(FString::Printf(TEXT("constraint subdivision count %d"), Count[0]),
			Node.BoneConstraintSubdivisionCount, Count[1]);
	}
	// NaN has to end as 0. It compares unequal to everything, so it would fail the check below if
	// it were stored as it came.
	const float Lengths[][2] = {{-5.0f, 0.0f}, {NAN, 0.0f}, {0.0f, 0.0f}, {2.5f, 2.5f}};
	for (const float* Length : Lengths)
	{
		UBounzelPhysicsLibrary::SetDummyBoneLength(Handle, Length[0]);
		TestEqual(FString::Printf(TEXT("dummy bone length %f"), Length[0]), Node.DummyBoneLength, Length[1]);
	}

	// The root and the excluded bones are stored by name only and wait for the next rebuild of the chain.
	Node.RootBone = FBoneReference(TEXT("root"));
	// Gives the old root a resolved index, so that the check below can tell a setter that clears
	// the index from one that changes only the name and leaves the index pointing at the old bone.
	Node.RootBone.BoneIndex = 0;
	UBounzelPhysicsLibrary::SetRootBoneName(Handle, TEXT("hair_02"));
	TestTrue(TEXT("the new root is not resolved"),
		Node.RootBone.BoneName == FName(TEXT("hair_02")) && Node.RootBone.BoneIndex == INDEX_NONE);
	// Two different names, so that the check of the second entry proves the order. Each entry must
	// stay unresolved, with an index of INDEX_NONE.
	UBounzelPhysicsLibrary::SetExcludeBoneNames(Handle, {TEXT("hair_03"), TEXT("skirt_01")});
	TestTrue(TEXT("excluded bones in the order given"),
		Node.ExcludeBones.Num() == 2 && Node.ExcludeBones[1].BoneName == FName(TEXT("skirt_01"))
			&& Node.ExcludeBones[1].BoneIndex == INDEX_NONE);
	// Setting replaces the list instead of adding to it, so an empty list is the way to clear the
	// exclusions.
	UBounzelPhysicsLibrary::SetExcludeBoneNames(Handle, {});
	TestTrue(TEXT("an empty list empties the excluded bones"), Node.ExcludeBones.IsEmpty());

	// A reset drops the simulated chain for a new one, with a warm-up as the node asks.
	UBounzelPhysicsLibrary::ResetDynamics(Handle);
	// No frame runs after the reset, so the teleport type and the warm-up flag are still waiting
	// on the node for its next evaluation.
	TestTrue(TEXT("reset teleport"), FBounzelPhysicsTestAccessor::GetTeleportType(Node) == ETeleportType::ResetPhysics);
	TestTrue(TEXT("warm-up after the reset"), Node.bNeedWarmUp);
	// Opened only now, so that the count below covers the reset through the empty handle alone.
	FBounzelLogCapture Log(LogAnimation.GetCategoryName());
	TestTrue(TEXT("reset of no node returns its handle"),
		UBounzelPhysicsLibrary::ResetDynamics(FBounzelPhysicsReference()).GetAnimNodeBase() == nullptr);
	TestEqual(TEXT("reset of no node warns"), CountInvalidHandleWarnings(Log, TEXT("ResetDynamics")), 1);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLibraryDiscoveryNothingTest,
	"BounzelPhysics.Library.DiscoveryWithoutNodesFindsNothing", LibraryTestFlags)

bool FBounzelPhysicsLibraryDiscoveryNothingTest::RunTest(const FString& Parameters)
{
	const FGameplayTagContainer NoFilter;
	TArray<FBounzelPhysicsReference> Found;
	// One entry is there beforehand, so that the final count of 1 shows both that nothing was
	// appended and that the unsuccessful calls did not clear the caller's array.
	Found.AddDefaulted();

	// Neither a component without anim instances nor an instance whose class holds no graph nodes is an error.
	TestFalse(TEXT("component without anim instances"),
		UBounzelPhysicsLibrary::CollectBounzelPhysicsNodes(Found, NewObject<USkeletalMeshComponent>(), NoFilter,
			false));
	TestFalse(TEXT("anim instance without graph nodes"),
		UBounzelPhysicsLibrary::CollectBounzelPhysicsNodes(Found, NewObject<UAnimInstance>(), NoFilter, false));

	// No component or no instance at all is a caller's mistake, reported and refused.
	AddExpectedError(TEXT("Ensure condition"), EAutomationExpectedErrorFlags::Contains, 2);
	// The cast picks the component overload, since a bare nullptr would fit both. The two expected
	// errors cover this call and the one for the anim instance below.
	TestFalse(TEXT("no component"),
		UBounzelPhysicsLibrary::CollectBounzelPhysicsNodes(Found, static_cast<USkeletalMeshComponent*>(nullptr),
			NoFilter, false));
	TestFalse(TEXT("no anim instance"),
		UBounzelPhysicsLibrary::CollectBounzelPhysicsNodes(Found, static_cast<UAnimInstance*>(nullptr), NoFilter,
			false));
	// Covers all four calls above: finding nothing and being refused leave the array alike.
	TestEqual(TEXT("nothing appended"), Found.Num(), 1);
	return true;
}

#endif
