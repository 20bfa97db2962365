#include "BounzelPhysicsLimitsDataAsset.h"
#include "EditMode/BounzelPhysicsEdEditModeFixture.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Misc/AutomationTest.h"
#include "UObject/UnrealType.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysicsEd::EditModeTest
{
	namespace
	{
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
		Scene.Mode->AddReferencedObjects(Collector);
		TestTrue(TEXT("the material is kept alive"), Collector.Objects.Contains(Material));
	}

	// An edit in the asset's own editor refreshes the mirrors from the preview.
	Scene.RuntimeNode.BoxLimitsData.Add(MakeBox(NAME_None, FVector::ZeroVector, FVector(1.0)));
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
	Scene.RuntimeNode.SphericalLimits.Reset();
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

#endif
