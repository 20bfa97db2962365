/*
 * Builds the action panel and runs the operations its buttons start: chunk preparation, material
 * instances, a stage light and the eye folder. The widgets are built once and follow the selection
 * through attributes that read SelectedChunkId, so changing the chunk shows, hides or enables
 * buttons without a rebuild. A click reaches a panel method, which checks what it needs, lets
 * FVandelChunkTools or the editor do the work and writes the result to the status line. That line
 * is created here too, so SetStatus shows nothing until BuildActionPanel has run.
 */
#include "Panel/SVandelPanel.h"

#include "ContentBrowserModule.h"
#include "Editor.h"
#include "Engine/Blueprint.h"
#include "Engine/World.h"
#include "IContentBrowserSingleton.h"
#include "LevelEditor.h"
#include "Modules/ModuleManager.h"
#include "Panel/VandelPanelColors.h"
#include "SLevelViewport.h"
#include "Styling/CoreStyle.h"
#include "VandelChunkTools.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SVandelPanel"

namespace
{
	const FLinearColor MaterialsLabelColor(0.7f, 0.7f, 0.7f, 1.0f);
	const FLinearColor MaterialGroupColor(0.55f, 0.78f, 1.0f, 1.0f);
	const FLinearColor StageLightFailureColor(1.0f, 0.4f, 0.4f, 1.0f);

	const TCHAR* const StageLightBlueprint = TEXT("/vandel/BluePrints/scence/linelight");
	const TCHAR* const EyeFolder = TEXT("/vandel/BluePrints/eye");

	/** One of the action panel's large buttons. */
	TSharedRef<SButton> MakeActionButton(const FText& Label, const FText& ToolTip, const TAttribute<bool>& bEnabled,
		const FOnClicked& OnClicked)
	{
		// clang-format off
		return SNew(SButton)
			.ContentPadding(FMargin(16.0f, 6.0f))
			.ToolTipText(ToolTip)
			.IsEnabled(bEnabled)
			.OnClicked(OnClicked)
			[
				SNew(STextBlock)
				.Font(FCoreStyle::GetDefaultFontStyle("Bold", 14))
				.Text(Label)
			];
		// clang-format on
	}

	/** Where the level editor's first viewport camera stands; the origin without one. */
	FVector GetViewportCameraLocation()
	{
		// GetModuleChecked asserts on a module that is not loaded, so this test has to come first.
		if (!FModuleManager::Get().IsModuleLoaded(TEXT("LevelEditor")))
		{
			return FVector::ZeroVector;
		}
		const TSharedPtr<SLevelViewport> Viewport =
			FModuleManager::GetModuleChecked<FLevelEditorModule>(TEXT("LevelEditor")).GetFirstActiveLevelViewport();
		// There may be no active viewport, and a viewport may have no client, so both are tested
		// before the camera is read.
		const TSharedPtr<FEditorViewportClient> Client = Viewport.IsValid() ? Viewport->GetViewportClient() : nullptr;
		return Client.IsValid() ? Client->GetViewLocation() : FVector::ZeroVector;
	}
}

TSharedRef<SWidget> SVandelPanel::BuildActionPanel()
{
	const TAttribute<bool> HasSelection =
		TAttribute<bool>::CreateLambda([this]() { return !SelectedChunkId.IsEmpty(); });
	// Turns a condition into a visibility that is evaluated again as Slate asks for it. Collapsed,
	// unlike Hidden, gives up the widget's space, so the buttons below move up.
	const auto VisibleWhen = [](TFunction<bool()> Condition)
	{
		return TAttribute<EVisibility>::CreateLambda(
			[Condition]() { return Condition() ? EVisibility::Visible : EVisibility::Collapsed; });
	};
	// Click handlers hold the panel weakly, so the buttons inside the panel do not keep it alive
	// through their own delegates.
	const TWeakPtr<SVandelPanel> WeakPanel = SharedThis(this);
	const auto CallPanel = [WeakPanel](FReply (SVandelPanel::*Handler)())
	{
		// Pinning keeps the panel alive while the handler runs. If the panel is already gone, the
		// click is reported as handled and nothing else happens.
		return FOnClicked::CreateLambda([WeakPanel, Handler]()
		{
			const TSharedPtr<SVandelPanel> Panel = WeakPanel.Pin();
			return Panel.IsValid() ? ((*Panel).*Handler)() : FReply::Handled();
		});
	};
	// Without a selection IsSpecialChunk is false, so the material buttons are visible then but
	// disabled, because HasSelectedChunkFolder is false as well.
	const TAttribute<EVisibility> MaterialsVisibility = VisibleWhen([this]() { return !IsSpecialChunk(); });

	// clang-format off
	return SNew(SBox)
		.Padding(16.0f)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(0.0f, 0.0f, 0.0f, 10.0f)
			[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0.0f, 0.0f, 0.0f, 6.0f)
				[
					MakeActionButton(LOCTEXT("CreateBtn", "创建标签"), LOCTEXT("CreateTip", "创建 PrimaryAssetLabel(固定烘培)与 DataTable(FCharacterConfig)"),
						HasSelection, CallPanel(&SVandelPanel::OnCreateAssetsClicked))
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0.0f, 0.0f, 0.0f, 4.0f)
				[
					SNew(SBox)
					.Visibility(MaterialsVisibility)
					[
						SNew(STextBlock)
						.Font(FCoreStyle::GetDefaultFontStyle("Regular", 12))
						.ColorAndOpacity(MaterialsLabelColor)
						.Text(LOCTEXT("MaterialsLabel", "创建材质实例:"))
					]
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				[
					SNew(SBox)
					.Visibility(MaterialsVisibility)
					[
						BuildMaterialButtons()
					]
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0.0f, 0.0f, 0.0f, 6.0f)
				[
					SNew(SBox)
					.Visibility(VisibleWhen([this]() { return IsChunkPrefix(TEXT("6")); }))
					[
						MakeActionButton(LOCTEXT("CreatePetBtn", "创建伴宠 Actor"),
							LOCTEXT("CreatePetTip", "确保 /Game/pet/<id>/BP_<id> 存在(从模板 /vandel/BluePrints/pet/pet_actor 建子类)。已存在则跳过。"),
							HasSelection, CallPanel(&SVandelPanel::OnCreatePetActorClicked))
					]
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0.0f, 0.0f, 0.0f, 6.0f)
				[
					SNew(SBox)
					.Visibility(VisibleWhen([this]() { return IsChunkPrefix(TEXT("2")) || IsChunkPrefix(TEXT("5")); }))
					[
						MakeActionButton(LOCTEXT("AddLightBtn", "添加舞台灯光"), LOCTEXT("AddLightTip", "把 /vandel/BluePrints/scence/linelight 实例到当前关卡(放在视口相机处)"),
							true, CallPanel(&SVandelPanel::OnAddStageLightClicked))
					]
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0.0f, 0.0f, 0.0f, 6.0f)
				[
					SNew(SBox)
					.Visibility(VisibleWhen([this]() { return SelectedChunkId.Equals(TEXT("3002"), ESearchCase::IgnoreCase); }))
					[
						MakeActionButton(LOCTEXT("EyeBtn", "制作高光贴图"), LOCTEXT("EyeTip", "打开 /vandel/BluePrints/eye (高光贴图/渲染目标所在目录)"),
							true, CallPanel(&SVandelPanel::OnOpenEyeFolderClicked))
					]
				]
			]
			+ SVerticalBox::Slot()
			.FillHeight(1.0f)
			[
				SAssignNew(StatusText, STextBlock)
				.Tag(TEXT("VandelPanelStatus"))
				.AutoWrapText(true)
				.Font(FCoreStyle::GetDefaultFontStyle("Regular", 12))
			]
		];
	// clang-format on
}

TSharedRef<SWidget> SVandelPanel::BuildMaterialButtons()
{
	// The buttons are laid out in two passes: the first collects the group names, the second walks
	// the whole table once per group. Rows of one group therefore need not stand next to each
	// other in the table.
	const TArray<FVandelParentMaterial>& Table = FVandelChunkTools::ParentMaterialTable();
	TArray<FString> Groups;
	for (const FVandelParentMaterial& Row : Table)
	{
		// Group names are compared without case and kept in order of first appearance, so rows
		// with the groups Skin, Hair, skin give two headings, Skin and then Hair.
		if (!Groups.ContainsByPredicate(
				[&Row](const FString& Group) { return Group.Equals(Row.Group, ESearchCase::IgnoreCase); }))
		{
			Groups.Add(Row.Group);
		}
	}

	const TSharedRef<SVerticalBox> Box = SNew(SVerticalBox);
	for (const FString& Group : Groups)
	{
		const TSharedRef<SWrapBox> Wrap = SNew(SWrapBox).UseAllottedSize(true);
		// Index stays the row's position in the whole table, because the click handler passes it
		// on to CreateMaterialInstance. If rows 0 and 2 share a group, its buttons carry 0 and 2,
		// not 0 and 1; a counter per group would create the wrong material.
		for (int32 Index = 0; Index < Table.Num(); ++Index)
		{
			const FVandelParentMaterial& Row = Table[Index];
			if (!Row.Group.Equals(Group, ESearchCase::IgnoreCase))
			{
				continue;
			}
			// clang-format off
			Wrap->AddSlot()
			.Padding(0.0f, 0.0f, 6.0f, 4.0f)
			[
				SNew(SButton)
				.ContentPadding(FMargin(12.0f, 4.0f))
				.ToolTipText(FText::FromString(FString::Printf(TEXT("创建 %s (%s)"), *Row.Label, *Row.Name)))
				.IsEnabled(this, &SVandelPanel::HasSelectedChunkFolder)
				.OnClicked(this, &SVandelPanel::OnCreateMaterialClicked, Index)
				[
					SNew(STextBlock)
					.Font(FCoreStyle::GetDefaultFontStyle("Regular", 12))
					.Text(FText::FromString(Row.Label))
				]
			];
			// clang-format on
		}
		// clang-format off
		Box->AddSlot()
		.AutoHeight()
		.Padding(0.0f, 2.0f, 0.0f, 3.0f)
		[
			SNew(STextBlock)
			.Font(FCoreStyle::GetDefaultFontStyle("Bold", 11))
			.ColorAndOpacity(MaterialGroupColor)
			.Text(FText::FromString(Group))
		];
		// The wrap box was filled above but is added only now, so that the group's heading comes
		// before its buttons.
		Box->AddSlot()
		.AutoHeight()
		.Padding(0.0f, 0.0f, 0.0f, 4.0f)
		[
			Wrap
		];
		// clang-format on
	}
	return Box;
}

FReply SVandelPanel::PrepareSelectedChunk(const FString& MissingSelectionText)
{
	// Callers differ only in the text shown for a missing selection; everything after this check
	// is the same for them.
	if (SelectedChunkId.IsEmpty())
	{
		SetStatus(MissingSelectionText, VandelPanelColors::Warning);
		return FReply::Handled();
	}
	FString Log;
	const bool bOk = FVandelChunkTools::PrepareChunk(SelectedChunkId, Log);
	// The log is shown on failure too, and only the colour tells the two outcomes apart.
	SetStatus(Log, bOk ? VandelPanelColors::Success : VandelPanelColors::Error);
	return FReply::Handled();
}

FReply SVandelPanel::OnCreateAssetsClicked()
{
	return PrepareSelectedChunk(VandelPanelTexts::SelectChunkFirst);
}

FReply SVandelPanel::OnCreatePetActorClicked()
{
	// Runs the same preparation as the create button. The prompt names the 6xxx range, but the
	// id's prefix is not tested here; the button's visibility restricts it to such chunks.
	return PrepareSelectedChunk(TEXT("请先选一个 6xxx 伴宠 chunk"));
}

FReply SVandelPanel::OnCreateMaterialClicked(int32 Index)
{
	if (SelectedChunkId.IsEmpty())
	{
		SetStatus(VandelPanelTexts::SelectChunkFirst, VandelPanelColors::Warning);
		return FReply::Handled();
	}
	FString Message;
	// Index must be a row of ParentMaterialTable, as BuildMaterialButtons bound it. Message is
	// shown for success and failure alike.
	const bool bOk = FVandelChunkTools::CreateMaterialInstance(SelectedChunkId, Index, Message);
	SetStatus(Message, bOk ? VandelPanelColors::Success : VandelPanelColors::Error);
	return FReply::Handled();
}

FReply SVandelPanel::OnAddStageLightClicked()
{
	const UBlueprint* const Blueprint = LoadObject<UBlueprint>(nullptr, StageLightBlueprint);
	// A blueprint that did not load and one without a generated class both end as null here and
	// share the message below.
	UClass* const LightClass = Blueprint ? Blueprint->GeneratedClass.Get() : nullptr;
	if (!LightClass)
	{
		SetStatus(FString::Printf(TEXT("找不到舞台灯光蓝图: %s"), StageLightBlueprint), StageLightFailureColor);
		return FReply::Handled();
	}
	// The light goes into the world being edited, not into a running play session, so it becomes
	// part of the level.
	UWorld* const World = GEditor ? GEditor->GetEditorWorldContext().World() : nullptr;
	if (!World)
	{
		SetStatus(TEXT("拿不到编辑器世界, 无法放置灯光"), StageLightFailureColor);
		return FReply::Handled();
	}
	// Without a level viewport this is the origin, and the light is placed there rather than
	// refused.
	const FVector Location = GetViewportCameraLocation();
	const FRotator Rotation = FRotator::ZeroRotator;
	FActorSpawnParameters Parameters;
	// The camera may stand inside or close to geometry. AlwaysSpawn places the light regardless of
	// collision, where another setting could move it or refuse the spawn.
	Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
	AActor* const Light = World->SpawnActor(LightClass, &Location, &Rotation, Parameters);
	if (!Light)
	{
		SetStatus(TEXT("舞台灯光实例化失败"), StageLightFailureColor);
		return FReply::Handled();
	}
	// The old selection is cleared without a notification and SelectActor then sends one, so
	// listeners see a single change that ends with only the new light selected. GEditor needs no
	// test here, because World could only come from it.
	GEditor->SelectNone(false, true);
	GEditor->SelectActor(Light, true, true);
	// The coordinates are rounded to whole units for display, so 120.6 reads as 121; the actor is
	// spawned at the exact location.
	SetStatus(FString::Printf(TEXT("已添加舞台灯光: %s (位置 %.0f, %.0f, %.0f)"), *Light->GetName(), Location.X,
				  Location.Y, Location.Z),
		VandelPanelColors::Success);
	return FReply::Handled();
}

FReply SVandelPanel::OnOpenEyeFolderClicked()
{
	FContentBrowserModule& ContentBrowser =
		FModuleManager::LoadModuleChecked<FContentBrowserModule>(TEXT("ContentBrowser"));
	// Needs no selected chunk, since the folder is a fixed plug-in path. Locked browsers are left
	// alone and the content browser takes the focus.
	ContentBrowser.Get().SyncBrowserToFolders({EyeFolder}, false, true);
	SetStatus(FString::Printf(TEXT("已打开高光贴图目录: %s"), EyeFolder), VandelPanelColors::Success);
	return FReply::Handled();
}

#undef LOCTEXT_NAMESPACE
