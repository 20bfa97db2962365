// What the tool box's tests share: the tool box opened by its button in the main window, its channel mix clicked, and
// image files of each kind the mix reads.
#pragma once

#include "CoreMinimal.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "MainWindow/SVandelWindow.h"
#include "VandelMainWindowTestFixture.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

class IImageWrapperModule;

extern const FString ToolBoxTitle;
extern const TCHAR* const MixButton;

/** Clicks the main window's tool-box button, which shows an icon and is found by its tooltip. */
bool ClickToolBoxButton(const FVandelMainWindowUnderTest& Window);

void CloseIfOpen(const FString& Title);

using FPixelAt = TFunction<FColor(int32 X, int32 Y)>;

enum class EImageFile : uint8
{
	Png,
	Jpeg,
	Bmp,
	Tga,
};

IImageWrapperModule& GetImageWrapper();

/** Writes an image file of that kind; PNG and JPEG through the engine's encoder. */
bool WriteImage(const FString& Path, EImageFile Kind, int32 Width, int32 Height, const FPixelAt& PixelAt);

/** A main window showing its panel, and its tool box opened through the tool-box button; both closed at the end. */
class FMixWindow
{
public:
	FMixWindow()
	{
		Main.GetContent()->SwitchToPanel();
		ClickToolBoxButton(Main);
		ToolBox = FSlateTestDriver::FindWindow(ToolBoxTitle);
	}
	~FMixWindow() { CloseIfOpen(ToolBoxTitle); }

	/** Clicks the mix button of the tool box; false when there is no tool box or the click was not delivered. */
	bool ClickMix() const
	{
		return ToolBox.IsValid() && FSlateTestDriver::ClickButton(ToolBox.ToSharedRef(), MixButton);
	}

	/** The main window's status line, where the mix reports. */
	FString ReadStatus() const { return FSlateTestDriver::ReadText(GetStatusLine()); }
	FLinearColor ReadStatusColor() const { return FSlateTestDriver::ReadColor(GetStatusLine()).GetSpecifiedColor(); }

	FVandelMainWindowUnderTest Main;
	TSharedPtr<SWindow> ToolBox;

private:
	TSharedRef<SWidget> GetStatusLine() const
	{
		return FSlateTestDriver::FindWithTag<STextBlock>(Main.GetWindow(), TEXT("VandelPanelStatus")).ToSharedRef();
	}
};

#endif
