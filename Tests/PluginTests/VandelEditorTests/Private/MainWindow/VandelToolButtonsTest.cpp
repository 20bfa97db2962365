/*
 * Walks one main window through the states that decide which tool buttons show and which respond,
 * from the login form to a removed pak. Each row of a table enters its state from the one before
 * it, so the order of rows is part of the test. After each step the buttons are described as one
 * string and compared with the row's expected string, then the unusable ones are clicked to check
 * that the click is not delivered. Packaging jobs are held by a file that does not exist yet,
 * which lets the running state be inspected before the job ends.
 */
#include "MainWindow/SVandelWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Tests/ChunkTools/VandelChunkTestAssets.h"
#include "VandelChunkTools.h"
#include "VandelMainWindowTestFixture.h"
#include "VandelPackager.h"
#include "VandelTestPackaging.h"
#include "VandelTestWorld.h"
#include "VandelUploader.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/SWindow.h"

namespace
{
	constexpr EAutomationTestFlags ToolButtonsTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	/** A tool button as the user finds it: by its label, or by its tooltip when it shows an image. */
	struct FToolButton
	{
		const TCHAR* Name;
		const TCHAR* Label;
		const TCHAR* ToolTip;
	};

	// The order here is the order of the cells in each Expected string, so a button added or moved
	// here has to be added or moved in those strings too. A null Label means the button is looked
	// up by its tooltip.
	const FToolButton ToolButtons[] = {
		{TEXT("preview"), TEXT("▶ 预览角色"), nullptr},
		{TEXT("screenshot"), TEXT("截图"), nullptr},
		{TEXT("toolbox"), nullptr, TEXT("工具箱：通道混合等贴图小工具")},
		{TEXT("settings"), nullptr, TEXT("插件设置: 配置客户端/资产地址, 一键配置着色器/渲染")},
		{TEXT("backup"), TEXT("备份资产"), nullptr},
		{TEXT("dependency"), TEXT("依赖"), nullptr},
		{TEXT("pakfolder"), TEXT("Pak目录"), nullptr},
		{TEXT("packlist"), TEXT("Pak文档"), nullptr},
		{TEXT("failure"), TEXT("打开pak目录"), nullptr},
	};

	TSharedPtr<SWidget> FindToolButton(const FVandelMainWindowUnderTest& Window, const FToolButton& Button)
	{
		if (Button.Label != nullptr)
		{
			return Window.FindButton(Button.Label);
		}
		return FSlateTestDriver::FindWithToolTip<SButton>(Window.GetWindow(), Button.ToolTip);
	}

	/** Each tool button as "name=on", "name=off" (shown, disabled), "name=hidden" or "name=missing". */
	FString DescribeToolButtons(const FVandelMainWindowUnderTest& Window)
	{
		TArray<FString> Cells;
		for (const FToolButton& Button : ToolButtons)
		{
			const TSharedPtr<SWidget> Widget = FindToolButton(Window, Button);
			// The order of these checks matters: a missing widget cannot be asked anything, and a
			// hidden button is reported as hidden whether or not it is also disabled.
			const TCHAR* State = !Widget.IsValid()                    ? TEXT("missing")
				: !Widget->IsVisibleInHierarchy()                     ? TEXT("hidden")
				: FSlateTestDriver::CanInteract(Widget.ToSharedRef()) ? TEXT("on")
																	  : TEXT("off");
			Cells.Add(FString::Printf(TEXT("%s=%s"), Button.Name, State));
		}
		return FString::Join(Cells, TEXT(" "));
	}

	/** The tool buttons that a click does not reach, found by clicking each one that the user cannot use. */
	FString DescribeRefusedClicks(const FVandelMainWindowUnderTest& Window)
	{
		TArray<FString> Refused;
		for (const FToolButton& Button : ToolButtons)
		{
			const TSharedPtr<SWidget> Widget = FindToolButton(Window, Button);
			// A usable button is skipped, because clicking it would run its action and change the
			// state under test. A button that accepts the click although it seemed unusable is
			// left out of the result, which then differs from UnusableIn.
			if (Widget.IsValid() && !FSlateTestDriver::CanInteract(Widget.ToSharedRef())
				&& !FSlateTestDriver::Click(Widget.ToSharedRef()))
			{
				Refused.Add(Button.Name);
			}
		}
		return FString::Join(Refused, TEXT(" "));
	}

	/** The names of the cells of Expected that are not "on". */
	FString UnusableIn(const FString& Expected)
	{
		TArray<FString> Cells;
		Expected.ParseIntoArray(Cells, TEXT(" "));
		TArray<FString> Names;
		for (const FString& Cell : Cells)
		{
			FString Name;
			FString State;
			// For example "preview=off toolbox=on failure=hidden" gives "preview failure". The
			// names keep the order of the cells, so the result compares directly with
			// DescribeRefusedClicks.
			if (Cell.Split(TEXT("="), &Name, &State) && State != TEXT("on"))
			{
				Names.Add(Name);
			}
		}
		return FString::Join(Names, TEXT(" "));
	}
}

// Covers the login form, the choice of a chunk, its folder and pak, an upload, a failed and a
// successful packaging job, and the pak's removal.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelToolButtonsRulesTest, "VandelEditor.ToolButtons.Rules", ToolButtonsTestFlags)

bool FVandelToolButtonsRulesTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	FVandelFakeEngine Engine(*this, World.Project);
	FVandelScopedGamePackages GamePackages;
	// A failed result left from earlier would show the failure button in rows that expect it
	// hidden.
	FVandelPackager::ClearLastResult();
	const FString ChunkId(TEXT("4001"));
	// The held jobs wait for this file: StartJob deletes it and EndJob creates it.
	const FString Go = Engine.GetScratchPath(TEXT("go"));
	const auto EndJob = [&Go]()
	{
		// Creating the file releases the job. The wait needs both conditions, because the rows
		// that follow read LastResultFailed and so need a recorded result, not just a stopped job.
		FFileHelper::SaveStringToFile(TEXT("go"), *Go);
		// Only the open window's timer follows the job to its end.
		return PumpUntil([]() { return !FVandelPackager::IsPackaging() && FVandelPackager::HasLastResult(); });
	};

	// One step of the walk. Enter runs once and relies on what the earlier rows left behind, so a
	// row cannot be moved or run alone.
	struct FState
	{
		const TCHAR* Name;
		/** Brings the window from the state of the row before into this one; false when it could not. */
		TFunction<bool()> Enter;
		// One cell for each entry of ToolButtons, in that order and separated by single spaces,
		// since the whole string is compared.
		const TCHAR* Expected;
	};
	// Declared before Window so that it is destroyed after it: the window never outlives the
	// remembered chunk it was built with.
	TOptional<FVandelRememberedChunk> Remembered;
	Remembered.Emplace(TEXT(""));
	TOptional<FVandelMainWindowUnderTest> Window;
	Window.Emplace();
	// A job started by the package button, held until EndJob.
	const auto StartJob = [&Engine, &Window, &Go](const TArray<FString>& Scenario)
	{
		// The first job's EndJob leaves the file in place. Without this delete the second job
		// would find it at once and could end before its running state is checked.
		IFileManager::Get().Delete(*Go);
		Engine.SetAutomationScenario(Scenario);
		// Packaging is checked straight after the click, so the row is entered only if the job is
		// already running when the click returns.
		return Window->Click(TEXT("打包")) && FVandelPackager::IsPackaging();
	};
	const auto ShowPanelFor = [&Remembered, &Window](const TCHAR* Chunk)
	{
		// The old window goes first and the new one is built last, so no window exists while the
		// remembered chunk is exchanged. A new window is needed for each choice of chunk, and
		// SwitchToPanel then takes it past the login form.
		Window.Reset();
		Remembered.Reset();
		Remembered.Emplace(Chunk);
		Window.Emplace();
		Window->GetContent()->SwitchToPanel();
		return true;
	};
	// clang-format off
	const FState States[] = {
		{TEXT("login form shown"), []() { return true; },
			TEXT("preview=hidden screenshot=hidden toolbox=hidden settings=hidden backup=hidden dependency=hidden pakfolder=hidden packlist=hidden failure=hidden")},
		{TEXT("no chunk selected"), [&ShowPanelFor]() { return ShowPanelFor(TEXT("")); },
			TEXT("preview=off screenshot=off toolbox=on settings=on backup=off dependency=off pakfolder=off packlist=off failure=hidden")},
		{TEXT("chunk without a folder"), [&ShowPanelFor, &ChunkId]() { return ShowPanelFor(*ChunkId); },
			TEXT("preview=off screenshot=on toolbox=on settings=on backup=on dependency=off pakfolder=off packlist=off failure=hidden")},
		{TEXT("chunk folder"), [&ChunkId]() { return IFileManager::Get().MakeDirectory(*FVandelChunkTools::ChunkDiskDir(ChunkId), true); },
			TEXT("preview=on screenshot=on toolbox=on settings=on backup=on dependency=on pakfolder=off packlist=off failure=hidden")},
		{TEXT("pak exists"), [&ChunkId]() { WritePak(ChunkId); return true; },
			TEXT("preview=on screenshot=on toolbox=on settings=on backup=on dependency=on pakfolder=on packlist=on failure=hidden")},
		{TEXT("uploading"), [this, &World, &ChunkId]() { return StartHeldPakUpload(*this, World, ChunkId); },
			TEXT("preview=on screenshot=on toolbox=on settings=on backup=on dependency=on pakfolder=on packlist=on failure=hidden")},
		{TEXT("upload ended"), []() { FVandelUploader::CancelAllTransfers(); return !FVandelUploader::IsUploading(); },
			TEXT("preview=on screenshot=on toolbox=on settings=on backup=on dependency=on pakfolder=on packlist=on failure=hidden")},
		{TEXT("packaging"), [&StartJob, &Go]() { return StartJob({TEXT("waitfor ") + Go, TEXT("log Oops: Error: broken"), TEXT("exit 1")}); },
			TEXT("preview=on screenshot=on toolbox=on settings=on backup=on dependency=on pakfolder=hidden packlist=hidden failure=hidden")},
		{TEXT("failed"), [&EndJob]() { return EndJob() && FVandelPackager::LastResultFailed(); },
			TEXT("preview=on screenshot=on toolbox=on settings=on backup=on dependency=on pakfolder=hidden packlist=hidden failure=on")},
		// The package button clears the failed result before the next job.
		{TEXT("packaging again"), [&StartJob, &Go]() { return StartJob({TEXT("waitfor ") + Go, TEXT("log BUILD SUCCESSFUL")}); },
			TEXT("preview=on screenshot=on toolbox=on settings=on backup=on dependency=on pakfolder=hidden packlist=hidden failure=hidden")},
		{TEXT("succeeded"), [&EndJob]() { return EndJob() && !FVandelPackager::LastResultFailed(); },
			TEXT("preview=on screenshot=on toolbox=on settings=on backup=on dependency=on pakfolder=on packlist=on failure=hidden")},
		{TEXT("pak removed"), [&Engine, &ChunkId]() { return IFileManager::Get().Delete(*Engine.GetPakDirPath(ChunkId, FString::Printf(TEXT("pakchunk%s-Windows.pak"), *ChunkId))); },
			TEXT("preview=on screenshot=on toolbox=on settings=on backup=on dependency=on pakfolder=off packlist=off failure=hidden")},
	};
	// clang-format on
	for (const FState& State : States)
	{
		// Later rows build on this state, so one that could not be entered ends the walk instead
		// of causing a series of misleading failures. Leaving by break still reaches the cleanup
		// after the loop.
		if (!TestTrue(FString(State.Name) + TEXT(": entered"), State.Enter()))
		{
			break;
		}
		TestEqual(State.Name, DescribeToolButtons(*Window), FString(State.Expected));
		// The expected names come from the same Expected string, so a row states its rule once:
		// whatever is not "on" must also refuse a click.
		TestEqual(FString(State.Name) + TEXT(": clicks not delivered"), DescribeRefusedClicks(*Window),
			UnusableIn(State.Expected));
	}
	// If the walk stopped early, an upload may still be held or a failed result still recorded.
	// Both are static state of the plugin that would carry over into the next test.
	FVandelUploader::CancelAllTransfers();
	FVandelPackager::ClearLastResult();
	return true;
}

#endif
