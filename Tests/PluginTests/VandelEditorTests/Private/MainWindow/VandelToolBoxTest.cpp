#include "MainWindow/SVandelWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Framework/Application/SlateApplication.h"
#include "Misc/AutomationTest.h"
#include "Misc/MessageDialogScript.h"
#include "Saves/SVandelSaveWindow.h"
#include "VandelMainWindowTestFixture.h"
#include "VandelTestWorld.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/SWindow.h"

namespace
{
	constexpr EAutomationTestFlags ToolBoxTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	const FString ToolBoxTitle(TEXT("工具箱"));
	const FString SaveManagerTitle(TEXT("存档管理"));

	/** Clicks the main window's tool-box button, which shows an icon and is found by its tooltip. */
	bool ClickToolBoxButton(const FVandelMainWindowUnderTest& Window)
	{
		const TSharedPtr<SButton> Button =
			FSlateTestDriver::FindWithToolTip<SButton>(Window.GetWindow(), TEXT("工具箱：通道混合等贴图小工具"));
		return Button.IsValid() && FSlateTestDriver::Click(Button.ToSharedRef());
	}

	int32 CountWindows(const FString& Title)
	{
		return FSlateTestDriver::GetOpenWindows()
			.FilterByPredicate([&Title](const TSharedRef<SWindow>& Open)
		{
			return Open->GetTitle().ToString() == Title;
		}).Num();
	}

	void CloseIfOpen(const FString& Title)
	{
		if (const TSharedPtr<SWindow> Window = FSlateTestDriver::FindWindow(Title))
		{
			FSlateApplication::Get().DestroyWindowImmediately(Window.ToSharedRef());
		}
	}

	/** The scopes the open save manager offers: the public saves, and the chunk it was opened for. */
	TArray<FString> ReadSaveManagerScopes()
	{
		const TSharedPtr<SWindow> Window = FSlateTestDriver::FindWindow(SaveManagerTitle);
		if (!Window.IsValid())
		{
			return {TEXT("<no save manager>")};
		}
		return FSlateTestDriver::ListItems(
			FSlateTestDriver::FindAllOfType<SComboBox<TSharedPtr<FString>>>(Window.ToSharedRef())[1]);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelToolBoxOpensOnceTest, "VandelEditor.ToolBox.OpensOnce", ToolBoxTestFlags)

bool FVandelToolBoxOpensOnceTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	FVandelMainWindowUnderTest Window;
	Window.GetContent()->SwitchToPanel();
	TestTrue(TEXT("the tool-box button"), ClickToolBoxButton(Window));
	TSharedPtr<SWindow> ToolBox = FSlateTestDriver::FindWindow(ToolBoxTitle);
	if (!TestTrue(TEXT("the tool box opens"), ToolBox.IsValid()))
	{
		return false;
	}
	TestEqual(TEXT("client size"), ToolBox->GetClientSizeInScreen(), FVector2D(360.0, 150.0));
	TestFalse(TEXT("no maximise button"), ToolBox->HasMaximizeBox());
	TestFalse(TEXT("no minimise button"), ToolBox->HasMinimizeBox());
	TestFalse(TEXT("top-level"), ToolBox->GetParentWindow().IsValid());
	TestTrue(TEXT("the mix button"),
		FSlateTestDriver::FindWithToolTip<SButton>(ToolBox.ToSharedRef(),
			TEXT("图片通道混合：底图保留 RGB，把第二张图的 R 通道写入 A，输出 PNG"))
			.IsValid());

	const int32 Flashes = ToolBox->GetFlashCount();
	TestTrue(TEXT("clicked again"), ClickToolBoxButton(Window));
	TestEqual(TEXT("one tool box"), CountWindows(ToolBoxTitle), 1);
	TestEqual(TEXT("the open one flashes"), ToolBox->GetFlashCount(), Flashes + 1);

	FSlateApplication::Get().DestroyWindowImmediately(ToolBox.ToSharedRef());
	ToolBox.Reset();
	TestTrue(TEXT("clicked after closing"), ClickToolBoxButton(Window));
	TestTrue(TEXT("a new tool box"), FSlateTestDriver::FindWindow(ToolBoxTitle).IsValid());
	CloseIfOpen(ToolBoxTitle);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelToolBoxSaveManagerTest, "VandelEditor.ToolBox.OpensTheSaveManager",
	ToolBoxTestFlags)

bool FVandelToolBoxSaveManagerTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs({}, false);
	FVandelRememberedChunk Remembered(TEXT("4001"));
	TSharedPtr<SWindow> ToolBox;
	{
		FVandelMainWindowUnderTest Window;
		Window.GetContent()->SwitchToPanel();
		ClickToolBoxButton(Window);
		ToolBox = FSlateTestDriver::FindWindow(ToolBoxTitle);
		if (!TestTrue(TEXT("the tool box opens"), ToolBox.IsValid()))
		{
			return false;
		}
		TestTrue(TEXT("save manager clicked"), FSlateTestDriver::ClickButton(ToolBox.ToSharedRef(), SaveManagerTitle));
		TestEqual(TEXT("for the selected chunk"), ReadSaveManagerScopes(),
			TArray<FString>{TEXT("公共存档"), TEXT("chunk 4001")});
		CloseIfOpen(SaveManagerTitle);
		FSlateTestDriver().Tick();
	}

	// The main window is gone; the tool box stays and its buttons no longer reach it.
	TestTrue(TEXT("the tool box outlives the main window"), FSlateTestDriver::IsOpen(ToolBox.ToSharedRef()));
	TestTrue(TEXT("the mix button does nothing"),
		FSlateTestDriver::ClickButton(ToolBox.ToSharedRef(), TEXT("通道混合 (RGB + A)")));
	TestTrue(TEXT("save manager clicked again"),
		FSlateTestDriver::ClickButton(ToolBox.ToSharedRef(), SaveManagerTitle));
	TestEqual(TEXT("without a chunk"), ReadSaveManagerScopes(), TArray<FString>{TEXT("公共存档")});
	CloseIfOpen(SaveManagerTitle);
	CloseIfOpen(ToolBoxTitle);
	FSlateTestDriver().Tick();
	return true;
}

#endif
