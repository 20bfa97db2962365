/*
 * Opens the light capture popup from the save window and checks the popup's text, the save
 * window's status and rows, and the save on disk. FPopupWorld supplies the login, the save types
 * and a level with one light, and OpenPopup clicks the button and picks out the window that this
 * click added. A capture reads the level that is current when it is clicked, so the tests change
 * the result by putting another level or another set of save types on top for a while. Each popup
 * keeps its own result and must work without the save window that opened it.
 */
#include "Saves/SVandelSaveWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Engine/DirectionalLight.h"
#include "Engine/PointLight.h"
#include "Misc/AutomationTest.h"
#include "Misc/Paths.h"
#include "VandelLightTestTypes.h"
#include "VandelSavesTestFixture.h"
#include "VandelTestWorld.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SMultiLineEditableTextBox.h"
#include "Widgets/SWindow.h"

namespace
{
	constexpr EAutomationTestFlags PopupTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	const TCHAR* const CaptureButton = TEXT("捕获场景灯光 → 存档");
	const TCHAR* const PopupTitle = TEXT("捕获场景灯光");
	// Fills the result box until the first capture replaces it.
	const TCHAR* const Hint = TEXT("只采集引擎原生 Point / Spot / Rect / Directional 灯。\n「捕获并保存」会写进 "
								   "Saved/SaveGames/light/，之后在存档列表里点「上传」即可。");

	/** One capture popup as the user sees it. */
	class FCapturePopup
	{
	public:
		explicit FCapturePopup(const TSharedRef<SWindow>& InWindow) : Window(InWindow) {}
		// A test may end early, so the popup closes here if it is still open and does not stay
		// behind for the next test.
		~FCapturePopup()
		{
			if (FSlateTestDriver::IsOpen(Window))
			{
				FSlateTestDriver::CloseWindow(Window);
			}
		}

		FString ReadName() const { return FSlateTestDriver::ReadText(GetNameBox()); }
		bool TypeName(const FString& Name) const { return FSlateTestDriver::Type(GetNameBox(), Name); }
		bool Capture() const { return FSlateTestDriver::ClickButton(Window, TEXT("捕获并保存")); }
		FString ReadResult() const
		{
			// Found by type, so it is the first multi-line box in the popup. ToSharedRef asserts
			// on null, so a popup without one stops the run here.
			return FSlateTestDriver::ReadText(
				FSlateTestDriver::FindByType<SMultiLineEditableTextBox>(Window).ToSharedRef());
		}
		const TSharedRef<SWindow>& GetWindow() const { return Window; }

	private:
		TSharedRef<SWidget> GetNameBox() const
		{
			return FSlateTestDriver::FindByType<SEditableTextBox>(Window).ToSharedRef();
		}

		TSharedRef<SWindow> Window;
	};

	/** Clicks the save window's capture button; the popup it opened, or none. */
	TUniquePtr<FCapturePopup> OpenPopup(const FVandelSaveWindowUnderTest& SaveWindow)
	{
		// Popups share one title, so the windows open before the click are needed to tell the new
		// popup from an earlier one.
		const TArray<TSharedRef<SWindow>> Before = FSlateTestDriver::GetOpenWindows();
		if (!SaveWindow.Click(CaptureButton))
		{
			return nullptr;
		}
		for (const TSharedRef<SWindow>& Window : FSlateTestDriver::GetOpenWindows())
		{
			if (!Before.Contains(Window) && Window->GetTitle().ToString() == PopupTitle)
			{
				return MakeUnique<FCapturePopup>(Window);
			}
		}
		return nullptr;
	}

	/**
	 * A logged-in developer against a fresh server, so the save window lists for real, and the level "Harbor" with a
	 * point light "Lamp".
	 */
	struct FPopupWorld
	{
		// The members are built in the order they are declared, so World is ready when bReady logs
		// in. Level and its light are made even if the login fails; the tests check bReady before
		// using them.
		explicit FPopupWorld(FAutomationTestBase& Test)
			: World(Test)
			, bReady(World.Server != nullptr
				  && Test.TestTrue(TEXT("the developer logged in"), World.LogInAsDeveloper()->bOk))
			, Level(TEXT("Harbor"))
		{
			Level.AddLight<APointLight>(TEXT("Lamp"));
		}

		FVandelServerWorld World;
		bool bReady;
		FScopedLightSaveTypes Types;
		FScopedEditorLevel Level;
	};
}

// Takes two popups through a good capture, a capture without lights and a failure after the lights
// were read.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLightCapturePopupTest, "VandelEditor.LightCapture.PopupShowsEachResult",
	PopupTestFlags)

bool FVandelLightCapturePopupTest::RunTest(const FString& Parameters)
{
	FPopupWorld Popups(*this);
	if (!Popups.bReady)
	{
		return false;
	}
	// With "Lamp" from the fixture this makes the 2 lights that the results count.
	Popups.Level.AddLight<ADirectionalLight>(TEXT("Sun"));
	FVandelSaveWindowUnderTest SaveWindow;

	const TUniquePtr<FCapturePopup> First = OpenPopup(SaveWindow);
	if (!TestTrue(TEXT("the button opens a popup"), First.IsValid()))
	{
		return false;
	}
	TestEqual(TEXT("the level's name is proposed"), First->ReadName(), FString(TEXT("场景灯光_Harbor")));
	TestEqual(TEXT("the hint"), First->ReadResult(), FString(Hint));

	TestTrue(TEXT("typing a name"), First->TypeName(TEXT("Evening")));
	TestTrue(TEXT("capturing"), First->Capture());
	const FString Saved = TEXT("已保存: 2 盏灯 → light/Evening.sav");
	// The parts are the message, the full path of the file, a blank line, the count line and one
	// line per light.
	TestEqual(TEXT("the result: message, file, count line and lights"), First->ReadResult(),
		Saved + TEXT("\n") + FPaths::ProjectSavedDir() / TEXT("SaveGames/light/Evening.sav")
			+ TEXT(
				"\n\n共 2 盏（跳过 0）：\nLamp [C-点光]  intensity=3.1  temp=6500\nSun [D-直射]  intensity=10.0  temp=6500"));
	TestEqual(TEXT("the save window's status"), SaveWindow.ReadStatus(), Saved);
	const TArray<FString> LocalRows = SaveWindow.ReadLocalRows();
	// Only the start of the row is compared, up to the bracket after the file name.
	TestTrue(TEXT("the save window lists the new save"),
		LocalRows.Num() == 1 && LocalRows[0].StartsWith(TEXT("Evening.sav   (")));

	// A second popup is a window of its own; a result without lights is the message alone.
	const TUniquePtr<FCapturePopup> Second = OpenPopup(SaveWindow);
	if (!TestTrue(TEXT("a second popup"), Second.IsValid() && Second->GetWindow() != First->GetWindow()))
	{
		return false;
	}
	{
		// The popup was opened while "Harbor" was current, yet it must report "Empty", because the
		// level is looked up at the click. When the block ends "Harbor" is current again, which
		// the last capture relies on.
		FScopedEditorLevel Empty(TEXT("Empty"));
		TestTrue(TEXT("capturing the empty level"), Second->Capture());
	}
	const FString NoLights = TEXT("没采到任何灯（关卡 Empty）。确认关卡里有 Point/Spot/Rect/Directional Light");
	TestEqual(TEXT("the message alone"), Second->ReadResult(), NoLights);
	TestEqual(TEXT("the save window shows it"), SaveWindow.ReadStatus(), NoLights);
	TestTrue(TEXT("the first popup keeps its own result"), First->ReadResult().StartsWith(Saved));

	// A failure after the lights were taken still lists them under its message.
	FLightTypeShape NoSaveGame;
	NoSaveGame.bSaveGameParent = false;
	// Laid over the working types of the fixture until the test ends. The lights are read before
	// the save object is created, so the failure still has both to list, but there is no file path
	// under its message.
	FScopedLightSaveTypes Broken(NoSaveGame);
	TestTrue(TEXT("capturing into a broken save class"), First->Capture());
	TestEqual(TEXT("the failure with its lights"), First->ReadResult(),
		FString(TEXT("创建存档对象失败(single_light_save 类加载不对?)\n\n共 2 盏（跳过 0）：\nLamp [C-点光]  "
					 "intensity=3.1  temp=6500\nSun [D-直射]  intensity=10.0  temp=6500")));
	return true;
}

// The popup must hold nothing that goes away with its save window.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLightCapturePopupAloneTest,
	"VandelEditor.LightCapture.PopupCapturesAfterItsSaveWindowCloses", PopupTestFlags)

bool FVandelLightCapturePopupAloneTest::RunTest(const FString& Parameters)
{
	FPopupWorld Popups(*this);
	if (!Popups.bReady)
	{
		return false;
	}
	// Declared outside the block so that it outlives the save window.
	TUniquePtr<FCapturePopup> Popup;
	{
		FVandelSaveWindowUnderTest SaveWindow;
		Popup = OpenPopup(SaveWindow);
		FSlateTestDriver::CloseWindow(SaveWindow.GetWindow());
	}
	// The null check has to come first, as the second condition uses the popup.
	if (!TestTrue(TEXT("the popup"), Popup.IsValid())
		|| !TestTrue(TEXT("outlives the save window"), FSlateTestDriver::IsOpen(Popup->GetWindow())))
	{
		return false;
	}
	TestTrue(TEXT("capturing"), Popup->Capture());
	// Only the fixture's "Lamp" is in the level here, hence 1.
	TestTrue(TEXT("the popup shows the result"), Popup->ReadResult().StartsWith(TEXT("已保存: 1 盏灯 → light/")));
	// No name was typed, so the file takes the proposed one, built from the level's name.
	TestTrue(TEXT("and the save is written"),
		FPaths::FileExists(FPaths::ProjectSavedDir() / TEXT("SaveGames/light/场景灯光_Harbor.sav")));
	return true;
}

#endif
