/*
 * Puts the main window widget into a real Slate window and reads or clicks its controls through
 * FSlateTestDriver. Lookups search the live widget tree on each call and cache nothing, so a
 * result holds only for that moment. The remembered chunk goes through the per-project editor
 * config and must be written before the window that restores it is built. The helpers for held
 * transfers log in if needed, delay one server path, write the file to send and only then start
 * the uploader.
 */
#include "VandelMainWindowTestFixture.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "MainWindow/SVandelLoginWidget.h"
#include "MainWindow/SVandelWindow.h"
#include "Misc/AutomationTest.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Panel/SVandelPanel.h"
#include "VandelChunkTools.h"
#include "VandelLogin.h"
#include "VandelTestWorld.h"
#include "VandelUploader.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Notifications/SProgressBar.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	// The constructor and destructor of FVandelRememberedChunk must share this section and key, or
	// the selection would outlive its test.
	const TCHAR* const RememberedChunkSection = TEXT("Vandel");
	const TCHAR* const RememberedChunkKey = TEXT("LastSelectedChunk");

	/** Long enough for any test to finish while the server still holds the request. */
	constexpr int32 HoldMilliseconds = 20000;
}

FVandelRememberedChunk::FVandelRememberedChunk(const FString& ChunkId)
{
	GConfig->SetString(RememberedChunkSection, RememberedChunkKey, *ChunkId, GEditorPerProjectIni);
}

// Removes the key instead of putting an earlier value back. With "4001" set outside and an empty
// id nested inside, no chunk is remembered once the inner object ends.
FVandelRememberedChunk::~FVandelRememberedChunk()
{
	GConfig->RemoveKey(RememberedChunkSection, RememberedChunkKey, GEditorPerProjectIni);
}

// Content is declared before Window, so the widget already exists when it is slotted into the
// window here.
FVandelMainWindowUnderTest::FVandelMainWindowUnderTest()
	: Content(SNew(SVandelWindow))
	, Window(SNew(SWindow)
			  .Title(FText::FromString(TEXT("Vandel under test")))
			  .ClientSize(FVector2D(1080.0, 760.0))[Content])
{
	FSlateApplication::Get().AddWindow(Window);
}

FVandelMainWindowUnderTest::~FVandelMainWindowUnderTest()
{
	// A test may have closed the window itself, so it is destroyed only while still open. The
	// immediate form leaves no window waiting for a later tick, where it could still be counted.
	if (FSlateTestDriver::IsOpen(Window))
	{
		FSlateApplication::Get().DestroyWindowImmediately(Window);
	}
}

TSharedPtr<SWidget> FVandelMainWindowUnderTest::FindButton(const FString& Text) const
{
	return FSlateTestDriver::FindWithText<SButton>(Window, Text);
}

bool FVandelMainWindowUnderTest::CanUse(const FString& Text) const
{
	const TSharedPtr<SWidget> Widget = FindButton(Text);
	return Widget.IsValid() && FSlateTestDriver::CanInteract(Widget.ToSharedRef());
}

bool FVandelMainWindowUnderTest::Click(const FString& Text) const
{
	return FSlateTestDriver::ClickButton(Window, Text);
}

bool FVandelMainWindowUnderTest::IsPanelShown() const
{
	// The panel can be found even while hidden, so its presence alone proves nothing; the usable
	// log-out button tells the two views apart.
	return CanUse(TEXT("退出")) && FSlateTestDriver::FindByType<SVandelPanel>(Window).IsValid();
}

TSharedPtr<SVandelPanel> FVandelMainWindowUnderTest::GetPanel() const
{
	return FSlateTestDriver::FindByType<SVandelPanel>(Window);
}

TSharedRef<SWidget> FVandelMainWindowUnderTest::FindLoginStatus() const
{
	// ToSharedRef asserts on null: a missing tag stops the run here instead of returning an empty
	// text.
	return FSlateTestDriver::FindWithTag<STextBlock>(Window, TEXT("VandelLoginStatus")).ToSharedRef();
}

FString FVandelMainWindowUnderTest::ReadLoginStatus() const
{
	return FSlateTestDriver::ReadText(FindLoginStatus());
}

FLinearColor FVandelMainWindowUnderTest::ReadLoginStatusColor() const
{
	return FSlateTestDriver::ReadColor(FindLoginStatus()).GetSpecifiedColor();
}

FString FVandelMainWindowUnderTest::ReadPanelStatus() const
{
	return FSlateTestDriver::ReadText(FindPanelStatus());
}

FLinearColor FVandelMainWindowUnderTest::ReadPanelStatusColor() const
{
	return FSlateTestDriver::ReadColor(FindPanelStatus()).GetSpecifiedColor();
}

TSharedRef<SWidget> FVandelMainWindowUnderTest::FindPanelStatus() const
{
	return FSlateTestDriver::FindWithTag<STextBlock>(Window, TEXT("VandelPanelStatus")).ToSharedRef();
}

TSharedRef<SWidget> FVandelMainWindowUnderTest::GetUserBox() const
{
	// Found by position: the account box is first and the password box second, so a text box added
	// ahead of them would shift both.
	return FSlateTestDriver::FindAllOfType<SEditableTextBox>(Window)[0];
}

TSharedRef<SWidget> FVandelMainWindowUnderTest::GetPasswordBox() const
{
	return FSlateTestDriver::FindAllOfType<SEditableTextBox>(Window)[1];
}

TSharedRef<SWidget> FVandelMainWindowUnderTest::GetRememberBox() const
{
	return FSlateTestDriver::FindWithText<SCheckBox>(Window, TEXT("记住登录状态")).ToSharedRef();
}

float FVandelMainWindowUnderTest::ReadUpperProgress() const
{
	// The window's own two progress lines come last: the login form's banner holds one more.
	const TArray<TSharedRef<SProgressBar>> Bars = FSlateTestDriver::FindAllOfType<SProgressBar>(Window);
	// With three bars this reads index 1, and the lower line is index 2. An unset percentage
	// becomes -1, which cannot be mistaken for a fraction from 0 to 1.
	return FSlateTestDriver::ReadPercent(Bars[Bars.Num() - 2]).Get(-1.0f);
}

float FVandelMainWindowUnderTest::ReadLowerProgress() const
{
	return FSlateTestDriver::ReadPercent(FSlateTestDriver::FindAllOfType<SProgressBar>(Window).Last()).Get(-1.0f);
}

FVandelPanelWindowUnderTest::FVandelPanelWindowUnderTest(const FString& ChunkId) : Remembered(ChunkId)
{
	// Remembered is declared before Window, so the chunk is in the config before the widget is
	// built, and the window is gone before the key is removed.
	Window.GetContent()->SwitchToPanel();
}

namespace
{
	/** Logs a developer in (unless someone is) and makes the server hold every request for Path. */
	bool LogInAndHold(FAutomationTestBase& Test, const FVandelServerWorld& World, const FString& Path)
	{
		if (!FVandelLogin::GetSession().bLoggedIn && !World.LogInAsDeveloper()->bOk)
		{
			Test.AddError(TEXT("The developer could not log in"));
			return false;
		}
		// The delay has to be set before the caller starts its transfer, or the first request
		// could be answered at once.
		FVandelServerFault Hold;
		Hold.DelayMilliseconds = HoldMilliseconds;
		World.Server->SetFault(Path, Hold);
		return true;
	}
}

bool StartHeldPakUpload(FAutomationTestBase& Test, const FVandelServerWorld& World, const FString& ChunkId)
{
	if (!LogInAndHold(Test, World, TEXT("/admin/developer/check-file-exists")))
	{
		return false;
	}
	WritePak(ChunkId);
	const FVandelSession& Session = FVandelLogin::GetSession();
	// Both delegates are left unbound; the caller learns of the start from IsUploading alone.
	FVandelUploader::UploadChunk(ChunkId, Session.ServerUrl, Session.CookieFile, FOnVandelTransferDone(),
		FOnVandelTransferProgress());
	return Test.TestTrue(TEXT("the pak upload started"), FVandelUploader::IsUploading());
}

bool StartHeldBackup(FAutomationTestBase& Test, const FVandelServerWorld& World, const FString& ChunkId)
{
	if (!LogInAndHold(Test, World, TEXT("/admin/developer/backup-upload")))
	{
		return false;
	}
	// Gives the backup a file to send. It holds plain text, not a loadable asset.
	FFileHelper::SaveStringToFile(TEXT("asset"),
		*FPaths::Combine(FVandelChunkTools::ChunkDiskDir(ChunkId), TEXT("Held.uasset")));
	const FVandelSession& Session = FVandelLogin::GetSession();
	FVandelUploader::BackupChunkUAssets(ChunkId, ChunkId + TEXT("_held"), Session.ServerUrl, Session.CookieFile,
		FOnVandelTransferDone(), FOnVandelTransferProgress());
	return Test.TestTrue(TEXT("the backup started"), FVandelUploader::IsBackupBusy());
}

int32 CountOpenWindows(const FString& Title)
{
	return FSlateTestDriver::GetOpenWindows()
		.FilterByPredicate([&Title](const TSharedRef<SWindow>& Window)
	{
		// FString's == ignores case, so the exact match is asked for explicitly.
		return Window->GetTitle().ToString().Equals(Title, ESearchCase::CaseSensitive);
	}).Num();
}

void WritePak(const FString& ChunkId)
{
	// Chunk 4001 gives vandelcache/Paks/4001/pakchunk4001-Windows.pak under the project folder.
	// The file holds the three letters "pak", enough to exist but not to mount.
	const FString PakFile = FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache/Paks"), ChunkId,
		FString::Printf(TEXT("pakchunk%s-Windows.pak"), *ChunkId));
	FFileHelper::SaveStringToFile(TEXT("pak"), *PakFile);
}

#endif
