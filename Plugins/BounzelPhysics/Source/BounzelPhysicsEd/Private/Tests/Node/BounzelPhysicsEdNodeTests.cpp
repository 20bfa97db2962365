/*
 * Exercises the graph node directly on transient objects, without a Blueprint or a compile. The
 * tests cover titles, GUID repair on edit and load, emptying of the template chain, and the copy
 * to a preview node. The last test drives the copy from a table of field changes and then walks
 * the node's reflected properties, so a newly added property fails until someone decides whether
 * the preview receives it. Each test builds its own nodes, and the title and field tables use a
 * fresh one per entry.
 */
#include "AnimGraphNode_BounzelPhysics.h"
#include "BounzelPhysicsBoneConstraintsDataAsset.h"
#include "BounzelPhysicsLimitsDataAsset.h"
#include "ExternalForces/BounzelPhysics_ExternalForce_Basic.h"
#include "GameplayTagsManager.h"
#include "Misc/AutomationTest.h"
#include "PhysicsEngine/PhysicsAsset.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysicsEd::NodeTest
{
	// The tests appear only in an editor context, which the graph node class needs.
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// Creates a node outside any graph. No reference is kept to it here, so it is meant for use
	// within one test run and not for storing.
	UAnimGraphNode_BounzelPhysics* MakeGraphNode()
	{
		return NewObject<UAnimGraphNode_BounzelPhysics>(GetTransientPackage());
	}

	// Builds a limit with default settings except for the GUID, so the GUID tests can state just
	// the value they depend on. A default FGuid() passed in gives the zero GUID that the repair
	// treats as missing.
	template <typename LimitType>
	LimitType MakeLimit(const FGuid& Guid)
	{
		LimitType Limit;
		Limit.Guid = Guid;
		return Limit;
	}
}

// Checks the exact title text for each title type, including the line breaks, the two spaces after
// "Tag:" and the space that ends the tagged form.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdNodeTitleTest, "BounzelPhysicsEd.Node.Title",
	BounzelPhysicsEd::NodeTest::Flags)

bool FBounzelPhysicsEdNodeTitleTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::NodeTest;
	// The tag has to be registered before the table is run, because the cases look it up again by
	// name.
	const FName HairTag = UGameplayTagsManager::Get().AddNativeGameplayTag(TEXT("Bounzel.Hair")).GetTagName();
	// One row of the table: the node's root bone and tag, the title type asked for, and the whole
	// text expected back. Name labels the row in a failure message.
	struct FCase
	{
		const TCHAR* Name;
		FName RootBone;
		FName Tag;
		ENodeTitleType::Type TitleType;
		const TCHAR* Expected;
	};
	// The short title types are tried with a tag and without one, to show that neither the root
	// bone nor the tag leaks into them. EditableTitle stands beside FullTitle because it takes the
	// same long path.
	const FCase Cases[] = {
		{TEXT("full title without a tag"), TEXT("Hips"), NAME_None, ENodeTitleType::FullTitle,
			TEXT("Bounzel Physics\nRoot: Hips")},
		{TEXT("full title with a tag"), TEXT("Hips"), HairTag, ENodeTitleType::FullTitle,
			TEXT("Bounzel Physics\nRoot: Hips\nTag:  Bounzel.Hair ")},
		{TEXT("editable title with a tag"), TEXT("Hips"), HairTag, ENodeTitleType::EditableTitle,
			TEXT("Bounzel Physics\nRoot: Hips\nTag:  Bounzel.Hair ")},
		{TEXT("list view"), TEXT("Hips"), HairTag, ENodeTitleType::ListView, TEXT("Bounzel Physics")},
		{TEXT("menu title"), TEXT("Hips"), NAME_None, ENodeTitleType::MenuTitle, TEXT("Bounzel Physics")},
		{TEXT("no root bone"), NAME_None, NAME_None, ENodeTitleType::FullTitle, TEXT("Bounzel Physics\nRoot: None")},
	};
	for (const FCase& Case : Cases)
	{
		// A new node for each row keeps a title cached by one row from helping the next one pass.
		UAnimGraphNode_BounzelPhysics* GraphNode = MakeGraphNode();
		GraphNode->Node.RootBone.BoneName = Case.RootBone;
		// False means a tag that is not found gives an empty tag instead of an error, which is
		// what the rows with NAME_None rely on.
		GraphNode->Node.BounzelPhysicsTag = UGameplayTagsManager::Get().RequestGameplayTag(Case.Tag, false);
		TestEqual(Case.Name, GraphNode->GetNodeTitle(Case.TitleType).ToString(), FString(Case.Expected));
	}

	// The title is built anew on every call, so a renamed root bone shows at once.
	UAnimGraphNode_BounzelPhysics* GraphNode = MakeGraphNode();
	GraphNode->Node.RootBone.BoneName = TEXT("Hips");
	// The result is dropped on purpose: this call fills the title cache with "Root: Hips", so the
	// next check would fail if the cached text were returned after the rename.
	GraphNode->GetNodeTitle(ENodeTitleType::FullTitle);
	GraphNode->Node.RootBone.BoneName = TEXT("TailBase");
	TestEqual(TEXT("renamed root"), GraphNode->GetNodeTitle(ENodeTitleType::FullTitle).ToString(),
		FString(TEXT("Bounzel Physics\nRoot: TailBase")));
	// Spells the mode name out instead of calling GetEditModeId, so a change to that shared
	// function is noticed here.
	TestEqual(TEXT("edit mode"), GraphNode->GetEditorMode(),
		FEditorModeID(TEXT("AnimGraph.SkeletalControl.BounzelPhysics")));
	return true;
}

// Checks which limits keep their GUID and which get a new one, first after an edit and then after
// a load.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdNodeLimitGuidsTest, "BounzelPhysicsEd.Node.LimitGuids",
	BounzelPhysicsEd::NodeTest::Flags)

bool FBounzelPhysicsEdNodeLimitGuidsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::NodeTest;
	// Shared is given to several limits to force collisions, while PlaneGuid is used once and has
	// to survive.
	const FGuid Shared = FGuid::NewGuid();
	const FGuid PlaneGuid = FGuid::NewGuid();

	UAnimGraphNode_BounzelPhysics* GraphNode = MakeGraphNode();
	// In the order of the repair, the first sphere claims Shared, the second sphere and the
	// capsule are renewed, the box has a zero GUID and is renewed too, and the plane is unique and
	// stays as it is.
	GraphNode->Node.SphericalLimits = {MakeLimit<FSphericalLimit>(Shared), MakeLimit<FSphericalLimit>(Shared)};
	GraphNode->Node.CapsuleLimits = {MakeLimit<FCapsuleLimit>(Shared)};
	GraphNode->Node.BoxLimits = {MakeLimit<FBoxLimit>(FGuid())};
	GraphNode->Node.PlanarLimits = {MakeLimit<FPlanarLimit>(PlaneGuid)};
	// Repeats Shared in an array that the repair does not visit, so a repair widened to the data
	// arrays could be caught by the check below.
	GraphNode->Node.SphericalLimitsData = {MakeLimit<FSphericalLimit>(Shared)};

	// A duplicate made in the details panel arrives through the edit notification.
	FPropertyChangedEvent Event(nullptr);
	// The event names no property. The repair does not depend on which property changed, so this
	// is enough to run it.
	GraphNode->PostEditChangeProperty(Event);

	const FAnimNode_BounzelPhysics& Node = GraphNode->Node;
	TestEqual(TEXT("the first sphere keeps its GUID"), Node.SphericalLimits[0].Guid, Shared);
	TestNotEqual(TEXT("the duplicated sphere gets a new GUID"), Node.SphericalLimits[1].Guid, Shared);
	TestNotEqual(TEXT("a capsule repeating a sphere's GUID gets a new one"), Node.CapsuleLimits[0].Guid, Shared);
	// Both limits started from Shared, so being different from Shared is not enough; they must
	// also differ from each other.
	TestNotEqual(TEXT("the new GUIDs differ"), Node.SphericalLimits[1].Guid, Node.CapsuleLimits[0].Guid);
	TestTrue(TEXT("a zero GUID gets a valid one"), Node.BoxLimits[0].Guid.IsValid());
	TestEqual(TEXT("a unique GUID is kept"), Node.PlanarLimits[0].Guid, PlaneGuid);
	TestEqual(TEXT("the data-asset mirrors are not touched"), Node.SphericalLimitsData[0].Guid, Shared);

	// Limits saved before they carried GUIDs are repaired on load.
	UAnimGraphNode_BounzelPhysics* Loaded = MakeGraphNode();
	Loaded->Node.CapsuleLimits = {MakeLimit<FCapsuleLimit>(FGuid())};
	// Calls the load hook directly on a new object, so no saved asset is needed.
	Loaded->PostLoad();
	TestTrue(TEXT("zero GUID repaired on load"), Loaded->Node.CapsuleLimits[0].Guid.IsValid());
	return true;
}

// Checks that an edit leaves no bones in the template's chain.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdNodeEditTest, "BounzelPhysicsEd.Node.EditEmptiesTemplateChain",
	BounzelPhysicsEd::NodeTest::Flags)

bool FBounzelPhysicsEdNodeEditTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::NodeTest;
	UAnimGraphNode_BounzelPhysics* GraphNode = MakeGraphNode();
	// Three default bones stand in for a chain built earlier. Without them the chain would be
	// empty from the start and the check would prove nothing.
	GraphNode->Node.ModifyBones.SetNum(3);
	FPropertyChangedEvent Event(nullptr);
	GraphNode->PostEditChangeProperty(Event);
	TestEqual(TEXT("template chain"), GraphNode->Node.ModifyBones.Num(), 0);
	return true;
}

// Follows one preview node through two copies: the first with changed settings but equal
// shared-collision fields, the second with one shared-collision field changed.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdNodePreviewCopyTest, "BounzelPhysicsEd.Node.CopyToPreview",
	BounzelPhysicsEd::NodeTest::Flags)

bool FBounzelPhysicsEdNodePreviewCopyTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::NodeTest;
	UAnimGraphNode_BounzelPhysics* GraphNode = MakeGraphNode();
	FAnimNode_BounzelPhysics& Node = GraphNode->Node;
	// Values are spread over a name, numbers, arrays and an enum to sample different kinds of
	// assignment. The test of all the fields comes further down.
	Node.RootBone.BoneName = TEXT("hair_01");
	Node.TargetFramerate = 120;
	Node.WindScale = 3.0f;
	Node.BoneConstraints.SetNum(2);
	Node.SphericalLimits.SetNum(1);
	Node.SimulationSpace = EBounzelPhysicsSimulationSpace::WorldSpace;
	// This field and WarmUpFrames are changed although the copy leaves them out, so that the
	// checks below can show the preview did not receive them.
	Node.TeleportDistanceThreshold = 5.0f;
	Node.WarmUpFrames = 7;
	// The force is wrapped in an FInstancedStruct, which owns its value. That ownership is what
	// the independence check below relies on.
	FBounzelPhysics_ExternalForce_Basic Force;
	Force.ForceDir = FVector(0.0, 0.0, 9.0);
	Node.ExternalForces.Add(FInstancedStruct::Make(Force));

	FAnimNode_BounzelPhysics Preview;
	// Four bones make the preview look as if it had already run, so a count of 0 afterwards comes
	// from the copy and not from a new node.
	Preview.ModifyBones.SetNum(4);
	GraphNode->CopyNodeDataToPreviewNode(&Preview);
	TestEqual(TEXT("root bone"), Preview.RootBone.BoneName, FName(TEXT("hair_01")));
	TestEqual(TEXT("framerate"), Preview.TargetFramerate, 120);
	TestEqual(TEXT("wind scale"), Preview.WindScale, 3.0f);
	TestEqual(TEXT("constraints"), Preview.BoneConstraints.Num(), 2);
	TestEqual(TEXT("limits"), Preview.SphericalLimits.Num(), 1);
	TestEqual(TEXT("space"), Preview.SimulationSpace, EBounzelPhysicsSimulationSpace::WorldSpace);
	TestEqual(TEXT("the chain is rebuilt"), Preview.ModifyBones.Num(), 0);
	// Both nodes still hold the default shared-collision fields, so the comparison inside the copy
	// finds no difference and asks for nothing.
	TestFalse(TEXT("a wind change leaves shared collision alone"), Preview.IsSharedCollisionReinitRequested());
	// The expected value is read from a new node, not written as a number, so the test goes on
	// working if the default changes.
	TestEqual(TEXT("teleport distance waits for a compile"), Preview.TeleportDistanceThreshold,
		FAnimNode_BounzelPhysics().TeleportDistanceThreshold);
	TestEqual(TEXT("warm-up waits for a compile"), Preview.WarmUpFrames, FAnimNode_BounzelPhysics().WarmUpFrames);
	// The array is indexed only if the count matches, because reading element 0 of an empty array
	// would stop the whole run on an assertion instead of failing one check.
	if (TestEqual(TEXT("forces"), Preview.ExternalForces.Num(), 1))
	{
		// Taken as a mutable reference so that the write below lands in the preview's stored force
		// and not in a local copy.
		FBounzelPhysics_ExternalForce_Basic& PreviewForce =
			Preview.ExternalForces[0].GetMutable<FBounzelPhysics_ExternalForce_Basic>();
		TestEqual(TEXT("the force's own settings"), PreviewForce.ForceDir, FVector(0.0, 0.0, 9.0));
		// Zeroes the preview's force after the copy. If the two nodes shared storage, the
		// template's force would read zero as well, instead of its 9.0 on Z.
		PreviewForce.ForceDir = FVector::ZeroVector;
		TestEqual(TEXT("the preview's force is a copy of its own"),
			Node.ExternalForces[0].Get<FBounzelPhysics_ExternalForce_Basic>().ForceDir, FVector(0.0, 0.0, 9.0));
	}

	// The first copy left this flag false on the preview, so the second one compares false with
	// true. That single difference must be enough for the request.
	Node.bUseSharedCollision = true;
	GraphNode->CopyNodeDataToPreviewNode(&Preview);
	TestTrue(TEXT("a shared-collision change asks the preview to set it up again"),
		Preview.IsSharedCollisionReinitRequested());
	// Shows that the request does not replace the assignment. With the flag now equal on both
	// nodes, another copy would find no shared-collision change.
	TestTrue(TEXT("and is copied"), Preview.bUseSharedCollision);
	return true;
}

// Takes each listed field through change, copy and compare on its own, so a missing assignment in
// the copy is reported by the field's name. It then checks that the two lists together cover the
// node's properties.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdNodePreviewCopyFieldsTest,
	"BounzelPhysicsEd.Node.CopyToPreviewFields", BounzelPhysicsEd::NodeTest::Flags)

bool FBounzelPhysicsEdNodePreviewCopyFieldsTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::NodeTest;
	using FNode = FAnimNode_BounzelPhysics;
	// Captured by reference in the table below, as AddKey is, so both must outlive it; they do,
	// being locals of the same function.
	const FGameplayTag Tag = UGameplayTagsManager::Get().AddNativeGameplayTag(TEXT("Bounzel.Preview"));
	// A single key is enough to make a curve differ from the default node's curve.
	const auto AddKey = [](FRuntimeFloatCurve& Curve) { Curve.GetRichCurve()->AddKey(0.5f, 2.0f); };
	// Every field an edit in the graph reaches the preview with, each changed on its own.
	const TPair<const TCHAR*, TFunction<void(FNode&)>> Carried[] = {
		{TEXT("RootBone"), [](FNode& Node) { Node.RootBone.BoneName = TEXT("hair_01"); }},
		{TEXT("ExcludeBones"), [](FNode& Node) { Node.ExcludeBones.Add(FBoneReference(TEXT("hair_02"))); }},
		{TEXT("AdditionalRootBones"), [](FNode& Node) { Node.AdditionalRootBones.AddDefaulted(); }},
		{TEXT("TargetFramerate"), [](FNode& Node) { Node.TargetFramerate = 120; }},
		{TEXT("PhysicsSettings"), [](FNode& Node) { Node.PhysicsSettings.Damping = 0.25f; }},
		{TEXT("DampingCurveData"), [&AddKey](FNode& Node) { AddKey(Node.DampingCurveData); }},
		{TEXT("WorldDampingLocationCurveData"), [&AddKey](FNode& Node) { AddKey(Node.WorldDampingLocationCurveData); }},
		{TEXT("WorldDampingRotationCurveData"), [&AddKey](FNode& Node) { AddKey(Node.WorldDampingRotationCurveData); }},
		{TEXT("StiffnessCurveData"), [&AddKey](FNode& Node) { AddKey(Node.StiffnessCurveData); }},
		{TEXT("RadiusCurveData"), [&AddKey](FNode& Node) { AddKey(Node.RadiusCurveData); }},
		{TEXT("LimitAngleCurveData"), [&AddKey](FNode& Node) { AddKey(Node.LimitAngleCurveData); }},
		{TEXT("bUpdatePhysicsSettingsInGame"), [](FNode& Node) { Node.bUpdatePhysicsSettingsInGame = false; }},
		{TEXT("PlanarConstraint"), [](FNode& Node) { Node.PlanarConstraint = EPlanarConstraint::Y; }},
		{TEXT("ResetBoneTransformWhenBoneNotFound"),
			[](FNode& Node) { Node.ResetBoneTransformWhenBoneNotFound = true; }},
		{TEXT("DummyBoneLength"), [](FNode& Node) { Node.DummyBoneLength = 4.0f; }},
		{TEXT("BoneSubdivisionCount"), [](FNode& Node) { Node.BoneSubdivisionCount = 2; }},
		{TEXT("bBoneSubdivisionCollisionOnly"), [](FNode& Node) { Node.bBoneSubdivisionCollisionOnly = false; }},
		{TEXT("bBoneSubdivisionDensifyByRadius"), [](FNode& Node) { Node.bBoneSubdivisionDensifyByRadius = true; }},
		{TEXT("BoneConstraintSubdivisionCount"), [](FNode& Node) { Node.BoneConstraintSubdivisionCount = 3; }},
		{TEXT("BoneConstraintSubdivisionFeedbackScale"),
			[](FNode& Node) { Node.BoneConstraintSubdivisionFeedbackScale = 0.5f; }},
		{TEXT("BoneForwardAxis"), [](FNode& Node) { Node.BoneForwardAxis = EBoneForwardAxis::Y_Positive; }},
		{TEXT("SphericalLimits"), [](FNode& Node) { Node.SphericalLimits.AddDefaulted(); }},
		{TEXT("CapsuleLimits"), [](FNode& Node) { Node.CapsuleLimits.AddDefaulted(); }},
		{TEXT("BoxLimits"), [](FNode& Node) { Node.BoxLimits.AddDefaulted(); }},
		{TEXT("PlanarLimits"), [](FNode& Node) { Node.PlanarLimits.AddDefaulted(); }},
		{TEXT("LimitsDataAsset"), [](FNode& Node)
	{ Node.LimitsDataAsset = NewObject<UBounzelPhysicsLimitsDataAsset>(GetTransientPackage()); }},
		{TEXT("PhysicsAssetForLimits"),
			[](FNode& Node) { Node.PhysicsAssetForLimits = NewObject<UPhysicsAsset>(GetTransientPackage()); }},
		{TEXT("bSharedCollisionSource"), [](FNode& Node) { Node.bSharedCollisionSource = true; }},
		{TEXT("bUseSharedCollision"), [](FNode& Node) { Node.bUseSharedCollision = true; }},
		{TEXT("SharedCollisionGroupTag"), [&Tag](FNode& Node) { Node.SharedCollisionGroupTag = Tag; }},
		{TEXT("Gravity"), [](FNode& Node) { Node.Gravity = FVector(0.0, 0.0, -5.0); }},
		{TEXT("bUseLegacyGravity"), [](FNode& Node) { Node.bUseLegacyGravity = true; }},
		{TEXT("bUseDefaultGravityZProjectSetting"), [](FNode& Node) { Node.bUseDefaultGravityZProjectSetting = true; }},
		{TEXT("bUseWorldSpaceGravity"), [](FNode& Node) { Node.bUseWorldSpaceGravity = false; }},
		{TEXT("SimpleExternalForce"), [](FNode& Node) { Node.SimpleExternalForce = FVector(1.0, 0.0, 0.0); }},
		{TEXT("bUseWorldSpaceSimpleExternalForce"),
			[](FNode& Node) { Node.bUseWorldSpaceSimpleExternalForce = false; }},
		{TEXT("ExternalForces"), [](FNode& Node)
	{ Node.ExternalForces.Add(FInstancedStruct::Make(FBounzelPhysics_ExternalForce_Basic())); }},
		{TEXT("CustomExternalForces"), [](FNode& Node) { Node.CustomExternalForces.Add(nullptr); }},
		{TEXT("bEnableWind"), [](FNode& Node) { Node.bEnableWind = true; }},
		{TEXT("WindScale"), [](FNode& Node) { Node.WindScale = 3.0f; }},
		{TEXT("WindDirectionNoiseAngle"), [](FNode& Node) { Node.WindDirectionNoiseAngle = 10.0f; }},
		{TEXT("BoneConstraintGlobalComplianceType"),
			[](FNode& Node) { Node.BoneConstraintGlobalComplianceType = EXPBDComplianceType::Concrete; }},
		{TEXT("BoneConstraintIterationCountBeforeCollision"),
			[](FNode& Node) { Node.BoneConstraintIterationCountBeforeCollision = 4; }},
		{TEXT("BoneConstraintIterationCountAfterCollision"),
			[](FNode& Node) { Node.BoneConstraintIterationCountAfterCollision = 5; }},
		{TEXT("bAutoAddChildDummyBoneConstraint"), [](FNode& Node) { Node.bAutoAddChildDummyBoneConstraint = false; }},
		{TEXT("BoneConstraints"), [](FNode& Node) { Node.BoneConstraints.AddDefaulted(); }},
		{TEXT("BoneConstraintsDataAsset"), [](FNode& Node)
	{ Node.BoneConstraintsDataAsset = NewObject<UBounzelPhysicsBoneConstraintsDataAsset>(GetTransientPackage()); }},
		{TEXT("SimulationSpace"),
			[](FNode& Node) { Node.SimulationSpace = EBounzelPhysicsSimulationSpace::WorldSpace; }},
		{TEXT("SimulationBaseBone"), [](FNode& Node) { Node.SimulationBaseBone.BoneName = TEXT("root"); }},
		{TEXT("SyncBones"), [](FNode& Node) { Node.SyncBones.AddDefaulted(); }},
	};
	// Settings that take effect when the Blueprint is compiled, and what the node builds or keeps as it runs.
	const TCHAR* const NotCarried[] = {TEXT("WarmUpFrames"), TEXT("bUseWarmUpWhenResetDynamics"), TEXT("bNeedWarmUp"),
		TEXT("TeleportDistanceThreshold"), TEXT("TeleportRotationThreshold"), TEXT("SkelCompMoveScale"),
		TEXT("SphericalLimitsData"), TEXT("CapsuleLimitsData"), TEXT("BoxLimitsData"), TEXT("PlanarLimitsData"),
		TEXT("BoneConstraintsData"), TEXT("MergedBoneConstraints"), TEXT("bAllowWorldCollision"),
		TEXT("bOverrideCollisionParams"), TEXT("CollisionChannelSettings"), TEXT("bIgnoreSelfComponent"),
		TEXT("IgnoreBones"), TEXT("IgnoreBoneNamePrefix"), TEXT("BounzelPhysicsTag"), TEXT("ModifyBones"),
		TEXT("DeltaTime")};

	// Reflection lets one loop compare fields of any type by name. It also means that a member
	// outside the reflected properties is not seen by this test.
	const UScriptStruct* const NodeStruct = FNode::StaticStruct();
	// An untouched node, the baseline that shows whether a table entry altered its field at all.
	const FNode Default;
	for (const TPair<const TCHAR*, TFunction<void(FNode&)>>& Field : Carried)
	{
		// A field that was renamed or removed, or a misspelled entry, gives null here.
		const FProperty* const Property = NodeStruct->FindPropertyByName(Field.Key);
		if (!TestNotNull(FString::Printf(TEXT("%s is a field of the node"), Field.Key), Property))
		{
			// The failure is already recorded. Skipping the entry keeps the null property from
			// being used and lets the remaining fields be tested.
			continue;
		}
		// A new node per entry means that only the named field has been changed by the table, so
		// one entry cannot hide a fault in another.
		UAnimGraphNode_BounzelPhysics* GraphNode = MakeGraphNode();
		Field.Value(GraphNode->Node);
		// Guards the check after it. If the default of TargetFramerate became 120, setting it to
		// 120 would change nothing, and the preview would match even with no copy; this line fails
		// in that case.
		TestFalse(FString::Printf(TEXT("%s: the change is a change"), Field.Key),
			Property->Identical_InContainer(&GraphNode->Node, &Default));
		// Starts from defaults, which were just shown to differ from the template in this field,
		// so a match afterwards can only come from the copy.
		FNode Preview;
		GraphNode->CopyNodeDataToPreviewNode(&Preview);
		// Compares this one property's value in the two nodes. Fields that are left out of the
		// copy on purpose do not affect the result.
		TestTrue(FString::Printf(TEXT("%s reaches the preview"), Field.Key),
			Property->Identical_InContainer(&Preview, &GraphNode->Node));
	}
	// A field added to the node must be sorted into one of the two lists.
	for (TFieldIterator<FProperty> It(NodeStruct, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		// The walk leaves out properties inherited from the base node, so the lists need to name
		// only those that FAnimNode_BounzelPhysics declares itself.
		const FString Name = It->GetName();
		bool bListed = false;
		for (const TPair<const TCHAR*, TFunction<void(FNode&)>>& Field : Carried)
		{
			// The or-assignment keeps a match from an earlier entry when later names differ.
			bListed |= Name == Field.Key;
		}
		for (const TCHAR* Other : NotCarried)
		{
			// Continues from the first loop's result, so a name found in either list counts.
			bListed |= Name == Other;
		}
		// A property missing from both lists fails here under its own name. Adding it to the first
		// list also calls for an assignment in CopyNodeDataToPreviewNode, or its copy check will
		// fail.
		TestTrue(FString::Printf(TEXT("%s is carried to the preview or left for a compile"), *Name), bListed);
	}
	return true;
}

#endif
