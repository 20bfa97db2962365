/*
 * Saves the node's own limits or bone constraints as a new data asset. Both exports take the same
 * path: CreateExportPackage asks for a place and refuses a taken name, NewExportAsset makes the
 * object, the node's arrays are copied in, and FinishExport selects, registers and announces the
 * result. A null package or asset ends the export before anything is copied. The new asset is left
 * dirty in memory; writing it to disk is up to the user.
 */
#include "AnimGraphNode_BounzelPhysics.h"

#include "Animation/AnimBlueprint.h"
#include "Animation/AnimInstance.h"
#include "Animation/Skeleton.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "AssetToolsModule.h"
#include "BounzelPhysicsBoneConstraintsDataAsset.h"
#include "BounzelPhysicsLimitsDataAsset.h"
#include "Dialogs/DlgPickAssetPath.h"
#include "Editor.h"
#include "Framework/Notifications/NotificationManager.h"
#include "Misc/MessageDialog.h"
#include "Misc/PackageName.h"
#include "Selection.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "UObject/Package.h"
#include "Widgets/Notifications/SNotificationList.h"

#define LOCTEXT_NAMESPACE "BounzelPhysics"

namespace
{
	// Works on a copy, so the node's own limits keep their source type. The edit mode's
	// DeleteSelectedLimit checks for this mark before it removes a limit from an asset.
	template <typename LimitType>
	TArray<LimitType> CopyAsDataAssetLimits(const TArray<LimitType>& Limits)
	{
		TArray<LimitType> Copies = Limits;
		for (LimitType& Copy : Copies)
		{
			Copy.SourceType = ECollisionSourceType::DataAsset;
		}
		return Copies;
	}

	// Null when no package was chosen or the asset could not be made. Undoable, as assets made in the editor are, so
	// that an undo of an edit in the viewport takes the asset back with the node.
	template <typename AssetType>
	AssetType* NewExportAsset(UPackage* Package, const FString& AssetName)
	{
		// Public and standalone let other packages refer to the asset and keep it from garbage
		// collection while nothing refers to it yet.
		return Package ? NewObject<AssetType>(Package, *AssetName, RF_Public | RF_Standalone | RF_Transactional)
					   : nullptr;
	}

	// The editor's preview instance of the Blueprint; null while no preview runs.
	const UAnimInstance* FindPreviewInstance(const UAnimBlueprint* AnimBlueprint)
	{
		return Cast<UAnimInstance>(AnimBlueprint ? AnimBlueprint->GetObjectBeingDebugged() : nullptr);
	}

	bool DoesAssetExist(const FString& PackageName, const FString& AssetName)
	{
		if (FPackageName::DoesPackageExist(PackageName))
		{
			return true;
		}
		// An asset that was created but not yet saved has no file on disk, so the packages in
		// memory are searched as well.
		UPackage* Package = FindPackage(nullptr, *PackageName);
		return Package && StaticFindObject(UObject::StaticClass(), Package, *AssetName);
	}
}

// Returns null when the dialog is cancelled or the name is taken; OutAssetName is written only on
// success.
UPackage* UAnimGraphNode_BounzelPhysics::CreateExportPackage(FString DialogTitle, FString Suffix,
	FString& OutAssetName) const
{
	const UAnimBlueprint* AnimBlueprint = GetAnimBlueprint();
	// The cast gives both branches one type. Without a Blueprint, the package that holds the node
	// supplies the base name.
	const FString BasePackageName =
		(AnimBlueprint ? static_cast<const UObject*>(AnimBlueprint) : this)->GetOutermost()->GetName();
	FString DefaultPackageName;
	FString DefaultAssetName;
	// Only a suggestion for the dialog: a base of /Game/Hero with "_Collision" gives
	// /Game/Hero_Collision, or a numbered name if that one exists. The user may change it, hence
	// the separate check below.
	FAssetToolsModule::GetModule().Get().CreateUniqueAssetName(BasePackageName, Suffix, DefaultPackageName,
		DefaultAssetName);

	const FText Title = FText::FromString(DialogTitle);
	const FText DefaultAssetPath = FText::FromString(DefaultPackageName);
	// clang-format off
	const TSharedRef<SDlgPickAssetPath> Dialog =
		SNew(SDlgPickAssetPath).Title(Title).DefaultAssetPath(DefaultAssetPath);
	// clang-format on
	if (Dialog->ShowModal() == EAppReturnType::Cancel)
	{
		return nullptr;
	}

	const FString PackageName = Dialog->GetFullAssetPath().ToString();
	const FString AssetName = Dialog->GetAssetName().ToString();
	// Creating the asset over an existing one would replace it without a word.
	if (DoesAssetExist(PackageName, AssetName))
	{
		const FText Message =
			LOCTEXT("ExportAssetExists", "An asset already exists at {0}. Choose another name to export to.");
		FMessageDialog::Open(EAppMsgType::Ok, FText::Format(Message, FText::FromString(PackageName)));
		return nullptr;
	}
	OutAssetName = AssetName;
	return CreatePackage(*PackageName);
}

void UAnimGraphNode_BounzelPhysics::ExportLimitsDataAsset()
{
	FString AssetName;
	// AssetName is filled by the inner call and bound by reference in the outer one, so
	// NewExportAsset sees the chosen name. Passing it by value could hand over the empty string.
	UBounzelPhysicsLimitsDataAsset* Asset = NewExportAsset<
		UBounzelPhysicsLimitsDataAsset>(CreateExportPackage(TEXT("Choose Location for Collision Data Asset"),
											TEXT("_Collision"), AssetName),
		AssetName);
	if (!Asset)
	{
		return;
	}
	// Without a running preview the skeleton stays at its default and the export still goes on.
	if (const UAnimInstance* PreviewInstance = FindPreviewInstance(GetAnimBlueprint()))
	{
		Asset->Skeleton = PreviewInstance->CurrentSkeleton;
	}
	// Only the limits set on the node itself are exported, not those held in the separate
	// LimitsData arrays.
	Asset->SphericalLimits = CopyAsDataAssetLimits(Node.SphericalLimits);
	Asset->CapsuleLimits = CopyAsDataAssetLimits(Node.CapsuleLimits);
	Asset->BoxLimits = CopyAsDataAssetLimits(Node.BoxLimits);
	Asset->PlanarLimits = CopyAsDataAssetLimits(Node.PlanarLimits);
	FinishExport(Asset,
		FText::Format(LOCTEXT("ExportedLimitsDataAsset", "Exposted Limits Data Asset: {0}"),
			FText::FromString(AssetName)));
}

void UAnimGraphNode_BounzelPhysics::ExportBoneConstraintsDataAsset()
{
	FString AssetName;
	UBounzelPhysicsBoneConstraintsDataAsset* Asset = NewExportAsset<UBounzelPhysicsBoneConstraintsDataAsset>(
		CreateExportPackage(TEXT("Choose Location for BoneConstraints Data Asset"), TEXT("_BoneConstraint"), AssetName),
		AssetName);
	if (!Asset)
	{
		return;
	}
	if (const UAnimInstance* PreviewInstance = FindPreviewInstance(GetAnimBlueprint()))
	{
		Asset->PreviewSkeleton = PreviewInstance->CurrentSkeleton.Get();
		Asset->UpdatePreviewBoneList();
	}
	// Sized first, so that each entry can be updated in place and keeps the index of its
	// constraint on the node.
	Asset->BoneConstraintsData.SetNum(Node.BoneConstraints.Num());
	for (int32 Index = 0; Index < Node.BoneConstraints.Num(); ++Index)
	{
		Asset->BoneConstraintsData[Index].Update(Node.BoneConstraints[Index]);
	}
	FinishExport(Asset,
		FText::Format(LOCTEXT("ExportedBoneConstraintsDataAsset", "Exposted BoneConstraints Data Asset: {0}"),
			FText::FromString(AssetName)));
}

void UAnimGraphNode_BounzelPhysics::FinishExport(UObject* CreatedAsset, const FText& Message) const
{
	if (GEditor)
	{
		USelection* SelectedObjects = GEditor->GetSelectedObjects();
		SelectedObjects->DeselectAll();
		SelectedObjects->Select(CreatedAsset);
	}
	// Tells the asset registry about an object that has no file yet, so that the Content Browser
	// can list it; the dirty mark then has the editor offer to save it.
	FAssetRegistryModule::AssetCreated(CreatedAsset);
	CreatedAsset->MarkPackageDirty();
	ShowExportNotification(CreatedAsset, Message);
}

void UAnimGraphNode_BounzelPhysics::ShowExportNotification(UObject* CreatedAsset, const FText& Message) const
{
	FNotificationInfo Info(Message);
	Info.ExpireDuration = 5.0f;
	// The asset may be deleted while the toast still shows.
	const TWeakObjectPtr<UObject> WeakAsset(CreatedAsset);
	Info.Hyperlink = FSimpleDelegate::CreateLambda([WeakAsset]()
	{
		UObject* Asset = WeakAsset.Get();
		if (Asset && GEditor)
		{
			GEditor->GetEditorSubsystem<UAssetEditorSubsystem>()->OpenEditorForAsset(Asset);
		}
	});
	Info.HyperlinkText = LOCTEXT("OpenCreatedAsset", "Open Created Asset");
	// The manager may return no item, in which case there is nothing to mark as successful.
	if (const TSharedPtr<SNotificationItem> Notification = FSlateNotificationManager::Get().AddNotification(Info))
	{
		Notification->SetCompletionState(SNotificationItem::CS_Success);
	}
}

#undef LOCTEXT_NAMESPACE
