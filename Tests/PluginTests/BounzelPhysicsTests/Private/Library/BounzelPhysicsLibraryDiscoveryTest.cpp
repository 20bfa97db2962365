// Finding the BounzelPhysics nodes of a skeletal mesh component across its main, linked and post-process instances.
#include "BounzelPhysicsLibrary.h"
#include "Testing/StandInSkeletalMeshComponent.h"
#include "Library/BounzelPhysicsLibraryTestTypes.h"
#include "Components/SkeletalMeshComponent.h"
#include "Misc/AutomationTest.h"
#include "UObject/UObjectGlobals.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	// Main instance: First tagged A.B, Second tagged C. Linked instance: one untagged node. Post-process: one tagged A.
	struct FBounzelLibraryDiscoveryFixture
	{
		FBounzelLibraryDiscoveryFixture()
		{
			Component = Mesh.Component;
			Main = Mesh.Instance;
			Linked = FTestAnimBlueprintClass::NewInstance<UBounzelPhysicsLibraryTestSingleAnimInstance>(Component);
			PostProcess = FTestAnimBlueprintClass::NewInstance<UBounzelPhysicsLibraryTestSingleAnimInstance>(Component);
			// A null entry ahead of the real linked instance: collecting has to step over it and
			// still reach the node behind it.
			FStandInSkeletalMeshComponent::AddLinkedAnimInstance(*Component, nullptr);
			FStandInSkeletalMeshComponent::AddLinkedAnimInstance(*Component, Linked);
			FStandInSkeletalMeshComponent::SetPostProcessInstance(*Component, PostProcess);
			// Tags are set on three of the four nodes. The linked node keeps an empty tag, so it
			// turns up only when there is no filter.
			Main->First.BounzelPhysicsTag = Tag(TEXT("BounzelLibraryTest.A.B"));
			Main->Second.BounzelPhysicsTag = Tag(TEXT("BounzelLibraryTest.C"));
			PostProcess->Node.BounzelPhysicsTag = Tag(TEXT("BounzelLibraryTest.A"));
		}

		static FGameplayTag Tag(const TCHAR* Name) { return FGameplayTag::RequestGameplayTag(Name); }

		// Reduces handles to node addresses, so that a result can be compared with an expected
		// list in one step, order included.
		static TArray<const FAnimNode_Base*> Nodes(const TArray<FBounzelPhysicsReference>& Handles)
		{
			TArray<const FAnimNode_Base*> Result;
			for (const FBounzelPhysicsReference& Handle : Handles)
			{
				Result.Add(Handle.GetAnimNodeBase());
			}
			return Result;
		}

		// Supplies the component and the main instance. The constructor takes both pointers from
		// it and then hangs the other instances on the component.
		FBounzelLibraryTestComponent Mesh;
		USkeletalMeshComponent* Component = nullptr;
		UBounzelPhysicsLibraryTestAnimInstance* Main = nullptr;
		UBounzelPhysicsLibraryTestSingleAnimInstance* Linked = nullptr;
		UBounzelPhysicsLibraryTestSingleAnimInstance* PostProcess = nullptr;
	};
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsLibraryDiscoveryTest,
	"BounzelPhysics.Library.DiscoveryWalksMainLinkedAndPostProcessInstancesByTag",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FBounzelPhysicsLibraryDiscoveryTest::RunTest(const FString& Parameters)
{
	FBounzelLibraryDiscoveryFixture Fixture;
	const FAnimNode_Base* First = &Fixture.Main->First;
	const FAnimNode_Base* Second = &Fixture.Main->Second;
	const FAnimNode_Base* LinkedNode = &Fixture.Linked->Node;
	const FAnimNode_Base* PostProcessNode = &Fixture.PostProcess->Node;
	const FGameplayTag A = FBounzelLibraryDiscoveryFixture::Tag(TEXT("BounzelLibraryTest.A"));
	const FGameplayTag AB = FBounzelLibraryDiscoveryFixture::Tag(TEXT("BounzelLibraryTest.A.B"));
	const FGameplayTag C = FBounzelLibraryDiscoveryFixture::Tag(TEXT("BounzelLibraryTest.C"));
	const FGameplayTag D = FBounzelLibraryDiscoveryFixture::Tag(TEXT("BounzelLibraryTest.D"));

	struct FCase
	{
		const TCHAR* What;
		TArray<FGameplayTag> Filter;
		// When false, a node tag matches a filter tag that is its parent, so A.B passes filter A.
		// When true, only the same tag passes.
		bool bExact;
		// In the order the nodes must be found; the comparison below fails on a different order as
		// well as on a different set.
		TArray<const FAnimNode_Base*> Expected;
	};
	// Filter A admits First (A.B) and the post-process node (A), but with exact matching only the
	// latter. The filter {C, A.B} still gives First before Second: the order comes from the walk
	// over the instances, not from the filter.
	const FCase Cases[] = {
		{TEXT("no filter: every node, main then linked then post-process"), {}, false,
			{First, Second, LinkedNode, PostProcessNode}},
		{TEXT("A lets its child tag through"), {A}, false, {First, PostProcessNode}},
		{TEXT("A exactly"), {A}, true, {PostProcessNode}},
		{TEXT("C or A.B exactly"), {C, AB}, true, {First, Second}},
		{TEXT("a tag no node has"), {D}, false, {}},
	};
	for (const FCase& Case : Cases)
	{
		TArray<FBounzelPhysicsReference> Found;
		const bool bFound = UBounzelPhysicsLibrary::CollectBounzelPhysicsNodes(Found, Fixture.Component,
			FGameplayTagContainer::CreateFromArray(Case.Filter), Case.bExact);
		TestTrue(FString(Case.What) + TEXT(": nodes"), FBounzelLibraryDiscoveryFixture::Nodes(Found) == Case.Expected);
		// The return value tells whether the call found a node, so the tag that no node carries
		// must give false.
		TestEqual(FString(Case.What) + TEXT(": result"), bFound, !Case.Expected.IsEmpty());
	}

	// Collecting appends: a second call adds every handle again and reports it.
	TArray<FBounzelPhysicsReference> Twice;
	UBounzelPhysicsLibrary::CollectBounzelPhysicsNodes(Twice, Fixture.Component, FGameplayTagContainer(), false);
	// Returns true although all four nodes are already in the array: the result counts what this
	// call appended and does not look for duplicates.
	TestTrue(TEXT("second collection reports what it appended"),
		UBounzelPhysicsLibrary::CollectBounzelPhysicsNodes(Twice, Fixture.Component, FGameplayTagContainer(), false));
	// Four nodes from each of the two calls.
	TestEqual(TEXT("second collection appends"), Twice.Num(), 8);

	// One anim instance alone: only its own graph, in graph order, skipping the node of another kind.
	TArray<FBounzelPhysicsReference> MainOnly;
	// The overload for one instance does not go on to the linked or post-process instances of the
	// component, so their nodes must be absent.
	UBounzelPhysicsLibrary::CollectBounzelPhysicsNodes(MainOnly, Fixture.Main, FGameplayTagContainer(), false);
	TestTrue(TEXT("main instance alone"),
		FBounzelLibraryDiscoveryFixture::Nodes(MainOnly) == TArray<const FAnimNode_Base*>{First, Second});
	return true;
}

#endif
