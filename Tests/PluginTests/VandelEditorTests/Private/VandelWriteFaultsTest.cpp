// Every file the editor writes over one the user already has, under the write faults of a Windows desk and the
// engine's Move (which removes an existing destination, then moves): the old file stays or the new one is whole.
#include "Panel/SVandelPanel.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileFaultInjection.h"
#include "HAL/FileManager.h"
#include "MainWindow/SVandelWindow.h"
#include "MainWindow/VandelMainWindowTestFixture.h"
#include "MainWindow/VandelSettingsTestFixture.h"
#include "MainWindow/VandelToolBoxTestFixture.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/MessageDialogScript.h"
#include "Misc/Paths.h"
#include "Panel/VandelPanelTestFixture.h"
#include "Shots/VandelShotTestFixture.h"
#include "Testing/DesktopPlatformScript.h"
#include "VandelRecordingProgram.h"
#include "VandelTestWorld.h"
#include "VandelTestWriteFaults.h"
#include "Widgets/Input/SEditableTextBox.h"

namespace
{
	/** What the user's action said about its write. */
	enum class EOutcome : uint8
	{
		Saved,
		Failed,
		/** The action reports nothing either way. */
		Silent,
		/** Anything else: a report that does not match the file, or a window left in the wrong state. */
		Wrong,
	};

	FString Describe(EOutcome Outcome)
	{
		switch (Outcome)
		{
		case EOutcome::Saved:
			return TEXT("saved");
		case EOutcome::Failed:
			return TEXT("failed");
		case EOutcome::Silent:
			return TEXT("silent");
		default:
			return TEXT("wrong");
		}
	}

	/** One write of the editor, reached through the click a user makes. */
	struct FWriteUnderTest
	{
		const TCHAR* Name;
		FString Target;
		/** The action, clicked through its window; what it reported. */
		TFunction<EOutcome()> Act;
		bool bSilent = false;
	};

	TArray<uint8> ReadBytes(const FString& Path)
	{
		TArray<uint8> Bytes;
		FFileHelper::LoadFileToArray(Bytes, *Path);
		return Bytes;
	}

	/** Clicks "确定" in the settings dialog after typing both folders; a failure must be said and keep the dialog. */
	EOutcome SaveFoldersInSettings()
	{
		FScopedMessageDialogScript Dialogs({}, false);
		FVandelMainWindowUnderTest Window;
		Window.GetContent()->SwitchToPanel();
		EOutcome Outcome = EOutcome::Wrong;
		WorkSettingsDialog(Window, [&Outcome](const TSharedRef<SWindow>& Dialog)
		{
			const TArray<TSharedRef<SEditableTextBox>> Boxes =
				FSlateTestDriver::FindAllOfType<SEditableTextBox>(Dialog);
			FSlateTestDriver::Type(Boxes[0], TEXT("D:/new/client"));
			FSlateTestDriver::Type(Boxes[1], TEXT("E:/new/assets"));
			FSlateTestDriver::ClickButton(Dialog, TEXT("确定"));
			// A dialog that asked to close closes on the next frame.
			FSlateTestDriver().Tick();
			const TArray<FShownMessageDialog> Shown = FSlateTestDriver::GetShownMessageDialogs();
			const bool bOpen = FSlateTestDriver::IsOpen(Dialog);
			if (Shown.IsEmpty() && !bOpen)
			{
				Outcome = EOutcome::Saved;
				return;
			}
			if (Shown.Num() == 1 && Shown[0].Message.ToString().StartsWith(TEXT("保存失败: <项目>/vandelcache/"))
				&& bOpen)
			{
				Outcome = EOutcome::Failed;
			}
			FSlateTestDriver::ClickButton(Dialog, TEXT("取消"));
		});
		return Outcome;
	}

	/** Clicks the mix in the tool box, choosing Output as the PNG to write. */
	EOutcome MixChannelsInto(const FString& Base, const FString& Channel, const FString& Output)
	{
		const FScopedDesktopPlatformScript Dialogs;
		FDesktopPlatformScript::AddChosenPaths({Base});
		FDesktopPlatformScript::AddChosenPaths({Channel});
		FDesktopPlatformScript::AddChosenPaths({Output});
		const FMixWindow Window;
		if (!Window.ClickMix())
		{
			return EOutcome::Wrong;
		}
		const FString Status = Window.ReadStatus();
		return Status.StartsWith(TEXT("已生成: "))  ? EOutcome::Saved
			: Status == TEXT("保存失败: ") + Output ? EOutcome::Failed
													: EOutcome::Wrong;
	}

	/** Clicks "▶ 客户端" with chunk 4002 selected: its pak is copied into the client, which then starts. */
	EOutcome StartClientWithPak()
	{
		FVandelRememberedChunk Remembered(TEXT("4002"));
		FVandelMainWindowUnderTest Window;
		Window.GetContent()->SwitchToPanel();
		if (!Window.Click(TEXT("▶ 客户端")))
		{
			return EOutcome::Wrong;
		}
		const FString Status = Window.ReadPanelStatus();
		return Status == TEXT("已复制 pakchunk4002-Windows.pak 到客户端并启动") ? EOutcome::Saved
			: Status.StartsWith(TEXT("复制 pak 失败: "))                        ? EOutcome::Failed
																				: EOutcome::Wrong;
	}

	/** Clicks a category in the screenshot window, which remembers it without a word. */
	EOutcome PickShotCategory()
	{
		const FVandelShotWindowUnderTest Window(TEXT("40001"));
		return Window.ClickCategory(TEXT("头发")) ? EOutcome::Silent : EOutcome::Wrong;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelWriteFaultsTest, "VandelEditor.Files.EachWriteKeepsTheOldFileOrWritesAWholeOne",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FVandelWriteFaultsTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	const FVandelTestProject& Project = World.Project;
	const FString Scratch = Project.GetScratchDir();
	const FString Base = FPaths::Combine(Scratch, TEXT("images/base.png"));
	const FString Channel = FPaths::Combine(Scratch, TEXT("images/channel.png"));
	const FPixelAt Colour = [](int32 X, int32 Y) { return FColor(uint8(X * 30), uint8(Y * 30), 90, 255); };
	if (!TestTrue(TEXT("images written"),
			WriteImage(Base, EImageFile::Png, 8, 8, Colour) && WriteImage(Channel, EImageFile::Png, 8, 8, Colour)))
	{
		return false;
	}
	const FString Client = FPaths::Combine(Scratch, TEXT("Client"));
	SVandelPanel::SaveClientPath(Client);
	PlaceRecordingProgram(FPaths::Combine(Client, TEXT("Windows")), TEXT("vensholm.exe"),
		FPaths::Combine(Scratch, TEXT("client-args.txt")));
	FFileHelper::SaveStringToFile(TEXT("new pak"), *Project.GetCachePath(TEXT("Paks/4002/pakchunk4002-Windows.pak")));
	LoadPanelSession(Project, {TEXT("4002")});
	const FString MixOutput = FPaths::Combine(Scratch, TEXT("Mixed/icon.png"));

	// The client pak first: the settings rows change the client folder it is found by.
	const FWriteUnderTest Writes[] = {
		{TEXT("client pak"), FPaths::Combine(Client, TEXT("Windows/vensholm/Content/Paks/pakchunk4002-Windows.pak")),
			&StartClientWithPak},
		{TEXT("channel mix"), MixOutput, [&]() { return MixChannelsInto(Base, Channel, MixOutput); }},
		{TEXT("screenshot preferences"), GetShotPrefsPath(), &PickShotCategory, true},
		{TEXT("settings: client folder"), Project.GetCachePath(TEXT("clientpath.txt")), &SaveFoldersInSettings},
		{TEXT("settings: asset folder"), Project.GetCachePath(TEXT("assetpath.txt")), &SaveFoldersInSettings},
	};
	const TArray<uint8> OldBytes = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
	for (const FWriteUnderTest& Write : Writes)
	{
		const FString Done = Describe(Write.bSilent ? EOutcome::Silent : EOutcome::Saved);
		const FString Refused = Describe(Write.bSilent ? EOutcome::Silent : EOutcome::Failed);
		RestoreOldFile(Write.Target, OldBytes);
		if (!TestEqual(FString(Write.Name) + TEXT(": without a fault"), Describe(Write.Act()), Done))
		{
			continue;
		}
		const TArray<uint8> NewBytes = ReadBytes(Write.Target);
		TestFalse(FString(Write.Name) + TEXT(": the file changed"), NewBytes == OldBytes);
		for (const FVandelWriteFaultCase& Case : GetVandelWriteFaults())
		{
			const FString What = FString::Printf(TEXT("%s, %s: "), Write.Name, Case.Name);
			RestoreOldFile(Write.Target, OldBytes);
			const TArray<FString> Before = ListFolderEntries(FPaths::GetPath(Write.Target));
			InjectWriteFault(Case.Fault, Write.Target);

			TestEqual(What + TEXT("reported"), Describe(Write.Act()), Case.bKeepsOld ? Refused : Done);
			FFileFaultInjection::ClearAll();
			if (Case.Fault == EVandelWriteFault::FolderInItsPlace)
			{
				TestTrue(What + TEXT("the folder stays"), IFileManager::Get().DirectoryExists(*Write.Target));
			}
			else
			{
				TestTrue(What + (Case.bKeepsOld ? TEXT("the old bytes kept") : TEXT("the new file whole")),
					ReadBytes(Write.Target) == (Case.bKeepsOld ? OldBytes : NewBytes));
			}
			TestEqual(What + TEXT("no temporary file left"), ListFolderEntries(FPaths::GetPath(Write.Target)), Before);

			RestoreOldFile(Write.Target, OldBytes);
			TestEqual(What + TEXT("once the fault is cleared: done"), Describe(Write.Act()), Done);
			TestTrue(What + TEXT("once the fault is cleared: the new file"), ReadBytes(Write.Target) == NewBytes);
		}
		RestoreOldFile(Write.Target, OldBytes);
	}
	return true;
}

#endif
