/*
 * Keeps the graph node's template settings fit for use and hands them to the running preview.
 * Loading and editing both pass through the GUID repair; an edit also empties the template's bone
 * chain before the node is reconstructed. Compilation resolves the root bone against the target
 * skeleton and reports doubtful bone settings as warnings. The preview copy carries a chosen set
 * of fields, so a setting outside that set keeps the preview's old value.
 */
#include "AnimGraphNode_BounzelPhysics.h"

#include "Animation/AnimBlueprintGeneratedClass.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Node/BounzelPhysicsEditModeId.h"

#define LOCTEXT_NAMESPACE "BounzelPhysics"

namespace
{
	// Gives a new GUID to a limit whose own is zero or already in SeenGuids, and adds the result
	// to the set. The first holder keeps its GUID: with A in the set's first array twice, the
	// array becomes A, B, and a later array that holds A gets C, because the caller passes the
	// same set on.
	template <typename LimitType>
	void RenewRepeatedGuids(TArray<LimitType>& Limits, TSet<FGuid>& SeenGuids)
	{
		for (LimitType& Limit : Limits)
		{
			if (!Limit.Guid.IsValid() || SeenGuids.Contains(Limit.Guid))
			{
				Limit.Guid = FGuid::NewGuid();
			}
			SeenGuids.Add(Limit.Guid);
		}
	}
}

void UAnimGraphNode_BounzelPhysics::PostLoad()
{
	// The base class loads first, so the repair works on the node's loaded limits.
	Super::PostLoad();
	EnsureUniqueLimitGuids();
}

void UAnimGraphNode_BounzelPhysics::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
	Super::PostEditChangeProperty(PropertyChangedEvent);
	// A limit duplicated in the details panel arrives with its original's GUID.
	EnsureUniqueLimitGuids();
	// The template must never carry a chain built for earlier settings.
	Node.ModifyBones.Empty();
	// Comes last, so the node is rebuilt from repaired GUIDs and an empty chain.
	ReconstructNode();
}

FText UAnimGraphNode_BounzelPhysics::GetControllerDescription() const
{
	return LOCTEXT("Bounzel Physics", "Bounzel Physics");
}

FText UAnimGraphNode_BounzelPhysics::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	// Lists and menus show the plain name, without the root bone or tag of one particular node.
	if (TitleType == ENodeTitleType::ListView || TitleType == ENodeTitleType::MenuTitle)
	{
		return GetControllerDescription();
	}
	FFormatNamedArguments Args;
	Args.Add(TEXT("ControllerDescription"), GetControllerDescription());
	Args.Add(TEXT("RootBoneName"), FText::FromName(Node.RootBone.BoneName));
	// An unset tag yields NAME_None, which selects the two-line title below. An unset root bone is
	// still printed, as "Root: None".
	const FName TagName = Node.BounzelPhysicsTag.GetTagName();
	Args.Add(TEXT("Tag"), FText::FromName(TagName));
	// Rebuilt on every call, so a changed root bone or tag shows at the next redraw.
	const FText Title = TagName != NAME_None
		? FText::Format(LOCTEXT("AnimGraphNode_BounzelPhysics_Title",
							"{ControllerDescription}\nRoot: {RootBoneName}\nTag:  {Tag} "),
			  Args)
		: FText::Format(LOCTEXT("AnimGraphNode_BounzelPhysics_Title", "{ControllerDescription}\nRoot: {RootBoneName}"),
			  Args);
	// The cache serves here as storage for the text being returned; its earlier content is not
	// consulted.
	CachedNodeTitles.SetCachedTitle(TitleType, Title, this);
	return CachedNodeTitles[TitleType];
}

void UAnimGraphNode_BounzelPhysics::ValidateAnimNodePostCompile(FCompilerResultsLog& MessageLog,
	UAnimBlueprintGeneratedClass* CompiledClass, int32 CompiledNodeIndex)
{
	Super::ValidateAnimNodePostCompile(MessageLog, CompiledClass, CompiledNodeIndex);
	const USkeleton* TargetSkeleton = CompiledClass ? CompiledClass->TargetSkeleton.Get() : nullptr;
	// Looks up the bone's index from its name, so the check below must come after it.
	Node.RootBone.Initialize(TargetSkeleton);
	if (Node.RootBone.BoneIndex == INDEX_NONE)
	{
		// An unset name and a name the skeleton lacks both end here. Without a skeleton no name
		// can be resolved, so the missing index says nothing about the setting and no warning is
		// given.
		if (TargetSkeleton)
		{
			MessageLog.Warning(TEXT("@@ RootBone is empty."), this);
		}
		return;
	}
	// Compares names, not indices, because only the root bone has been initialized here.
	const bool bRootExcluded = Node.ExcludeBones.ContainsByPredicate(
		[this](const FBoneReference& Bone) { return Bone.BoneName == Node.RootBone.BoneName; });
	if (bRootExcluded)
	{
		MessageLog.Warning(TEXT("@@ ExcludeBones should NOT has RootBone."), this);
	}
}

FEditorModeID UAnimGraphNode_BounzelPhysics::GetEditorMode() const
{
	return BounzelPhysicsEd::GetEditModeId();
}

// Makes GUIDs unique across the four kinds, not just within one array, by sharing a set. The order
// decides who keeps a repeated GUID: a sphere wins over a capsule, a capsule over a box, a box
// over a plane. The node's data arrays are left alone.
void UAnimGraphNode_BounzelPhysics::EnsureUniqueLimitGuids()
{
	TSet<FGuid> SeenGuids;
	RenewRepeatedGuids(Node.SphericalLimits, SeenGuids);
	RenewRepeatedGuids(Node.CapsuleLimits, SeenGuids);
	RenewRepeatedGuids(Node.BoxLimits, SeenGuids);
	RenewRepeatedGuids(Node.PlanarLimits, SeenGuids);
}

// Pushes template settings into the preview without a compile. The cast does no runtime check, so
// the caller must pass a node of this type or null. A new node field needs a line here if edits to
// it are to show at once.
void UAnimGraphNode_BounzelPhysics::CopyNodeDataToPreviewNode(FAnimNode_Base* InPreviewNode)
{
	FAnimNode_BounzelPhysics* PreviewNode = static_cast<FAnimNode_BounzelPhysics*>(InPreviewNode);
	if (!PreviewNode)
	{
		return;
	}

	PreviewNode->RootBone = Node.RootBone;
	PreviewNode->ExcludeBones = Node.ExcludeBones;
	PreviewNode->AdditionalRootBones = Node.AdditionalRootBones;

	PreviewNode->TargetFramerate = Node.TargetFramerate;
	PreviewNode->PhysicsSettings = Node.PhysicsSettings;

	PreviewNode->DampingCurveData = Node.DampingCurveData;
	PreviewNode->WorldDampingLocationCurveData = Node.WorldDampingLocationCurveData;
	PreviewNode->WorldDampingRotationCurveData = Node.WorldDampingRotationCurveData;
	PreviewNode->StiffnessCurveData = Node.StiffnessCurveData;
	PreviewNode->RadiusCurveData = Node.RadiusCurveData;
	PreviewNode->LimitAngleCurveData = Node.LimitAngleCurveData;

	PreviewNode->bUpdatePhysicsSettingsInGame = Node.bUpdatePhysicsSettingsInGame;
	PreviewNode->PlanarConstraint = Node.PlanarConstraint;
	PreviewNode->ResetBoneTransformWhenBoneNotFound = Node.ResetBoneTransformWhenBoneNotFound;

	PreviewNode->DummyBoneLength = Node.DummyBoneLength;
	PreviewNode->BoneSubdivisionCount = Node.BoneSubdivisionCount;
	PreviewNode->bBoneSubdivisionCollisionOnly = Node.bBoneSubdivisionCollisionOnly;
	PreviewNode->bBoneSubdivisionDensifyByRadius = Node.bBoneSubdivisionDensifyByRadius;
	PreviewNode->BoneConstraintSubdivisionCount = Node.BoneConstraintSubdivisionCount;
	PreviewNode->BoneConstraintSubdivisionFeedbackScale = Node.BoneConstraintSubdivisionFeedbackScale;
	PreviewNode->BoneForwardAxis = Node.BoneForwardAxis;

	PreviewNode->SphericalLimits = Node.SphericalLimits;
	PreviewNode->CapsuleLimits = Node.CapsuleLimits;
	PreviewNode->BoxLimits = Node.BoxLimits;
	PreviewNode->PlanarLimits = Node.PlanarLimits;
	PreviewNode->LimitsDataAsset = Node.LimitsDataAsset;
	PreviewNode->PhysicsAssetForLimits = Node.PhysicsAssetForLimits;

	// The comparison has to precede the three assignments below; after them both sides would be
	// equal and a change would go unnoticed. Turning bUseSharedCollision from false to true
	// requests a reinit, while a change to WindScale alone does not.
	const bool bSharedCollisionChanged = PreviewNode->bSharedCollisionSource != Node.bSharedCollisionSource
		|| PreviewNode->bUseSharedCollision != Node.bUseSharedCollision
		|| PreviewNode->SharedCollisionGroupTag != Node.SharedCollisionGroupTag;
	if (bSharedCollisionChanged)
	{
		PreviewNode->RequestSharedCollisionReinit();
	}
	PreviewNode->bSharedCollisionSource = Node.bSharedCollisionSource;
	PreviewNode->bUseSharedCollision = Node.bUseSharedCollision;
	PreviewNode->SharedCollisionGroupTag = Node.SharedCollisionGroupTag;

	PreviewNode->Gravity = Node.Gravity;
	PreviewNode->bUseLegacyGravity = Node.bUseLegacyGravity;
	PreviewNode->bUseDefaultGravityZProjectSetting = Node.bUseDefaultGravityZProjectSetting;
	PreviewNode->bUseWorldSpaceGravity = Node.bUseWorldSpaceGravity;
	PreviewNode->SimpleExternalForce = Node.SimpleExternalForce;
	PreviewNode->bUseWorldSpaceSimpleExternalForce = Node.bUseWorldSpaceSimpleExternalForce;
	PreviewNode->ExternalForces = Node.ExternalForces;
	PreviewNode->CustomExternalForces = Node.CustomExternalForces;
	PreviewNode->bEnableWind = Node.bEnableWind;
	PreviewNode->WindScale = Node.WindScale;
	PreviewNode->WindDirectionNoiseAngle = Node.WindDirectionNoiseAngle;

	PreviewNode->BoneConstraintGlobalComplianceType = Node.BoneConstraintGlobalComplianceType;
	PreviewNode->BoneConstraintIterationCountBeforeCollision = Node.BoneConstraintIterationCountBeforeCollision;
	PreviewNode->BoneConstraintIterationCountAfterCollision = Node.BoneConstraintIterationCountAfterCollision;
	PreviewNode->bAutoAddChildDummyBoneConstraint = Node.bAutoAddChildDummyBoneConstraint;
	PreviewNode->BoneConstraints = Node.BoneConstraints;
	PreviewNode->BoneConstraintsDataAsset = Node.BoneConstraintsDataAsset;

	PreviewNode->SimulationSpace = Node.SimulationSpace;
	PreviewNode->SimulationBaseBone = Node.SimulationBaseBone;
	PreviewNode->SyncBones = Node.SyncBones;

	// The preview rebuilds its chain from the new settings at its next evaluation.
	PreviewNode->ModifyBones.Empty();
}

#undef LOCTEXT_NAMESPACE
