/*
 * Builds the panel's fixed frame and toolbar, restores the last selected chunk and provides the
 * small helpers the other operations rely on. Construction first creates the empty chunk bar box
 * and the action panel, then restores the selection, fills the bar and scrolls to the selected
 * button, so each step finds what the one before it made. SelectedChunkId is the shared state: the
 * toolbar's enabled states and handlers read it when they run, so a new selection needs no toolbar
 * rebuild. The toolbar handlers report their outcome through SetStatus.
 */
#include "Panel/SVandelPanel.h"

#include "ChunkTools/VandelChunkAssets.h"
#include "ContentBrowserModule.h"
#include "Editor.h"
#include "Engine/DataTable.h"
#include "IContentBrowserSingleton.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "Panel/VandelPanelColors.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "UObject/Package.h"
#include "VandelChunkTools.h"
#include "VandelUploader.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SVandelPanel"

void SVandelPanel::Construct(const FArguments& InArgs)
{
	// clang-format off
	ChildSlot
	[
		SNew(SBorder)
		.BorderImage(FAppStyle::GetBrush(TEXT("ToolPanel.GroupBorder")))
		.Padding(0.0f)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(8.0f, 6.0f, 8.0f, 2.0f)
			[
				BuildToolbarButtons()
			]
			+ SVerticalBox::Slot()
			.FillHeight(0.5f)
			.Padding(12.0f, 8.0f, 12.0f, 8.0f)
			[
				SAssignNew(ChunkBarBox, SBox)
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(SBorder)
				.BorderImage(FAppStyle::GetBrush(TEXT("WhiteBrush")))
				.BorderBackgroundColor(FLinearColor(0.12f, 0.12f, 0.15f, 1.0f))
				.Padding(FMargin(0.0f, 1.0f, 0.0f, 1.0f))
			]
			+ SVerticalBox::Slot()
			.FillHeight(0.7f)
			[
				BuildActionPanel()
			]
		]
	];
	// clang-format on

	FString RememberedChunk;
	// An empty stored value counts as no selection; OnChunkClicked writes exactly that when the
	// user deselects a chunk.
	if (GConfig && GConfig->GetString(TEXT("Vandel"), TEXT("LastSelectedChunk"), RememberedChunk, GEditorPerProjectIni)
		&& !RememberedChunk.IsEmpty())
	{
		SelectedChunkId = RememberedChunk;
	}
	// The selection must be restored before this call, because BuildChunkBar starts a status check
	// for a selected chunk at its end. It also fills ChunkButtons and ChunkScrollBox, which the
	// scroll below looks up.
	ChunkBarBox->SetContent(BuildChunkBar());
	if (!SelectedChunkId.IsEmpty())
	{
		ScrollToSelectedChunk();
	}

	RegisterFileSelection();
	// AddSP holds the panel weakly, so the engine-wide save event does not keep a closed panel
	// alive.
	UPackage::PackageSavedWithContextEvent.AddSP(this, &SVandelPanel::OnPackageSaved);
}

SVandelPanel::~SVandelPanel()
{
	// The event outlives the panel, so the binding made in Construct is taken out here.
	UPackage::PackageSavedWithContextEvent.RemoveAll(this);
	ReleaseFileSelection();
}

void SVandelPanel::SetTransferProgressDelegate(const FOnVandelTransferProgress& InDelegate)
{
	// Skips the copy when the caller passes the panel's own delegate.
	if (&InDelegate != &TransferProgressDelegate)
	{
		TransferProgressDelegate = InDelegate;
	}
}

void SVandelPanel::SetStatus(const FString& Text, const FLinearColor& Color)
{
	// The text block comes from BuildActionPanel, so a call before that has nowhere to write and
	// is dropped.
	if (!StatusText.IsValid())
	{
		return;
	}
	StatusText->SetText(FText::FromString(Text));
	StatusText->SetColorAndOpacity(Color);
}

bool SVandelPanel::IsSpecialChunk() const
{
	// The first three tests match whole number ranges, while 3002 is matched in full: 2001 and
	// 5010 are special, 3001 is not.
	return IsChunkPrefix(TEXT("2")) || IsChunkPrefix(TEXT("5")) || IsChunkPrefix(TEXT("6"))
		|| SelectedChunkId.Equals(TEXT("3002"), ESearchCase::IgnoreCase);
}

bool SVandelPanel::IsChunkPrefix(const TCHAR* Prefix) const
{
	return !SelectedChunkId.IsEmpty() && Prefix && *Prefix
		&& SelectedChunkId.StartsWith(Prefix, ESearchCase::IgnoreCase);
}

bool SVandelPanel::HasSelectedChunkFolder() const
{
	// Used as the enabled state of toolbar and material buttons, so the disk is asked again
	// whenever Slate evaluates them. A folder created later enables the buttons without a rebuild.
	return !SelectedChunkId.IsEmpty() && FPaths::DirectoryExists(FVandelChunkTools::ChunkDiskDir(SelectedChunkId));
}

bool SVandelPanel::CheckSelectedChunkIdIsSafe()
{
	FString Error;
	// The validator supplies the reason in Error, which is shown as it is; the status line stays
	// untouched when the id passes.
	if (FVandelChunkAssets::CheckChunkId(SelectedChunkId, Error))
	{
		return true;
	}
	SetStatus(Error, VandelPanelColors::Warning);
	return false;
}

TSharedRef<SWidget> SVandelPanel::BuildToolbarButtons()
{
	const TAttribute<bool> HasChunkFolder = MakeAttributeSP(this, &SVandelPanel::HasSelectedChunkFolder);
	// The subfolder buttons need both an existing folder and an id that starts with 4, so for
	// chunk 2001 only the first two buttons can be enabled.
	const TAttribute<bool> HasCharacterChunkFolder =
		TAttribute<bool>::CreateLambda([this]() { return HasSelectedChunkFolder() && IsChunkPrefix(TEXT("4")); });
	// The Groom style set may not be registered, in which case the lookup gives null and the
	// closed folder icon stands in.
	const ISlateStyle* const GroomStyle = FSlateStyleRegistry::FindSlateStyle(TEXT("Groom"));
	const FSlateBrush* const GroomBrush = GroomStyle
		? GroomStyle->GetBrush(TEXT("ClassIcon.GroomAsset"))
		: FAppStyle::GetBrush(TEXT("ContentBrowser.AssetTreeFolderClosed"));

	struct FToolbarButton
	{
		const FSlateBrush* Image;
		FText ToolTip;
		TAttribute<bool> bEnabled;
		FOnClicked OnClicked;
	};
	// One row makes one button. The empty string passed to OnBrowseFolder stands for the chunk's
	// own folder, and the other rows name a folder below it.
	const FToolbarButton Buttons[] = {
		{FAppStyle::GetBrush(TEXT("ClassIcon.DataTable")), LOCTEXT("TipOpenDT", "打开当前 Chunk 的 DataTable"),
			HasChunkFolder, FOnClicked::CreateSP(this, &SVandelPanel::OnOpenDataTable)},
		{FAppStyle::GetBrush(TEXT("ContentBrowser.AssetTreeFolderClosed")),
			LOCTEXT("TipBrowseChunk", "进入当前 Chunk 文件夹"), HasChunkFolder,
			FOnClicked::CreateSP(this, &SVandelPanel::OnBrowseFolder, FString())},
		{GroomBrush, LOCTEXT("TipBrowseGrooms", "进入 Grooms 文件夹"), HasCharacterChunkFolder,
			FOnClicked::CreateSP(this, &SVandelPanel::OnBrowseFolder, FString(TEXT("Grooms")))},
		{FAppStyle::GetBrush(TEXT("ClassIcon.Material")), LOCTEXT("TipBrowseMaterials", "进入 Materials 文件夹"),
			HasCharacterChunkFolder,
			FOnClicked::CreateSP(this, &SVandelPanel::OnBrowseFolder, FString(TEXT("Materials")))},
		{FAppStyle::GetBrush(TEXT("ClassIcon.SkeletalMesh")), LOCTEXT("TipBrowseMesh", "进入 Mesh 文件夹"),
			HasCharacterChunkFolder, FOnClicked::CreateSP(this, &SVandelPanel::OnBrowseFolder, FString(TEXT("Mesh")))},
		{FAppStyle::GetBrush(TEXT("ClassIcon.Texture2D")), LOCTEXT("TipBrowseTextures", "进入 Textures 文件夹"),
			HasCharacterChunkFolder,
			FOnClicked::CreateSP(this, &SVandelPanel::OnBrowseFolder, FString(TEXT("Textures")))},
	};

	const TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
	const int32 Count = UE_ARRAY_COUNT(Buttons);
	for (int32 Index = 0; Index < Count; ++Index)
	{
		// The gap belongs to the left button of each pair: with six buttons, indices 0 to 4 get 4
		// units on the right and index 5 gets none, which keeps the row flush with its edge.
		const FToolbarButton& Button = Buttons[Index];
		// clang-format off
		Row->AddSlot()
		.FillWidth(1.0f)
		.Padding(0.0f, 0.0f, Index + 1 < Count ? 4.0f : 0.0f, 0.0f)
		[
			SNew(SButton)
			.ContentPadding(FMargin(6.0f, 4.0f, 6.0f, 4.0f))
			.HAlign(HAlign_Center)
			.VAlign(VAlign_Center)
			.ToolTipText(Button.ToolTip)
			.IsEnabled(Button.bEnabled)
			.OnClicked(Button.OnClicked)
			[
				SNew(SImage)
				.Image(Button.Image)
			]
		];
		// clang-format on
	}
	return Row;
}

FReply SVandelPanel::OnBrowseFolder(const FString& SubFolder)
{
	// The handler checks the selection itself instead of relying on the button's enabled state,
	// since an empty id names no folder.
	if (SelectedChunkId.IsEmpty())
	{
		SetStatus(VandelPanelTexts::SelectChunkFirst, VandelPanelColors::Warning);
		return FReply::Handled();
	}
	FContentBrowserModule& ContentBrowser =
		FModuleManager::LoadModuleChecked<FContentBrowserModule>(TEXT("ContentBrowser"));
	FString Path = FVandelChunkTools::ChunkContentPath(SelectedChunkId);
	if (!SubFolder.IsEmpty())
	{
		Path += TEXT("/") + SubFolder;
	}
	// The flags leave locked content browsers alone, bring the browser to the front and reuse an
	// open one instead of spawning another.
	ContentBrowser.Get().SyncBrowserToFolders({Path}, false, true, NAME_None, false);
	SetStatus(FString::Printf(TEXT("已定位到: %s"), *Path), VandelPanelColors::Success);
	return FReply::Handled();
}

FReply SVandelPanel::OnOpenDataTable()
{
	if (SelectedChunkId.IsEmpty())
	{
		SetStatus(VandelPanelTexts::SelectChunkFirst, VandelPanelColors::Warning);
		return FReply::Handled();
	}
	const FString Path = FVandelChunkAssets::DataTablePackage(SelectedChunkId);
	// A null result covers a table that has not been created yet, so it is reported as a warning
	// that tells the user to create the label first.
	UDataTable* const DataTable = FVandelChunkAssets::LoadIfPresent<UDataTable>(Path);
	if (!DataTable)
	{
		SetStatus(FString::Printf(TEXT("DataTable 不存在: %s（请先创建标签）"), *Path), VandelPanelColors::Warning);
		return FReply::Handled();
	}
	// Both the editor and its subsystem can be null, and the two cases share one error message.
	UAssetEditorSubsystem* const AssetEditors =
		GEditor ? GEditor->GetEditorSubsystem<UAssetEditorSubsystem>() : nullptr;
	if (!AssetEditors)
	{
		SetStatus(TEXT("无法打开资产编辑器子系统"), VandelPanelColors::Error);
		return FReply::Handled();
	}
	AssetEditors->OpenEditorForAsset(DataTable);
	SetStatus(FString::Printf(TEXT("已打开 DataTable: %s"), *Path), VandelPanelColors::Success);
	return FReply::Handled();
}

#undef LOCTEXT_NAMESPACE
