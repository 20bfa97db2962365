/*
 * Drives the screenshot window for tests and builds the surroundings it needs: a saved login, a
 * scene table, and level or play viewports with known pixels. The opener makes sure a session
 * exists, opens the main panel and clicks its screenshot button; the window class then finds
 * widgets by type, text, tag, tooltip or colour. Widgets are searched for afresh on each call, so
 * readings stay right after the window rebuilds its rows. The viewport helper changes the editor's
 * global play state and puts it back to none when it is destroyed.
 */
#include "VandelShotTestFixture.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/DataTable.h"
#include "Engine/GameViewportClient.h"
#include "Engine/World.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "SLevelViewport.h"
#include "Testing/LevelEditorViewports.h"
#include "Testing/StandInViewports.h"
#include "Tests/ChunkTools/VandelChunkTestAssets.h"
#include "VandelChunkTools.h"
#include "basechunk.h"
#include "VandelLogin.h"
#include "VandelTestEnvironment.h"
#include "Styling/SlateBrush.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SMultiLineEditableTextBox.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	using FRowCombo = SComboBox<TSharedPtr<FString>>;

	// The highlight is the only sign of the chosen category that ReadSelectedCategory looks at, so
	// this must match the window's colour.
	const FLinearColor SelectedCategoryColor(0.15f, 0.55f, 0.25f, 1.0f);
}

// These are the button labels themselves. Buttons are found by this text, so a changed label has
// to be changed here as well.
const TArray<FString> ShotCategories = {TEXT("脸"), TEXT("衣服"), TEXT("头发"), TEXT("饰品")};

FString GetShotPrefsPath()
{
	return FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache"), TEXT("shot_ui.txt"));
}

// Creates the chunk's DataTable asset with default rows, where only the row names matter.
void MakeShotSceneTable(const FString& ChunkId, const TArray<FString>& Rows)
{
	UDataTable* Table =
		FVandelChunkTestAssets::Make<UDataTable>(FVandelChunkTools::ChunkContentPath(ChunkId) + TEXT("/DataTable"));
	// Must be set before the first AddRow, which needs the struct to know how to store a row.
	Table->RowStruct = FSceneConfigRow::StaticStruct();
	for (const FString& Row : Rows)
	{
		Table->AddRow(FName(*Row), FSceneConfigRow());
	}
}

// Leaves a session made by the test alone, so its cookie survives. Otherwise it writes one that
// lists this chunk, with the id escaped so that a quote or backslash in it keeps the JSON valid.
FVandelShotOpener::FVandelShotOpener(const FString& InChunkId) : ChunkId(InChunkId)
{
	if (!FVandelLogin::GetSession().bLoggedIn)
	{
		// A login saved by an earlier editor session; no server answers its address, so it has no cookie.
		const FString Session =
			FString::Printf(TEXT("{\"server_url\":\"http://127.0.0.1:9\",\"username\":\"dev\",\"chunk_ids\":[\"%s\"]}"),
				*ChunkId.ReplaceCharWithEscapedChar());
		FFileHelper::SaveStringToFile(Session,
			*FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache"), TEXT("session.json")),
			FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
		FVandelLogin::LoadSession();
	}
	// Comes last, so that the panel opens with the session already loaded.
	Main = MakeUnique<FVandelPanelWindowUnderTest>(ChunkId);
}

// Finds the window by its exact title, which includes the chunk id. If none opened, it returns a
// blank window, because a shared reference cannot be null; searches for the expected texts then
// find nothing.
TSharedRef<SWindow> FVandelShotOpener::ClickScreenshot() const
{
	Main->Window.Click(TEXT("截图"));
	const TSharedPtr<SWindow> Window = FSlateTestDriver::FindWindow(TEXT("截图上传 - Chunk ") + ChunkId);
	return Window.IsValid() ? Window.ToSharedRef() : SNew(SWindow);
}

// ClickScreenshot uses Main, so the opener base has to be built before the host window base. C++
// builds bases in the order the class declares them, whatever the order written here.
FVandelShotWindowUnderTest::FVandelShotWindowUnderTest(const FString& ChunkId)
	: FVandelShotOpener(ChunkId), FVandelHostWindow(ClickScreenshot())
{
}

// Returns a name only when exactly one button is highlighted. None or several give an empty
// string, so a highlight left behind on an old category shows up as a failure.
FString FVandelShotWindowUnderTest::ReadSelectedCategory() const
{
	TArray<FString> Selected;
	for (const FString& Category : ShotCategories)
	{
		const TSharedPtr<SButton> Button = FindButton(Category);
		if (Button.IsValid()
			&& FSlateTestDriver::ReadColor(Button.ToSharedRef()).GetSpecifiedColor().Equals(SelectedCategoryColor))
		{
			Selected.Add(Category);
		}
	}
	return Selected.Num() == 1 ? Selected[0] : FString();
}

bool FVandelShotWindowUnderTest::ClickCategory(const FString& Category) const
{
	return Click(Category);
}

// Found by its label, which must be present: converting an empty pointer to a shared reference
// asserts.
TSharedRef<SCheckBox> FVandelShotWindowUnderTest::GetPortraitBox() const
{
	return FSlateTestDriver::FindWithText<SCheckBox>(GetWindow(), TEXT("竖屏截图(9:16)")).ToSharedRef();
}

bool FVandelShotWindowUnderTest::IsPortrait() const
{
	return GetPortraitBox()->IsChecked();
}

bool FVandelShotWindowUnderTest::SetPortrait(bool bPortrait) const
{
	return FSlateTestDriver::SetChecked(GetPortraitBox(),
		bPortrait ? ECheckBoxState::Checked : ECheckBoxState::Unchecked);
}

// Found by tag because its text is the very thing being read.
FString FVandelShotWindowUnderTest::ReadFileName() const
{
	return FSlateTestDriver::ReadText(
		FSlateTestDriver::FindWithTag<STextBlock>(GetWindow(), TEXT("VandelShotFileName")).ToSharedRef());
}

bool FVandelShotWindowUnderTest::TypeName(const FString& Name) const
{
	return FSlateTestDriver::Type(FSlateTestDriver::FindByType<SEditableTextBox>(GetWindow()).ToSharedRef(), Name);
}

bool FVandelShotWindowUnderTest::TypeSceneText(const FString& Text) const
{
	return FSlateTestDriver::Type(FSlateTestDriver::FindByType<SMultiLineEditableTextBox>(GetWindow()).ToSharedRef(),
		Text);
}

// The widget's own text must equal the whole of Text, so part of a longer message does not count.
// The first match must also be able to interact.
bool FVandelShotWindowUnderTest::IsShown(const FString& Text) const
{
	const TSharedPtr<SWidget> Widget =
		FSlateTestDriver::FindFirst(GetWindow(), [&Text](const TSharedRef<SWidget>& Candidate)
	{ return FSlateTestDriver::GetOwnText(Candidate).ToString() == Text; });
	return Widget.IsValid() && FSlateTestDriver::CanInteract(Widget.ToSharedRef());
}

TSharedRef<SWidget> FVandelShotWindowUnderTest::GetSceneCombo() const
{
	return FSlateTestDriver::FindByType<FRowCombo>(GetWindow()).ToSharedRef();
}

TArray<FString> FVandelShotWindowUnderTest::ListSceneRows() const
{
	return FSlateTestDriver::ListItems(GetSceneCombo());
}

FString FVandelShotWindowUnderTest::ReadSceneRow() const
{
	return FSlateTestDriver::ReadText(GetSceneCombo());
}

bool FVandelShotWindowUnderTest::PickSceneRow(const FString& Row) const
{
	return FSlateTestDriver::PickItem(GetSceneCombo(), Row);
}

// Reads the size set on the brush, not the widget's layout on screen, and rounds it to whole
// pixels: 326.25 reads as 326.
FIntPoint FVandelShotWindowUnderTest::ReadPreviewSize() const
{
	const FVector2D Size = FSlateTestDriver::FindByType<SImage>(GetWindow())->GetImage()->GetImageSize();
	return FIntPoint(FMath::RoundToInt(Size.X), FMath::RoundToInt(Size.Y));
}

// The object behind the brush. Comparing two results tells whether the preview was replaced, even
// by a picture of the same size.
const UObject* FVandelShotWindowUnderTest::ReadPreviewResource() const
{
	return FSlateTestDriver::FindByType<SImage>(GetWindow())->GetImage()->GetResourceObject();
}

TArray<FString> FVandelShotWindowUnderTest::ReadServerRows() const
{
	// A row's name button is the one whose tooltip offers to preview what it shows.
	TArray<FString> Rows;
	for (const TSharedRef<SButton>& Button : FSlateTestDriver::FindAllOfType<SButton>(GetWindow()))
	{
		const FString Name = FSlateTestDriver::ReadText(Button);
		// Comparing addresses makes sure the tooltip belongs to this very button. A download
		// button reads 下载, and no tooltip says "预览 下载", so it is skipped. Two rows with the same
		// name would be listed once, as the search returns a single widget.
		if (FSlateTestDriver::FindWithToolTip<SButton>(GetWindow(), TEXT("预览 ") + Name).Get() == &Button.Get())
		{
			Rows.Add(Name);
		}
	}
	return Rows;
}

// Separators have no text or tag to search for, so they are counted as borders in their own
// colour, white at 8% opacity.
int32 FVandelShotWindowUnderTest::CountServerRowSeparators() const
{
	const FLinearColor SeparatorColor(1.0f, 1.0f, 1.0f, 0.08f);
	return FSlateTestDriver::FindAll(GetWindow(), [&SeparatorColor](const TSharedRef<SWidget>& Candidate)
	{
		return dynamic_cast<SBorder*>(&Candidate.Get()) != nullptr
			&& FSlateTestDriver::ReadColor(Candidate).GetSpecifiedColor().Equals(SeparatorColor);
	}).Num();
}

TSharedPtr<SWidget> FVandelShotWindowUnderTest::FindByToolTip(const FString& ToolTip) const
{
	return FSlateTestDriver::FindWithToolTip<SButton>(GetWindow(), ToolTip);
}

// A missing button gives false instead of an assertion, so the caller's check reports it.
bool FVandelShotWindowUnderTest::ClickByToolTip(const FString& ToolTip) const
{
	const TSharedPtr<SWidget> Button = FindByToolTip(ToolTip);
	return Button.IsValid() && FSlateTestDriver::Click(Button.ToSharedRef());
}

FLinearColor FVandelShotWindowUnderTest::ReadRowNameColor(const FString& FileName) const
{
	const TSharedPtr<SWidget> Name = FSlateTestDriver::FindWithText<STextBlock>(GetWindow(), FileName);
	// Black stands for a missing row. It is neither the white of a selected name nor the light
	// blue of the others, so a check for either fails.
	return Name.IsValid() ? FSlateTestDriver::ReadColor(Name.ToSharedRef()).GetSpecifiedColor() : FLinearColor::Black;
}

// Starts with no level viewports, so one left open by an earlier test cannot be captured by
// mistake.
FVandelCaptureViewports::FVandelCaptureViewports()
{
	FLevelEditorViewports::CloseAll();
}

FVandelCaptureViewports::~FVandelCaptureViewports()
{
	StopPlay();
	FLevelEditorViewports::CloseAll();
}

// Opens a perspective viewport at the origin and gives it the pixels a capture should read.
FViewport& FVandelCaptureViewports::OpenLevelViewport(FIntPoint Size, const TArray<FColor>& Pixels)
{
	Level = FLevelEditorViewports::Open(LVT_Perspective, FVector::ZeroVector);
	FStandInViewports::SetPixels(*Level->GetActiveViewport(), Size, Pixels);
	return *Level->GetActiveViewport();
}

// Imitates a running game by setting the two globals, the play world and the game viewport. The
// viewport client points at a member of this object, so the object must outlive the play session.
void FVandelCaptureViewports::StartPlay(FIntPoint Size, const TArray<FColor>& Pixels)
{
	PlayWorld = UWorld::CreateWorld(EWorldType::Game, false);
	GEditor->PlayWorld = PlayWorld;
	GEngine->GameViewport = NewObject<UGameViewportClient>();
	GEngine->GameViewport->Viewport = &GameViewport;
	FStandInViewports::SetPixels(GameViewport, Size, Pixels);
}

void FVandelCaptureViewports::StopPlay()
{
	// Lets the destructor call this whether or not play was started, and makes a second call
	// harmless.
	if (PlayWorld == nullptr)
	{
		return;
	}
	// The globals are cleared before the world is destroyed, so nothing can reach it through them
	// while it goes away.
	GEditor->PlayWorld = nullptr;
	GEngine->GameViewport = nullptr;
	PlayWorld->DestroyWorld(false);
	PlayWorld = nullptr;
}

#endif
