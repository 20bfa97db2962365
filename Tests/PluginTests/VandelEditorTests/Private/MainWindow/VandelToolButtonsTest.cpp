#include "MainWindow/SVandelWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileManager.h"
#include "Misc/AutomationTest.h"
#include "VandelChunkTools.h"
#include "VandelMainWindowTestFixture.h"
#include "VandelPackager.h"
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

	const FToolButton ToolButtons[] = {
		{TEXT("preview"), TEXT("▶ 预览角色"), nullptr},
		{TEXT("screenshot"), TEXT("截图"), nullptr},
		{TEXT("toolbox"), nullptr, TEXT("工具箱：通道混合等贴图小工具")},
		{TEXT("backup"), TEXT("备份资产"), nullptr},
		{TEXT("dependency"), TEXT("依赖"), nullptr},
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
			const TCHAR* State = !Widget.IsValid()                    ? TEXT("missing")
				: !Widget->IsVisibleInHierarchy()                     ? TEXT("hidden")
				: FSlateTestDriver::CanInteract(Widget.ToSharedRef()) ? TEXT("on")
																	  : TEXT("off");
			Cells.Add(FString::Printf(TEXT("%s=%s"), Button.Name, State));
		}
		return FString::Join(Cells, TEXT(" "));
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelToolButtonsRulesTest, "VandelEditor.ToolButtons.Rules", ToolButtonsTestFlags)

bool FVandelToolButtonsRulesTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	FVandelPackager::ClearLastResult();
	{
		FVandelRememberedChunk NoChunk(TEXT(""));
		FVandelMainWindowUnderTest Window;
		Window.GetContent()->SwitchToPanel();
		TestEqual(TEXT("no chunk selected"), DescribeToolButtons(Window),
			FString(TEXT("preview=off screenshot=off toolbox=on backup=off dependency=off")));
		TestFalse(TEXT("a click on the disabled preview is not delivered"), Window.Click(TEXT("▶ 预览角色")));
	}

	const FString ChunkId(TEXT("4001"));
	FVandelRememberedChunk Remembered(ChunkId);
	FVandelMainWindowUnderTest Window;
	Window.GetContent()->SwitchToPanel();
	TestEqual(TEXT("chunk without a folder"), DescribeToolButtons(Window),
		FString(TEXT("preview=off screenshot=on toolbox=on backup=on dependency=off")));

	IFileManager::Get().MakeDirectory(*FVandelChunkTools::ChunkDiskDir(ChunkId), true);
	TestEqual(TEXT("chunk folder"), DescribeToolButtons(Window),
		FString(TEXT("preview=on screenshot=on toolbox=on backup=on dependency=on")));

	WritePak(ChunkId);
	TestEqual(TEXT("pak exists"), DescribeToolButtons(Window),
		FString(TEXT("preview=on screenshot=on toolbox=on backup=on dependency=on")));

	if (StartHeldPakUpload(*this, World, ChunkId))
	{
		TestEqual(TEXT("uploading"), DescribeToolButtons(Window),
			FString(TEXT("preview=on screenshot=on toolbox=on backup=on dependency=on")));
		FVandelUploader::CancelAllTransfers();
	}

	Window.GetContent()->SwitchToLogin();
	TestEqual(TEXT("login form shown"), DescribeToolButtons(Window),
		FString(TEXT("preview=hidden screenshot=hidden toolbox=hidden backup=hidden dependency=hidden")));
	return true;
}

#endif
