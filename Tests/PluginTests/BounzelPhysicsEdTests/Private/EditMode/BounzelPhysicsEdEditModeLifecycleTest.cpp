/*
 * Follows the edit mode from entering a node to leaving it and checks what it listens to, what it
 * mirrors and which selection it keeps. While active, the mode is bound to the graph node's
 * property event and to the limits asset's edit event, and it copies the preview node's data
 * arrays into the graph node. The tests raise those events by hand, end the mode in several ways,
 * or enter it again with a rebuilt preview node. A selection survives only while both nodes still
 * hold the limit with the picked Guid.
 */
#include "BounzelPhysicsLimitsDataAsset.h"
#include "EdMode.h"
#include "EditMode/BounzelPhysicsEdEditModeFixture.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Misc/AutomationTest.h"
#include "SceneManagement.h"
#include "UObject/UnrealType.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysicsEd::EditModeTest
{
	namespace
	{
		// Notes the objects reported to it and changes none of the references, so a test can ask
		// what the garbage collector would be told.
		struct FRecordingCollector : public FReferenceCollector
		{
			virtual void HandleObjectReference(UObject*& InObject, const UObject*, const FProperty*) override
			{
				Objects.Add(InObject);
			}
			TArray<UObject*> Objects;
		};

		// The details panel's edit of a field of the graph node's record, announced before the preview takes it.
		void EditNodeProperty(UAnimGraphNode_BounzelPhysics& GraphNode, const TCHAR* PropertyName)
		{
			// The event names two properties: the changed field inside the runtime struct, and
			// below it the graph node's Node member that contains the field. A handler can thus
			// tell an edit within Node from one of the graph node itself.
			FPropertyChangedEvent Event(FindFProperty<FProperty>(FAnimNode_BounzelPhysics::StaticStruct(),
											PropertyName),
				EPropertyChangeType::ValueSet);
			Event.SetActiveMemberProperty(FindFProperty<FProperty>(GraphNode.GetClass(), TEXT("Node")));
			GraphNode.PostEditChangeProperty(Event);
		}
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdEditModeLifecycleTest, "BounzelPhysicsEd.EditMode.EnterFollowAndExit",
	BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdEditModeLifecycleTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::EditModeTest;
	FEditModeFixture Scene;
	// The asset goes on the graph node before Start, so that the preview has the box and the mode
	// has an asset to listen to when it enters.
	UBounzelPhysicsLimitsDataAsset* const FirstAsset =
		Scene.UseLimitsAsset({MakeBox(NAME_None, FVector::ZeroVector, FVector(5.0))});
	Scene.GraphNode->Node.SphericalLimits.Add(MakeSphere(NAME_None, FVector::ZeroVector, 5.f));
	if (!TestTrue(TEXT("mode entered"), Scene.Start()))
	{
		return true;
	}

	// Entering mirrors the preview's data arrays into the graph node and listens to both.
	TestEqual(TEXT("mirrored asset boxes"), Scene.GraphNode->Node.BoxLimitsData.Num(), 1);
	TestTrue(TEXT("graph node watched"), Scene.GraphNode->OnNodePropertyChanged().IsBound());
	TestTrue(TEXT("asset watched"), FirstAsset->OnLimitsEdited.IsBound());
	UMaterialInstanceDynamic* const Material =
		FBounzelPhysicsEditModeTestAccessor::GetPhysicsAssetLimitMaterial(*Scene.Mode);
	if (TestNotNull(TEXT("translucent material"), Material))
	{
		TestEqual(TEXT("opacity"), Material->K2_GetScalarParameterValue(TEXT("Opacity")), 0.2f);
		FRecordingCollector Collector;
		// The mode's material is a plain pointer to the collector's eyes, so it must be reported
		// here or garbage collection could destroy it while the mode still draws with it.
		Scene.Mode->AddReferencedObjects(Collector);
		TestTrue(TEXT("the material is kept alive"), Collector.Objects.Contains(Material));
	}

	// An edit in the asset's own editor refreshes the mirrors from the preview.
	Scene.RuntimeNode.BoxLimitsData.Add(MakeBox(NAME_None, FVector::ZeroVector, FVector(1.0)));
	// The box was added to the preview node alone, while the asset still has one. A mirror count
	// of 2 therefore shows that the handler copies from the preview and not from the asset.
	FEditPropertyChain Chain;
	const FPropertyChangedEvent Edit(FindFProperty<FProperty>(FirstAsset->GetClass(), TEXT("BoxLimits")));
	FirstAsset->OnLimitsEdited.Broadcast(FPropertyChangedChainEvent(Chain, Edit));
	TestEqual(TEXT("mirrors follow the asset"), Scene.GraphNode->Node.BoxLimitsData.Num(), 2);

	// Another asset in the details panel: the mode listens to it at once, before the preview takes it.
	UBounzelPhysicsLimitsDataAsset* const SecondAsset = Scene.UseLimitsAsset({});
	EditNodeProperty(*Scene.GraphNode, TEXT("LimitsDataAsset"));
	TestFalse(TEXT("old asset left"), FirstAsset->OnLimitsEdited.IsBound());
	TestTrue(TEXT("new asset watched"), SecondAsset->OnLimitsEdited.IsBound());

	// An edit that leaves the picked limit out of range drops it.
	Scene.Pick(ECollisionLimitType::Spherical, 0, ECollisionSourceType::AnimNode);
	// Emptied in the preview alone: the graph node still has its sphere, so the range has to be
	// checked against the preview.
	Scene.RuntimeNode.SphericalLimits.Reset();
	// The field is not one of the limit arrays, so the selection has to be checked again on an
	// edit elsewhere in the node too.
	EditNodeProperty(*Scene.GraphNode, TEXT("WindScale"));
	TestEqual(TEXT("index dropped"), FBounzelPhysicsEditModeTestAccessor::GetSelectedIndex(*Scene.Mode), -1);
	TestTrue(TEXT("type dropped"),
		FBounzelPhysicsEditModeTestAccessor::GetSelectedType(*Scene.Mode) == ECollisionLimitType::None);
	TestEqual(TEXT("widget mode none"), int32(FBounzelPhysicsEditModeTestAccessor::GetCurrentWidgetMode(*Scene.Mode)),
		int32(UE::Widget::WM_None));

	// Leaving the node leaves nothing bound.
	Scene.Driver->DeselectNode();
	TestFalse(TEXT("graph node let go"), Scene.GraphNode->OnNodePropertyChanged().IsBound());
	TestFalse(TEXT("asset let go"), SecondAsset->OnLimitsEdited.IsBound());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdEditModeEndedTest, "BounzelPhysicsEd.EditMode.BindingsEndWithTheMode",
	BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdEditModeEndedTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::EditModeTest;
	// One way to end the mode. End runs on a started fixture, and Scene.Mode must not be used
	// after it, since the mode object is expected to be gone.
	struct FEndCase
	{
		const TCHAR* Name;
		TFunction<void(FEditModeFixture&)> End;
	};
	// The editor's mode tools end a mode without telling it to leave its node.
	const FEndCase Cases[] = {
		{TEXT("all modes deactivated"),
			[](FEditModeFixture& Scene) { Scene.Driver->GetModeTools().DeactivateAllModes(); }},
		{TEXT("the mode toggled off"), [](FEditModeFixture& Scene)
	{ Scene.Driver->GetModeTools().ActivateMode(Scene.GraphNode->GetEditorMode(), true); }},
	};
	for (const FEndCase& Case : Cases)
	{
		const FString What(Case.Name);
		FEditModeFixture Scene;
		UBounzelPhysicsLimitsDataAsset* const Asset =
			Scene.UseLimitsAsset({MakeBox(NAME_None, FVector::ZeroVector, FVector(5.0))});
		if (!TestTrue(What + TEXT(": mode entered"), Scene.Start()))
		{
			continue;
		}
		// A weak pointer doesn't keep the mode alive, so it turns invalid exactly when the last
		// owner lets go.
		const TWeakPtr<FEdMode> Mode = Scene.Mode->AsShared();
		Case.End(Scene);
		// If the mode lives on, its bindings may rightly still be there, so the remaining checks
		// would say nothing.
		if (!TestFalse(What + TEXT(": the mode is gone"), Mode.IsValid()))
		{
			continue;
		}
		const bool bNodeBound = Scene.GraphNode->OnNodePropertyChanged().IsBound();
		const bool bAssetBound = Asset->OnLimitsEdited.IsBound();
		TestFalse(What + TEXT(": the graph node calls no ended mode"), bNodeBound);
		TestFalse(What + TEXT(": the asset calls no ended mode"), bAssetBound);
		// With a binding left, the broadcasts below could call into a destroyed mode, so the case
		// stops at the failed checks.
		if (bNodeBound || bAssetBound)
		{
			continue;
		}
		// The next edits of the node and of the asset reach nothing.
		Scene.RuntimeNode.BoxLimitsData.Reset();
		EditNodeProperty(*Scene.GraphNode, TEXT("LimitsDataAsset"));
		FEditPropertyChain Chain;
		const FPropertyChangedEvent Edit(FindFProperty<FProperty>(Asset->GetClass(), TEXT("BoxLimits")));
		Asset->OnLimitsEdited.Broadcast(FPropertyChangedChainEvent(Chain, Edit));
		TestEqual(What + TEXT(": the graph node's mirror left as it was"), Scene.GraphNode->Node.BoxLimitsData.Num(),
			1);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdEditModeReenterTest,
	"BounzelPhysicsEd.EditMode.ReenteredModeKeepsOnlyASelectionOfBothNodes", BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdEditModeReenterTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::EditModeTest;
	// One change between leaving and entering again, and whether the selection of the second
	// sphere has to survive it.
	struct FReenterCase
	{
		const TCHAR* Name;
		// Changes the rebuilt preview's node (a copy of the old one) or the graph node; false: no preview node.
		TFunction<bool(FAnimNode_BounzelPhysics& Rebuilt, UAnimGraphNode_BounzelPhysics& GraphNode)> Change;
		bool bKept;
	};
	const FReenterCase Cases[] = {
		{TEXT("the same limits"), [](FAnimNode_BounzelPhysics&, UAnimGraphNode_BounzelPhysics&) { return true; }, true},
		{TEXT("the picked limit moved in the preview"),
			[](FAnimNode_BounzelPhysics& Rebuilt, UAnimGraphNode_BounzelPhysics&)
	{
		// The picked sphere moves to index 0 of the preview but keeps index 1 in the graph node,
		// so the two nodes can't share one index.
		Rebuilt.SphericalLimits.Swap(0, 1);
		return true;
	}, true},
		{TEXT("the picked limit gone from the preview"),
			[](FAnimNode_BounzelPhysics& Rebuilt, UAnimGraphNode_BounzelPhysics&)
	{
		Rebuilt.SphericalLimits.RemoveAt(1);
		return true;
	}, false},
		{TEXT("another limit in its place in the preview"),
			[](FAnimNode_BounzelPhysics& Rebuilt, UAnimGraphNode_BounzelPhysics&)
	{
		// Index 1 is still in range here, so a check of the range alone would keep the selection
		// on the wrong sphere.
		Rebuilt.SphericalLimits[1] = MakeSphere(NAME_None, FVector(9.0, 0.0, 0.0), 5.f);
		return true;
	}, false},
		{TEXT("the picked limit gone from the graph node"),
			[](FAnimNode_BounzelPhysics&, UAnimGraphNode_BounzelPhysics& GraphNode)
	{
		// The preview still has the picked sphere; the selection has to go because an edit could
		// no longer reach both nodes.
		GraphNode.Node.SphericalLimits.RemoveAt(1);
		return true;
	}, false},
		{TEXT("no node in the rebuilt preview"),
			[](FAnimNode_BounzelPhysics&, UAnimGraphNode_BounzelPhysics&) { return false; }, false},
	};
	for (const FReenterCase& Case : Cases)
	{
		const FString What(Case.Name);
		FEditModeFixture Scene;
		Scene.GraphNode->Node.SphericalLimits = {MakeSphere(NAME_None, FVector(1.0, 0.0, 0.0), 5.f),
			MakeSphere(NAME_None, FVector(2.0, 0.0, 0.0), 5.f)};
		if (!TestTrue(What + TEXT(": mode entered"), Scene.Start()))
		{
			continue;
		}
		// Taken before the change, so the sphere can be found again wherever it ends up in either
		// node.
		const FGuid Picked = Scene.RuntimeNode.SphericalLimits[1].Guid;
		Scene.Pick(ECollisionLimitType::Spherical, 1, ECollisionSourceType::AnimNode);

		// Copying the node copies the Guids with it, which is how a rebuilt preview can be matched
		// to the old selection.
		FAnimNode_BounzelPhysics Rebuilt = Scene.RuntimeNode;
		const bool bHasPreviewNode = Case.Change(Rebuilt, *Scene.GraphNode);
		// Scene.Mode is used on after this, so the mode object has to survive the reentry. From
		// here on it edits Rebuilt, and Scene.RuntimeNode no longer matters.
		Scene.Driver->ReenterNode(Scene.GraphNode, bHasPreviewNode ? &Rebuilt : nullptr);
		// The index is expected to stay 1 even after the swap, where the preview has the sphere at
		// 0. The edits below have to find it there by its Guid.
		TestEqual(What + TEXT(": selection"), Scene.Mode->HasValidSelection(), Case.bKept);
		TestEqual(What + TEXT(": picked index"), FBounzelPhysicsEditModeTestAccessor::GetSelectedIndex(*Scene.Mode),
			Case.bKept ? 1 : -1);

		// A drag moves the picked limit in both nodes, or nothing at all.
		const TArray<FSphericalLimit> GraphBefore = Scene.GraphNode->Node.SphericalLimits;
		Scene.Driver->GetModeTools().SetWidgetMode(UE::Widget::WM_Translate);
		Scene.Driver->Drag(FVector(0.0, 0.0, 3.0), FRotator::ZeroRotator, FVector::ZeroVector);
		for (int32 Index = 0; Index < GraphBefore.Num(); ++Index)
		{
			const FSphericalLimit& Graph = Scene.GraphNode->Node.SphericalLimits[Index];
			// With a kept selection the picked sphere goes from (2, 0, 0) to (2, 0, 3) and the
			// other stays put. Without one, no sphere may move. The limits have no driving bone,
			// so the drag adds to the offset as it is.
			const bool bMoved = Case.bKept && Graph.Guid == Picked;
			TestEqual(FString::Printf(TEXT("%s: graph sphere %d"), *What, Index), Graph.OffsetLocation,
				GraphBefore[Index].OffsetLocation + FVector(0.0, 0.0, bMoved ? 3.0 : 0.0));
		}
		// Searched by Guid because the swap case leaves the picked sphere at another index in the
		// preview.
		const FSphericalLimit* const Preview = Rebuilt.SphericalLimits.FindByPredicate(
			[&Picked](const FSphericalLimit& Limit) { return Limit.Guid == Picked; });
		if (Case.bKept && TestNotNull(What + TEXT(": picked limit in the preview"), Preview))
		{
			TestEqual(What + TEXT(": preview moved"), Preview->OffsetLocation, FVector(2.0, 0.0, 3.0));
		}

		// Without a preview node the mode answers keys and draws without touching anything.
		FPrimitiveDrawInterface PDI;
		Scene.Driver->Render(nullptr, &PDI);
		// These keys come after the comparisons, because in the kept cases Delete has a limit to
		// act on.
		Scene.Driver->PressKey(EKeys::Delete);
		Scene.Driver->PressKey(EKeys::SpaceBar);
		// Rebuilt was declared after Scene and is destroyed before it, so the mode has to leave
		// the node while Rebuilt still exists.
		Scene.Driver->DeselectNode();
	}
	return true;
}

#endif
