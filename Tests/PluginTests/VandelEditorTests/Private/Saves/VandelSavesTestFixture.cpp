/*
 * Hosts the save manager or the backup window in a real Slate window and drives it by walking the
 * widget tree. FVandelHostWindow owns that window and finds buttons by the text they show; the two
 * derived classes find lists, selectors and entries by widget type, position or tool tip, so a new
 * layout order breaks the lookups here. Only the window itself is kept: each read searches the
 * tree afresh, which lets the waits see rows that were rebuilt meanwhile. The free functions
 * prepare and read save files and count what the test server received.
 */
#include "VandelSavesTestFixture.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformMisc.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Saves/SVandelBackupWindow.h"
#include "Saves/SVandelSaveWindow.h"
#include "VandelLogin.h"
#include "VandelSaveClient.h"
#include "VandelTestEnvironment.h"
#include "VandelTestServer.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/Notifications/SProgressBar.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	using FOptionCombo = SComboBox<TSharedPtr<FString>>;

	/** The texts of a panel's children, each child's first text. */
	TArray<FString> ReadChildTexts(const TSharedRef<SWidget>& Panel)
	{
		TArray<FString> Texts;
		FChildren* Children = Panel->GetChildren();
		// A widget without a child list gives no texts, just like an empty panel.
		for (int32 Index = 0; Children && Index < Children->Num(); ++Index)
		{
			Texts.Add(FSlateTestDriver::ReadText(Children->GetChildAt(Index)));
		}
		return Texts;
	}
}

FVandelHostWindow::FVandelHostWindow(const FString& Title, const TSharedRef<SWidget>& Content)
	: Window(SNew(SWindow).Title(FText::FromString(Title)).ClientSize(FVector2D(1000.0, 640.0))[Content])
{
	FSlateApplication::Get().AddWindow(Window);
}

FVandelHostWindow::FVandelHostWindow(const TSharedRef<SWindow>& OpenWindow) : Window(OpenWindow)
{
}

// An adopted window is destroyed here too, not just one this object opened. The open check is
// needed because a test may already have closed it.
FVandelHostWindow::~FVandelHostWindow()
{
	if (FSlateTestDriver::IsOpen(Window))
	{
		FSlateApplication::Get().DestroyWindowImmediately(Window);
	}
}

TSharedPtr<SButton> FVandelHostWindow::FindButton(const FString& Text) const
{
	return FSlateTestDriver::FindWithText<SButton>(Window, Text);
}

// False covers both a missing and a disabled button; a test that has to tell them apart also asks
// FindButton.
bool FVandelHostWindow::CanUse(const FString& Text) const
{
	const TSharedPtr<SButton> Button = FindButton(Text);
	return Button.IsValid() && FSlateTestDriver::CanInteract(Button.ToSharedRef());
}

bool FVandelHostWindow::Click(const FString& Text) const
{
	return FSlateTestDriver::ClickButton(Window, Text);
}

TSharedRef<SWidget> FVandelHostWindow::GetStatusLine() const
{
	// The windows must tag their status text with this name: ToSharedRef asserts on null, so a
	// missing line stops the run instead of reading as empty.
	return FSlateTestDriver::FindWithTag<STextBlock>(Window, TEXT("VandelWindowStatus")).ToSharedRef();
}

FString FVandelHostWindow::ReadStatus() const
{
	return FSlateTestDriver::ReadText(GetStatusLine());
}

FLinearColor FVandelHostWindow::ReadStatusColor() const
{
	return FSlateTestDriver::ReadColor(GetStatusLine()).GetSpecifiedColor();
}

bool FVandelHostWindow::WaitForStatus(const FString& Text) const
{
	return PumpUntil([this, &Text]() { return ReadStatus() == Text; });
}

FVandelSaveWindowUnderTest::FVandelSaveWindowUnderTest(const FString& ChunkId)
	: FVandelHostWindow(TEXT("Save manager under test"), SNew(SVandelSaveWindow).ChunkId(ChunkId))
{
}

TArray<FString> FVandelSaveWindowUnderTest::ReadRows(int32 ListIndex) const
{
	// Each list is the one vertical box of its scroll box: the local list first, the server list second.
	const TSharedRef<SScrollBox> List = FSlateTestDriver::FindAllOfType<SScrollBox>(GetWindow())[ListIndex];
	return ReadChildTexts(FSlateTestDriver::FindByType<SVerticalBox>(List).ToSharedRef());
}

TArray<FString> FVandelSaveWindowUnderTest::ReadLocalRows() const
{
	return ReadRows(0);
}

TArray<FString> FVandelSaveWindowUnderTest::ReadServerRows() const
{
	return ReadRows(1);
}

bool FVandelSaveWindowUnderTest::WaitForServerRows(const TArray<FString>& Rows) const
{
	return PumpUntil([this, &Rows]() { return ReadServerRows() == Rows; });
}

TSharedPtr<SButton> FVandelSaveWindowUnderTest::FindRowButton(bool bServer, const FString& FileName,
	const FString& Label) const
{
	const TSharedRef<SScrollBox> List = FSlateTestDriver::FindAllOfType<SScrollBox>(GetWindow())[bServer ? 1 : 0];
	const TSharedPtr<SWidget> Row = FSlateTestDriver::FindFirst(List, [&FileName](const TSharedRef<SWidget>& Widget)
	{
		// The three spaces and the bracket belong to the match: "a.sav" finds "a.sav   (1 KB)" but
		// not "a.sav2   (1 KB)".
		return dynamic_cast<SHorizontalBox*>(&Widget.Get()) != nullptr
			&& FSlateTestDriver::ReadText(Widget).StartsWith(FileName + TEXT("   ("), ESearchCase::CaseSensitive);
	});
	// Searches inside the matching row only, since other rows can carry a button with the same
	// label.
	return Row.IsValid() ? FSlateTestDriver::FindWithText<SButton>(Row.ToSharedRef(), Label) : nullptr;
}

bool FVandelSaveWindowUnderTest::ClickRowButton(bool bServer, const FString& FileName, const FString& Label) const
{
	const TSharedPtr<SButton> Button = FindRowButton(bServer, FileName, Label);
	return Button.IsValid() && FSlateTestDriver::Click(Button.ToSharedRef());
}

FString FVandelSaveWindowUnderTest::ReadSelectedCategory() const
{
	// Has to agree with the tint the window gives its selected category; Equals below allows a
	// small tolerance. All four buttons must exist, as ToSharedRef asserts on null.
	const FLinearColor SelectedColor(0.95f, 0.6f, 0.2f, 0.55f);
	TArray<FString> Selected;
	for (const TCHAR* Label : {TEXT("灯光"), TEXT("场景"), TEXT("相机"), TEXT("角色")})
	{
		if (FSlateTestDriver::ReadColor(FindButton(Label).ToSharedRef()).GetSpecifiedColor().Equals(SelectedColor))
		{
			Selected.Add(Label);
		}
	}
	return Selected.Num() == 1 ? Selected[0] : FString();
}

TSharedRef<SWidget> FVandelSaveWindowUnderTest::GetCombo(int32 Index) const
{
	// Counts only combo boxes over shared strings, in the order found: 0 is the location selector,
	// 1 the scope selector.
	return FSlateTestDriver::FindAllOfType<FOptionCombo>(GetWindow())[Index];
}

TArray<FString> FVandelSaveWindowUnderTest::ListLocations() const
{
	return FSlateTestDriver::ListItems(GetCombo(0));
}

TArray<FString> FVandelSaveWindowUnderTest::ListScopes() const
{
	return FSlateTestDriver::ListItems(GetCombo(1));
}

bool FVandelSaveWindowUnderTest::PickLocation(const FString& Label) const
{
	return FSlateTestDriver::PickItem(GetCombo(0), Label);
}

bool FVandelSaveWindowUnderTest::PickScope(const FString& Label) const
{
	return FSlateTestDriver::PickItem(GetCombo(1), Label);
}

FString FVandelSaveWindowUnderTest::ReadScope() const
{
	return FSlateTestDriver::ReadText(GetCombo(1));
}

FString GetProjectSaveDir(const FString& Category)
{
	return FPaths::ProjectSavedDir() / TEXT("SaveGames") / Category;
}

FString GetLauncherSaveDir(const FString& Category)
{
	return FPlatformMisc::GetEnvironmentVariable(TEXT("LOCALAPPDATA")) / TEXT("vensholm/Saved/SaveGames") / Category;
}

FString WriteSave(const FString& Folder, const FString& Name, int64 Size)
{
	TArray<uint8> Bytes;
	// Plain filler, because only the length counts. Size has to fit TArray's 32-bit count, and 0
	// writes an empty file.
	Bytes.Init('s', Size);
	const FString Path = Folder / Name;
	FFileHelper::SaveArrayToFile(Bytes, *Path);
	return Path;
}

FString WriteSaveText(const FString& Folder, const FString& Name, const FString& Text)
{
	const FString Path = Folder / Name;
	// Raw UTF-8 bytes rather than SaveStringToFile, which by default picks the encoding by the
	// text's characters.
	FFileHelper::SaveArrayToFile(Utf8Bytes(Text), *Path);
	return Path;
}

FString ReadTextOrMissing(const FString& Path)
{
	FString Text;
	// An empty file reads as "", which keeps it apart from a missing one.
	return FFileHelper::LoadFileToString(Text, *Path) ? Text : FString(TEXT("<missing>"));
}

TArray<uint8> Utf8Bytes(const FString& Text)
{
	const FTCHARToUTF8 Utf8(*Text);
	// Length leaves out the terminator, and the array copies the bytes because the converter's
	// buffer ends with this function. One "头" becomes three bytes.
	return TArray<uint8>(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
}

FVandelBackupWindowUnderTest::FVandelBackupWindowUnderTest(const FString& ChunkId)
	: FVandelHostWindow(TEXT("Backup window under test"), SNew(SVandelBackupWindow).ChunkId(ChunkId))
{
}

TArray<FString> FVandelBackupWindowUnderTest::ReadEntries() const
{
	return ReadChildTexts(FSlateTestDriver::FindByType<SWrapBox>(GetWindow()).ToSharedRef());
}

FLinearColor FVandelBackupWindowUnderTest::ReadEntryTint(const FString& Name) const
{
	const TSharedPtr<SButton> Entry = FSlateTestDriver::FindWithToolTip<SButton>(GetWindow(), Name);
	// White stands for "no such entry", so a test expecting a white tint should also check that
	// the entry exists.
	return Entry.IsValid() ? FSlateTestDriver::ReadColor(Entry.ToSharedRef()).GetSpecifiedColor() : FLinearColor::White;
}

bool FVandelBackupWindowUnderTest::ClickEntry(const FString& Name) const
{
	const TSharedPtr<SButton> Entry = FSlateTestDriver::FindWithToolTip<SButton>(GetWindow(), Name);
	return Entry.IsValid() && FSlateTestDriver::Click(Entry.ToSharedRef());
}

bool FVandelBackupWindowUnderTest::WaitForEntries(const TArray<FString>& Entries) const
{
	return PumpUntil([this, &Entries]() { return ReadEntries() == Entries; });
}

bool FVandelBackupWindowUnderTest::TypeName(const FString& Name) const
{
	return FSlateTestDriver::Type(FSlateTestDriver::FindByType<SEditableTextBox>(GetWindow()).ToSharedRef(), Name);
}

FString FVandelBackupWindowUnderTest::ReadName() const
{
	return FSlateTestDriver::ReadText(FSlateTestDriver::FindByType<SEditableTextBox>(GetWindow()).ToSharedRef());
}

float FVandelBackupWindowUnderTest::ReadProgress() const
{
	// An unset percent reads as -1, outside the 0 to 1 of real progress.
	return FSlateTestDriver::ReadPercent(FSlateTestDriver::FindByType<SProgressBar>(GetWindow()).ToSharedRef())
		.Get(-1.0f);
}

int32 CountSettledRequests(FVandelTestServer& Server, const FString& Path)
{
	// The window never lists scopes, so this request stays out of every count a test makes.
	const TSharedRef<bool> bAnswered = MakeShared<bool>(false);
	FVandelSaveClient::ListScopes(Server.GetBaseUrl(),
		[bAnswered](bool, const TArray<TPair<FString, FString>>&, const FString&) { *bAnswered = true; });
	// The flag is shared rather than a captured local, because a late answer may come after this
	// function has returned.
	PumpUntil([bAnswered]() { return *bAnswered; });
	return Server.GetRequests(Path).Num();
}

#endif
