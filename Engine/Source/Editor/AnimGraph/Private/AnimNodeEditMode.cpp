/*
 * Turns viewport widget drags into edits of the selected graph node. EnterMode stores the node
 * pair, StartTracking opens a drag, InputDelta routes each movement to the virtual DoRotation,
 * DoTranslation and DoScale, and EndTracking closes the drag. The flags bManipulating and
 * bInTransaction carry the drag's state between these calls. Most of the other methods are neutral
 * defaults for derived modes to override, and the two Convert functions help such modes turn
 * component-space changes into the space a bone control works in.
 */
#include "AnimNodeEditMode.h"

#include "AnimGraphNode_Base.h"
#include "Components/SkeletalMeshComponent.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "EditorModeManager.h"
#include "UnrealClient.h"

#define LOCTEXT_NAMESPACE "AnimNodeEditMode"

namespace
{
	FCompactPoseBoneIndex FindCompactIndex(const USkeletalMeshComponent* SkelComp,
		const FCSPose<FCompactHeapPose>& MeshBases, const FName& BoneName)
	{
		// The result is INDEX_NONE for a null component as well as for a name the mesh lacks, so
		// callers need only test the returned index.
		const int32 MeshIndex = SkelComp ? SkelComp->GetBoneIndex(BoneName) : INDEX_NONE;
		if (MeshIndex == INDEX_NONE)
		{
			return FCompactPoseBoneIndex(INDEX_NONE);
		}
		// A pose may hold fewer bones than the mesh, so the mesh index has to be mapped through
		// the pose's own bone container before it can address the pose.
		return MeshBases.GetPose().GetBoneContainer().MakeCompactPoseIndex(FMeshPoseBoneIndex(MeshIndex));
	}

	// The component-space transform of the bone that Space is relative to; false when there is none.
	bool FindSpaceTransform(const USkeletalMeshComponent* SkelComp, FCSPose<FCompactHeapPose>& MeshBases,
		const FName& BoneName, const EBoneControlSpace Space, FTransform& OutSpaceTransform)
	{
		if (!MeshBases.GetPose().IsValid())
		{
			return false;
		}
		FCompactPoseBoneIndex BoneIndex = FindCompactIndex(SkelComp, MeshBases, BoneName);
		if (Space == BCS_ParentBoneSpace && BoneIndex.IsValid())
		{
			// The root has no parent, so asking for its parent space gives an invalid index and
			// the function returns false below.
			BoneIndex = MeshBases.GetPose().GetParentBoneIndex(BoneIndex);
		}
		if (!BoneIndex.IsValid())
		{
			return false;
		}
		// May compute and cache component-space transforms on demand, which is why MeshBases is
		// not const.
		OutSpaceTransform = MeshBases.GetComponentSpaceTransform(BoneIndex);
		return true;
	}
}

FAnimNodeEditMode::FAnimNodeEditMode() = default;

ECoordSystem FAnimNodeEditMode::GetWidgetCoordinateSystem() const
{
	return COORD_Local;
}

UE::Widget::EWidgetMode FAnimNodeEditMode::GetWidgetMode() const
{
	return UE::Widget::WM_None;
}

UE::Widget::EWidgetMode FAnimNodeEditMode::ChangeToNextWidgetMode(UE::Widget::EWidgetMode CurWidgetMode)
{
	return UE::Widget::WM_None;
}

bool FAnimNodeEditMode::SetWidgetMode(UE::Widget::EWidgetMode InWidgetMode)
{
	return false;
}

FName FAnimNodeEditMode::GetSelectedBone() const
{
	return NAME_None;
}

void FAnimNodeEditMode::EnterMode(UAnimGraphNode_Base* InEditorNode, FAnimNode_Base* InRuntimeNode)
{
	// The nodes are stored before the virtual widget getters run, so that an override can already
	// read them. The mode keeps plain pointers and does not own the nodes.
	AnimNode = InEditorNode;
	RuntimeAnimNode = InRuntimeNode;
	GetModeManager()->SetCoordSystem(GetWidgetCoordinateSystem());
	GetModeManager()->SetWidgetMode(GetWidgetMode());
}

void FAnimNodeEditMode::ExitMode()
{
	AnimNode = nullptr;
	RuntimeAnimNode = nullptr;
}

void FAnimNodeEditMode::Exit()
{
	// The mode can be left in the middle of a drag, before EndTracking; an open transaction would
	// then swallow later edits.
	if (bInTransaction && GEditor)
	{
		GEditor->EndTransaction();
	}
	bInTransaction = false;
	bManipulating = false;
	FAnimationEditMode::Exit();
}

void FAnimNodeEditMode::Render(const FSceneView* View, FViewport* Viewport, FPrimitiveDrawInterface* PDI)
{
	++NumBaseRenders;
}

void FAnimNodeEditMode::DrawHUD(FEditorViewportClient* ViewportClient, FViewport* Viewport, const FSceneView* View,
	FCanvas* Canvas)
{
	++NumBaseHUDDraws;
}

bool FAnimNodeEditMode::HandleClick(FEditorViewportClient* InViewportClient, HHitProxy* HitProxy,
	const FViewportClick& Click)
{
	return false;
}

FVector FAnimNodeEditMode::GetWidgetLocation() const
{
	return FVector::ZeroVector;
}

bool FAnimNodeEditMode::StartTracking(FEditorViewportClient* InViewportClient, FViewport* InViewport)
{
	// Without a widget there is nothing to drag: bManipulating stays false and InputDelta ignores
	// the movement.
	if (!ShouldDrawWidget())
	{
		return false;
	}
	bManipulating = true;
	return true;
}

bool FAnimNodeEditMode::EndTracking(FEditorViewportClient* InViewportClient, FViewport* InViewport)
{
	// bInTransaction is set only by the first InputDelta of a drag, so a click without movement
	// has no transaction to end and leaves no undo step.
	if (bInTransaction && GEditor)
	{
		GEditor->EndTransaction();
	}
	bInTransaction = false;
	// Kept before the flag is cleared, because the return value tells whether a drag was in
	// progress.
	const bool bWasManipulating = bManipulating;
	bManipulating = false;
	return bWasManipulating;
}

bool FAnimNodeEditMode::InputKey(FEditorViewportClient* InViewportClient, FViewport* InViewport, FKey InKey,
	EInputEvent InEvent)
{
	return false;
}

bool FAnimNodeEditMode::InputDelta(FEditorViewportClient* InViewportClient, FViewport* InViewport, FVector& InDrag,
	FRotator& InRot, FVector& InScale)
{
	if (!bManipulating)
	{
		return false;
	}
	// One drag is one undoable step of the graph node.
	if (!bInTransaction && GEditor && AnimNode)
	{
		GEditor->BeginTransaction(LOCTEXT("EditSkelControlNodeTransaction", "Edit Skeletal Control Node"));
		// Modify records the node only if it is transactional and a transaction is open, so both
		// come first. It must also run before the Do calls below, or undo would restore values
		// that were already changed.
		AnimNode->SetFlags(RF_Transactional);
		AnimNode->Modify();
		bInTransaction = true;
	}
	const UE::Widget::EWidgetMode WidgetMode = GetModeManager()->GetWidgetMode();
	// WM_TranslateRotateZ passes this test and the next, so one movement can both rotate and
	// translate; the other modes reach at most one handler.
	if (WidgetMode == UE::Widget::WM_Rotate || WidgetMode == UE::Widget::WM_TranslateRotateZ)
	{
		DoRotation(InRot);
	}
	if (WidgetMode == UE::Widget::WM_Translate || WidgetMode == UE::Widget::WM_TranslateRotateZ)
	{
		DoTranslation(InDrag);
	}
	if (WidgetMode == UE::Widget::WM_Scale)
	{
		DoScale(InScale);
	}
	if (InViewport)
	{
		InViewport->Invalidate();
	}
	return true;
}

bool FAnimNodeEditMode::GetCustomDrawingCoordinateSystem(FMatrix& InMatrix, void* InData)
{
	return false;
}

bool FAnimNodeEditMode::GetCustomInputCoordinateSystem(FMatrix& InMatrix, void* InData)
{
	// Goes through the virtual drawing version, so a derived mode that overrides only that one
	// gets the same axes for input.
	return GetCustomDrawingCoordinateSystem(InMatrix, InData);
}

bool FAnimNodeEditMode::ShouldDrawWidget() const
{
	return true;
}

FVector FAnimNodeEditMode::ConvertCSVectorToBoneSpace(const USkeletalMeshComponent* SkelComp, FVector& InCSVector,
	FCSPose<FCompactHeapPose>& MeshBases, const FName& BoneName, const EBoneControlSpace Space)
{
	if (Space == BCS_WorldSpace || Space == BCS_ComponentSpace)
	{
		return InCSVector;
	}
	FTransform SpaceTransform;
	if (!FindSpaceTransform(SkelComp, MeshBases, BoneName, Space, SpaceTransform))
	{
		// With no bone to measure against, a zero vector makes the drag change nothing.
		return FVector::ZeroVector;
	}
	// Undoes the bone's rotation and scale but ignores its position, as suits a direction. For an
	// unrotated bone with scale 2, a drag of (10, 0, 0) becomes (5, 0, 0).
	return SpaceTransform.InverseTransformVector(InCSVector);
}

FQuat FAnimNodeEditMode::ConvertCSRotationToBoneSpace(const USkeletalMeshComponent* SkelComp, FRotator& InCSRotator,
	FCSPose<FCompactHeapPose>& MeshBases, const FName& BoneName, const EBoneControlSpace Space)
{
	const FQuat DeltaQuat = InCSRotator.Quaternion();
	if (Space == BCS_WorldSpace || Space == BCS_ComponentSpace)
	{
		return DeltaQuat;
	}
	FTransform SpaceTransform;
	if (!FindSpaceTransform(SkelComp, MeshBases, BoneName, Space, SpaceTransform))
	{
		return FQuat::Identity;
	}
	// The same turn about the same axis, seen from the bone.
	const FQuat SpaceRotation = SpaceTransform.GetRotation();
	// For a bone yawed 90 degrees, whose X axis points along component Y, a 30 degree turn about
	// component X becomes 30 degrees about the bone's negative Y. The angle is kept and only the
	// axis changes.
	FQuat Result = SpaceRotation.Inverse() * DeltaQuat * SpaceRotation;
	Result.Normalize();
	return Result;
}

#undef LOCTEXT_NAMESPACE
