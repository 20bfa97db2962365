/*
 * Lets the user pick, move, turn, resize and delete collision limits in the animation preview
 * viewport. A click stores the limit's type, source, index and Guid, and every later action looks
 * the limit up again from these. Edits go to the running preview node first, are copied to the
 * graph node and, for limits of a data asset, to the asset as well. Between EnterMode and ExitMode
 * the mode listens to the graph node and the limits asset, so that undo, property changes and
 * asset edits keep the copies in step.
 */
#include "EditMode/BounzelPhysicsEditMode.h"

#include "AnimGraphNode_BounzelPhysics.h"
#include "AnimNode_BounzelPhysics.h"
#include "Animation/DebugSkelMeshComponent.h"
#include "BounzelPhysicsLimitsDataAsset.h"
#include "BounzelPhysicsLog.h"
#include "CoreGlobals.h"
#include "EditMode/BounzelPhysicsHitProxy.h"
#include "EditMode/BounzelPhysicsLimitArrays.h"
#include "EditorModeManager.h"
#include "EditorViewportClient.h"
#include "IPersonaPreviewScene.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Math/QuatRotationTranslationMatrix.h"
#include "ScopedTransaction.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#define LOCTEXT_NAMESPACE "BounzelPhysicsEditMode"

namespace
{
	const TCHAR* const PhysicsAssetLimitMaterialPath =
		TEXT("/Engine/EditorMaterials/PhAT_UnselectedMaterial.PhAT_UnselectedMaterial");
	// Applied to each component; smaller drag steps are dropped before they touch a node or mark
	// the asset as modified.
	constexpr double EditTolerance = 1.e-4;

	// Starting from None, the modes run Translate, Rotate, Scale and back to Translate. A mode
	// outside this cycle goes to None, so the next step enters it again at Translate.
	UE::Widget::EWidgetMode GetNextWidgetMode(UE::Widget::EWidgetMode WidgetMode)
	{
		switch (WidgetMode)
		{
		case UE::Widget::WM_None:
			return UE::Widget::WM_Translate;
		case UE::Widget::WM_Translate:
			return UE::Widget::WM_Rotate;
		case UE::Widget::WM_Rotate:
			return UE::Widget::WM_Scale;
		case UE::Widget::WM_Scale:
			return UE::Widget::WM_Translate;
		default:
			return UE::Widget::WM_None;
		}
	}

	// Angles are normalized first, so a full turn counts as none: 360 becomes 0 and passes, where
	// a plain comparison would see a large rotation.
	bool IsNearlyZeroRotation(const FRotator& Rotation)
	{
		return FMath::Abs(FRotator::NormalizeAxis(Rotation.Pitch)) <= EditTolerance
			&& FMath::Abs(FRotator::NormalizeAxis(Rotation.Yaw)) <= EditTolerance
			&& FMath::Abs(FRotator::NormalizeAxis(Rotation.Roll)) <= EditTolerance;
	}
}

FBounzelPhysicsEditMode::FBounzelPhysicsEditMode() = default;

FBounzelPhysicsEditMode::~FBounzelPhysicsEditMode() = default;

void FBounzelPhysicsEditMode::EnterMode(UAnimGraphNode_Base* InEditorNode, FAnimNode_Base* InRuntimeNode)
{
	// This cast is unchecked: the caller must pass a BounzelPhysics node or null. The graph node's
	// cast below asserts instead.
	PreviewRuntimeNode = static_cast<FAnimNode_BounzelPhysics*>(InRuntimeNode);
	EditorGraphNode = CastChecked<UAnimGraphNode_BounzelPhysics>(InEditorNode);

	// A preview instance that does not hold the node (yet) leaves nothing to mirror or to watch.
	if (PreviewRuntimeNode)
	{
		// The graph node takes over the preview's asset-based arrays, so that a selected limit can
		// be found in both nodes.
		CopyLimitsDataToGraphNode();
		EditorGraphNode->Node.BoneConstraintsData = PreviewRuntimeNode->BoneConstraintsData;
		EditorGraphNode->Node.MergedBoneConstraints = PreviewRuntimeNode->MergedBoneConstraints;
		EditorGraphNode->Node.SyncBones = PreviewRuntimeNode->SyncBones;
	}

	// Bound weakly: the mode tools may destroy the mode without calling ExitMode.
	GraphNodeChangedHandle =
		EditorGraphNode->OnNodePropertyChanged().AddSP(this, &FBounzelPhysicsEditMode::OnGraphNodePropertyChanged);
	WatchLimitsAsset(PreviewRuntimeNode ? PreviewRuntimeNode->LimitsDataAsset.Get() : nullptr);

	// A selection kept from an earlier entry must still name one limit in both nodes.
	if (SelectedLimitIndex != INDEX_NONE && (!GetSelectedRuntimeLimit() || !GetSelectedGraphLimit()))
	{
		ClearSelection();
	}

	// A dynamic instance in the transient package, so that the opacity set here does not alter the
	// engine's shared material. AddReferencedObjects keeps it alive.
	UMaterialInterface* const BaseMaterial = LoadObject<UMaterialInterface>(nullptr, PhysicsAssetLimitMaterialPath);
	PhysicsAssetLimitMaterial = UMaterialInstanceDynamic::Create(BaseMaterial, GetTransientPackage());
	PhysicsAssetLimitMaterial->SetScalarParameterValue(TEXT("Opacity"), 0.2f);

	FAnimNodeEditMode::EnterMode(InEditorNode, InRuntimeNode);
}

// The delegates are removed while the pointers to their owners are still set; clearing the
// pointers first would leave the bindings behind.
void FBounzelPhysicsEditMode::ExitMode()
{
	if (EditorGraphNode)
	{
		EditorGraphNode->OnNodePropertyChanged().Remove(GraphNodeChangedHandle);
	}
	GraphNodeChangedHandle.Reset();
	UnwatchLimitsAsset();
	EditorGraphNode = nullptr;
	PreviewRuntimeNode = nullptr;
	FAnimNodeEditMode::ExitMode();
}

void FBounzelPhysicsEditMode::AddReferencedObjects(FReferenceCollector& Collector)
{
	FAnimNodeEditMode::AddReferencedObjects(Collector);
	Collector.AddReferencedObject(PhysicsAssetLimitMaterial);
}

FString FBounzelPhysicsEditMode::GetReferencerName() const
{
	return TEXT("FBounzelPhysicsEditMode");
}

// Replaces the graph node's arrays as a whole. Both nodes must be set, which the callers ensure.
void FBounzelPhysicsEditMode::CopyLimitsDataToGraphNode()
{
	EditorGraphNode->Node.SphericalLimitsData = PreviewRuntimeNode->SphericalLimitsData;
	EditorGraphNode->Node.CapsuleLimitsData = PreviewRuntimeNode->CapsuleLimitsData;
	EditorGraphNode->Node.BoxLimitsData = PreviewRuntimeNode->BoxLimitsData;
	EditorGraphNode->Node.PlanarLimitsData = PreviewRuntimeNode->PlanarLimitsData;
}

// A null asset leaves nothing watched. An earlier binding is not dropped here, so call
// UnwatchLimitsAsset before switching to another asset.
void FBounzelPhysicsEditMode::WatchLimitsAsset(UBounzelPhysicsLimitsDataAsset* Asset)
{
	if (!Asset)
	{
		return;
	}
	LimitsAssetEditedHandle = Asset->OnLimitsEdited.AddSP(this, &FBounzelPhysicsEditMode::OnLimitsAssetEdited);
	WatchedLimitsAsset = Asset;
}

// If the asset has been destroyed, its delegate went with it and only the handle and the weak
// pointer need resetting.
void FBounzelPhysicsEditMode::UnwatchLimitsAsset()
{
	if (UBounzelPhysicsLimitsDataAsset* const Asset = WatchedLimitsAsset.Get())
	{
		Asset->OnLimitsEdited.Remove(LimitsAssetEditedHandle);
	}
	LimitsAssetEditedHandle.Reset();
	WatchedLimitsAsset.Reset();
}

// The reverse of CopyLimitsDataToGraphNode: here the graph node is the source and the preview is
// overwritten.
void FBounzelPhysicsEditMode::CopyGraphNodeToPreview()
{
	EditorGraphNode->CopyNodeDataToPreviewNode(PreviewRuntimeNode);
	// The graph node's mirrors of the assets' limits were restored with it.
	PreviewRuntimeNode->SphericalLimitsData = EditorGraphNode->Node.SphericalLimitsData;
	PreviewRuntimeNode->CapsuleLimitsData = EditorGraphNode->Node.CapsuleLimitsData;
	PreviewRuntimeNode->BoxLimitsData = EditorGraphNode->Node.BoxLimitsData;
	PreviewRuntimeNode->PlanarLimitsData = EditorGraphNode->Node.PlanarLimitsData;
}

// Runs in a fixed order: the preview is restored first, then the selection is checked against the
// restored arrays, and last the watched asset is changed if that property was edited.
void FBounzelPhysicsEditMode::OnGraphNodePropertyChanged(FPropertyChangedEvent& PropertyChangedEvent)
{
	// An undo or redo restored the graph node: the preview takes it back, so that the next drag starts from there.
	if (GIsTransacting && PreviewRuntimeNode && EditorGraphNode)
	{
		CopyGraphNodeToPreview();
	}
	if (!HasValidSelection())
	{
		// The limit may have gone with the change, for instance when an undo takes back a limit
		// just added, leaving an index past the end.
		SelectedLimitIndex = INDEX_NONE;
		SelectedLimitType = ECollisionLimitType::None;
		CurrentWidgetMode = UE::Widget::WM_None;
	}
	// The event may carry no property, so this is tested before its name is read.
	if (!PropertyChangedEvent.Property
		|| PropertyChangedEvent.Property->GetFName()
			!= GET_MEMBER_NAME_CHECKED(FAnimNode_BounzelPhysics, LimitsDataAsset))
	{
		return;
	}
	UnwatchLimitsAsset();
	// The graph node holds the new asset already; the preview node may take it only after this broadcast.
	WatchLimitsAsset(EditorGraphNode ? EditorGraphNode->Node.LimitsDataAsset.Get() : nullptr);
}

void FBounzelPhysicsEditMode::OnLimitsAssetEdited(const FPropertyChangedChainEvent& PropertyChangedEvent)
{
	if (PreviewRuntimeNode && EditorGraphNode)
	{
		// Takes over what the preview node holds at this moment; the edited asset is not read
		// directly.
		CopyLimitsDataToGraphNode();
	}
}

// Checks the index against the preview node alone: with three limits, 0 to 2 pass and 3 does not.
// Whether the Guid still matches is left to FindSelectedLimit, so a getter can return null after
// this returned true.
bool FBounzelPhysicsEditMode::HasValidSelection() const
{
	if (!PreviewRuntimeNode || !EditorGraphNode || SelectedLimitIndex < 0)
	{
		return false;
	}
	int32 NumLimits = 0;
	const bool bKind = BounzelPhysicsEd::VisitLimitKind(SelectedLimitType, [this, &NumLimits](auto Kind)
	{ NumLimits = decltype(Kind)::GetNodeArray(*PreviewRuntimeNode, SelectedLimitSource).Num(); });
	return bKind && SelectedLimitIndex < NumLimits;
}

FCollisionLimitBase* FBounzelPhysicsEditMode::GetSelectedRuntimeLimit() const
{
	return HasValidSelection() ? FindSelectedLimit(*PreviewRuntimeNode) : nullptr;
}

FCollisionLimitBase* FBounzelPhysicsEditMode::GetSelectedGraphLimit() const
{
	return HasValidSelection() ? FindSelectedLimit(EditorGraphNode->Node) : nullptr;
}

FCollisionLimitBase* FBounzelPhysicsEditMode::FindSelectedLimit(FAnimNode_BounzelPhysics& Node) const
{
	// By Guid as well as by index, alike in both nodes: their arrays may differ when the preview is rebuilt.
	FCollisionLimitBase* Limit = nullptr;
	// The visitor is called with a tag type for the selected kind, whose GetNodeArray picks the
	// array by source. If it is not called, Limit stays null.
	BounzelPhysicsEd::VisitLimitKind(SelectedLimitType, [this, &Node, &Limit](auto Kind)
	{
		auto& Limits = decltype(Kind)::GetNodeArray(Node, SelectedLimitSource);
		const int32 Index = FindLimitIndex(Limits, SelectedLimitIndex, SelectedLimitGuid);
		// Points into the node's array, so it must not be kept across adding or removing limits.
		Limit = Index != INDEX_NONE ? &Limits[Index] : nullptr;
	});
	return Limit;
}

bool FBounzelPhysicsEditMode::HandleClick(FEditorViewportClient* InViewportClient, HHitProxy* HitProxy,
	const FViewportClick& Click)
{
	// The base class sees every click, but its answer counts only when no limit was hit.
	const bool bBaseHandled = FAnimNodeEditMode::HandleClick(InViewportClient, HitProxy, Click);
	if (HitProxy && HitProxy->IsA(HBounzelPhysicsHitProxy::StaticGetType()))
	{
		const HBounzelPhysicsHitProxy* const LimitProxy = static_cast<HBounzelPhysicsHitProxy*>(HitProxy);
		SelectedLimitType = LimitProxy->HitLimitType;
		SelectedLimitIndex = LimitProxy->HitLimitIndex;
		SelectedLimitSource = LimitProxy->HitLimitSource;
		// The old Guid must go before the lookup, which would otherwise search for the previous
		// limit's Guid together with the new index.
		SelectedLimitGuid.Invalidate();
		if (const FCollisionLimitBase* const Limit = GetSelectedRuntimeLimit())
		{
			SelectedLimitGuid = Limit->Guid;
		}
		return true;
	}
	// A click on anything other than a limit clears the selection.
	SelectedLimitType = ECollisionLimitType::None;
	SelectedLimitIndex = INDEX_NONE;
	SelectedLimitGuid.Invalidate();
	return bBaseHandled;
}

ECoordSystem FBounzelPhysicsEditMode::GetWidgetCoordinateSystem() const
{
	return COORD_Local;
}

// Without a selected limit it reports Translate but leaves CurrentWidgetMode as it is.
UE::Widget::EWidgetMode FBounzelPhysicsEditMode::GetWidgetMode() const
{
	return GetSelectedRuntimeLimit() ? CurrentWidgetMode : UE::Widget::WM_Translate;
}

bool FBounzelPhysicsEditMode::ShouldDrawWidget() const
{
	return HasValidSelection();
}

// For a selected limit this is its position taken out of the simulation space; otherwise the
// widget falls back to the preview mesh, or to the origin if there is none.
FVector FBounzelPhysicsEditMode::GetWidgetLocation() const
{
	if (const FCollisionLimitBase* const Limit = GetSelectedRuntimeLimit())
	{
		return ToComponentSpace(Limit->Location);
	}
	const USkeletalMeshComponent* const MeshComponent = GetPreviewMeshComponent();
	return MeshComponent ? MeshComponent->GetComponentLocation() : FVector::ZeroVector;
}

// Returning false leaves InMatrix untouched. If the index is valid but the Guid finds no limit,
// the axes stay unrotated.
bool FBounzelPhysicsEditMode::GetCustomDrawingCoordinateSystem(FMatrix& InMatrix, void* InData)
{
	if (!HasValidSelection())
	{
		return false;
	}
	const FCollisionLimitBase* const Limit = GetSelectedRuntimeLimit();
	InMatrix = FQuatRotationMatrix(Limit ? ToComponentSpace(Limit->Rotation) : FQuat::Identity);
	return true;
}

bool FBounzelPhysicsEditMode::InputKey(FEditorViewportClient* InViewportClient, FViewport* InViewport, FKey InKey,
	EInputEvent InEvent)
{
	// Repeats and releases are ignored, and so is any key during a drag, which keeps Delete from
	// removing the limit being dragged.
	if (InEvent != IE_Pressed || bManipulating)
	{
		return false;
	}
	if (InKey == EKeys::SpaceBar)
	{
		// The mode advances here only: asking for the widget mode must not change it.
		if (GetSelectedRuntimeLimit())
		{
			CurrentWidgetMode = GetNextWidgetMode(CurrentWidgetMode);
		}
		GetModeManager()->SetWidgetMode(GetWidgetMode());
		InViewportClient->Invalidate(true, true);
		return true;
	}
	if (InKey == EKeys::Q)
	{
		const bool bWasLocal = GetModeManager()->GetCoordSystem(false) == COORD_Local;
		GetModeManager()->SetCoordSystem(bWasLocal ? COORD_World : COORD_Local);
		// Returns false although the key was used, so that it is still passed on; the same holds
		// for Delete.
		return false;
	}
	if (InKey == EKeys::Delete)
	{
		DeleteSelectedLimit();
	}
	return false;
}

// Removes the limit from the preview node, the graph node and, where it came from one, the data
// asset. Limits of a physics asset are left alone.
void FBounzelPhysicsEditMode::DeleteSelectedLimit()
{
	if (SelectedLimitSource == ECollisionSourceType::PhysicsAsset || !HasValidSelection())
	{
		return;
	}
	UBounzelPhysicsLimitsDataAsset* const Asset = PreviewRuntimeNode->LimitsDataAsset;
	const bool bFromAsset = SelectedLimitSource == ECollisionSourceType::DataAsset;
	if (bFromAsset && !Asset)
	{
		return;
	}

	// Stays open until the function returns, so one undo brings back everything removed below.
	const FScopedTransaction Transaction(LOCTEXT("DeleteBounzelCollision", "Delete BounzelPhysics Collision"));
	if (bFromAsset)
	{
		Asset->Modify();
	}
	// An asset's limit leaves the graph node's mirror too, which an undo must bring back; being rebuilt and never
	// saved, the mirror does not dirty the Blueprint.
	EditorGraphNode->Modify(!bFromAsset);
	BounzelPhysicsEd::VisitLimitKind(SelectedLimitType, [this, Asset, bFromAsset](auto Kind)
	{
		using FKind = decltype(Kind);
		auto& RuntimeLimits = FKind::GetNodeArray(*PreviewRuntimeNode, SelectedLimitSource);
		const int32 RuntimeIndex = FindLimitIndex(RuntimeLimits, SelectedLimitIndex, SelectedLimitGuid);
		if (RuntimeIndex == INDEX_NONE)
		{
			return;
		}
		// Copied by value, because RemoveAt below destroys the entry it comes from while the graph
		// node's lookup still needs it.
		const FGuid Guid = RuntimeLimits[RuntimeIndex].Guid;
		if (bFromAsset)
		{
			if (RuntimeLimits[RuntimeIndex].SourceType != ECollisionSourceType::DataAsset)
			{
				return;
			}
			auto& AssetLimits = FKind::GetAssetArray(*Asset);
			// An invalid Guid is not searched for, as it would equal that of any other entry
			// lacking one and could remove the wrong limit.
			const int32 AssetIndex = Guid.IsValid()
				? AssetLimits.IndexOfByPredicate([&Guid](const auto& Limit) { return Limit.Guid == Guid; })
				: INDEX_NONE;
			if (AssetIndex != INDEX_NONE)
			{
				AssetLimits.RemoveAt(AssetIndex);
				Asset->MarkPackageDirty();
			}
		}
		RuntimeLimits.RemoveAt(RuntimeIndex);
		auto& GraphLimits = FKind::GetNodeArray(EditorGraphNode->Node, SelectedLimitSource);
		// Looked up separately, since the limit may sit at another index in the graph node's array
		// or be absent from it.
		const int32 GraphIndex = FindLimitIndex(GraphLimits, SelectedLimitIndex, Guid);
		if (GraphIndex != INDEX_NONE)
		{
			GraphLimits.RemoveAt(GraphIndex);
		}
	});
	// Later entries move down by one: after removing index 1 of three, the old index 2 answers to
	// 1 and would seem selected.
	ClearSelection();
}

void FBounzelPhysicsEditMode::ClearSelection()
{
	SelectedLimitType = ECollisionLimitType::None;
	SelectedLimitIndex = INDEX_NONE;
	SelectedLimitSource = ECollisionSourceType::AnimNode;
	SelectedLimitGuid.Invalidate();
}

// The drag arrives in component space. For a limit with a driving bone it is turned into that
// bone's space first: with an unscaled bone yawed by 90 degrees, a drag of (10, 0, 0) is added as
// (0, -10, 0).
void FBounzelPhysicsEditMode::DoTranslation(FVector& InTranslation)
{
	if (InTranslation.IsNearlyZero(EditTolerance))
	{
		return;
	}
	FCollisionLimitBase* const RuntimeLimit = GetSelectedRuntimeLimit();
	FCollisionLimitBase* const GraphLimit = GetSelectedGraphLimit();
	if (!RuntimeLimit || !GraphLimit)
	{
		WarnEditFailed();
		return;
	}
	const FVector Delta = RuntimeLimit->DrivingBone.BoneIndex >= 0
		? ConvertCSVectorToBoneSpace(GetPreviewMeshComponent(), InTranslation, PreviewRuntimeNode->ForwardedPose,
			  RuntimeLimit->DrivingBone.BoneName, BCS_BoneSpace)
		: InTranslation;
	RuntimeLimit->OffsetLocation += Delta;
	// Copies the result instead of adding Delta again, so both nodes end up equal even if they
	// differed before.
	GraphLimit->OffsetLocation = RuntimeLimit->OffsetLocation;
	WriteBackToLimitsAsset(*RuntimeLimit);
}

void FBounzelPhysicsEditMode::DoRotation(FRotator& InRotation)
{
	if (IsNearlyZeroRotation(InRotation))
	{
		return;
	}
	FCollisionLimitBase* const RuntimeLimit = GetSelectedRuntimeLimit();
	FCollisionLimitBase* const GraphLimit = GetSelectedGraphLimit();
	if (!RuntimeLimit || !GraphLimit)
	{
		WarnEditFailed();
		return;
	}
	const FQuat DeltaRotation = RuntimeLimit->DrivingBone.BoneIndex >= 0
		? ConvertCSRotationToBoneSpace(GetPreviewMeshComponent(), InRotation, PreviewRuntimeNode->ForwardedPose,
			  RuntimeLimit->DrivingBone.BoneName, BCS_BoneSpace)
		: InRotation.Quaternion();
	// The product applies the existing offset first and the drag after it. Adding the rotators'
	// angles would give another result once more than one axis is turned.
	RuntimeLimit->OffsetRotation = (DeltaRotation * RuntimeLimit->OffsetRotation.Quaternion()).Rotator();
	GraphLimit->OffsetRotation = RuntimeLimit->OffsetRotation;
	WriteBackToLimitsAsset(*RuntimeLimit);
}

// The scale input is added to the limit's size, not multiplied, so a limit of size 0 can grow
// again. Planar limits are skipped.
void FBounzelPhysicsEditMode::DoScale(FVector& InScale)
{
	if (!HasValidSelection() || InScale.IsNearlyZero(EditTolerance) || SelectedLimitType == ECollisionLimitType::Planar)
	{
		return;
	}
	FCollisionLimitBase* const RuntimeLimit = GetSelectedRuntimeLimit();
	FCollisionLimitBase* const GraphLimit = GetSelectedGraphLimit();
	if (!RuntimeLimit || !GraphLimit)
	{
		WarnEditFailed();
		return;
	}
	switch (SelectedLimitType)
	{
	case ECollisionLimitType::Spherical:
	{
		FSphericalLimit& Sphere = *static_cast<FSphericalLimit*>(RuntimeLimit);
		float Radius = Sphere.Radius;
		// All three axes feed the one radius: 5 with an input of (1, 0, 2) becomes 8, while (-3,
		// -3, 0) would give -1 and is held at 0.
		Radius += InScale.X;
		Radius += InScale.Y;
		Radius += InScale.Z;
		Sphere.Radius = FMath::Max(Radius, 0.f);
		static_cast<FSphericalLimit*>(GraphLimit)->Radius = Sphere.Radius;
		break;
	}
	case ECollisionLimitType::Capsule:
	{
		FCapsuleLimit& Capsule = *static_cast<FCapsuleLimit*>(RuntimeLimit);
		float Radius = Capsule.Radius;
		// X and Y change the radius and Z the length: radius 4 and length 10 with (1, 1, -12)
		// become 6 and 0.
		Radius += InScale.X;
		Radius += InScale.Y;
		Capsule.Radius = FMath::Max(Radius, 0.f);
		// The sum is a double because of the vector's component, and Max needs both arguments of
		// one type, hence the cast.
		Capsule.Length = FMath::Max(float(Capsule.Length + InScale.Z), 0.f);
		FCapsuleLimit& GraphCapsule = *static_cast<FCapsuleLimit*>(GraphLimit);
		GraphCapsule.Radius = Capsule.Radius;
		GraphCapsule.Length = Capsule.Length;
		break;
	}
	case ECollisionLimitType::Box:
	{
		FBoxLimit& Box = *static_cast<FBoxLimit*>(RuntimeLimit);
		// Each axis is clamped on its own: (5, 5, 5) with (1, 0, -7) becomes (6, 5, 0).
		Box.Extent = (Box.Extent + InScale).ComponentMax(FVector::ZeroVector);
		static_cast<FBoxLimit*>(GraphLimit)->Extent = Box.Extent;
		break;
	}
	default:
		return;
	}
	WriteBackToLimitsAsset(*RuntimeLimit);
}

// Does nothing for limits that belong to the node or to a physics asset. The preview node must be
// set, which holds once a caller has found its runtime limit.
void FBounzelPhysicsEditMode::WriteBackToLimitsAsset(FCollisionLimitBase& RuntimeLimit)
{
	UBounzelPhysicsLimitsDataAsset* const Asset = PreviewRuntimeNode->LimitsDataAsset;
	if (SelectedLimitSource != ECollisionSourceType::DataAsset || !Asset)
	{
		return;
	}
	// Recorded in the drag's transaction, so that an undo takes the asset back with the graph node.
	Asset->Modify();
	Asset->UpdateLimit(&RuntimeLimit);
}

// May be called without a preview node; the asset's name is then logged as None.
void FBounzelPhysicsEditMode::WarnEditFailed() const
{
	UE_LOG(LogBounzelPhysics, Warning, TEXT("Fail to edit limit."));
	if (SelectedLimitSource == ECollisionSourceType::DataAsset)
	{
		const UObject* const Asset = PreviewRuntimeNode ? PreviewRuntimeNode->LimitsDataAsset.Get() : nullptr;
		UE_LOG(LogBounzelPhysics, Warning, TEXT("Please try saving the DataAsset (%s) and compile this ABP."),
			*GetNameSafe(Asset));
	}
}

USkeletalMeshComponent* FBounzelPhysicsEditMode::GetPreviewMeshComponent() const
{
	return GetAnimPreviewScene().GetPreviewMeshComponent();
}

// Only BaseBoneSpace is converted; for the other simulation spaces the value is returned
// unchanged. It reads the preview node unchecked, so callers need a valid selection first.
FVector FBounzelPhysicsEditMode::ToComponentSpace(const FVector& Location) const
{
	if (PreviewRuntimeNode->SimulationSpace != EBounzelPhysicsSimulationSpace::BaseBoneSpace)
	{
		return Location;
	}
	return PreviewRuntimeNode->GetBaseBoneSpace2ComponentSpace().TransformPosition(Location);
}

FQuat FBounzelPhysicsEditMode::ToComponentSpace(const FQuat& Rotation) const
{
	if (PreviewRuntimeNode->SimulationSpace != EBounzelPhysicsSimulationSpace::BaseBoneSpace)
	{
		return Rotation;
	}
	// The limit's own rotation is applied first and the base bone's after it; swapping the factors
	// would turn the limit about the wrong axes.
	return PreviewRuntimeNode->GetBaseBoneSpace2ComponentSpace().GetRotation() * Rotation;
}

#undef LOCTEXT_NAMESPACE
