/*
 * Builds the capture popup, which has a name box, one button and a text box for the outcome. A
 * click on the button passes the typed name to FVandelLightCapture, turns the result into text for
 * the popup, and reports the message and refreshes the local list in the save window if that still
 * exists. The popup keeps no state of its own, so each click is a complete new capture.
 */
#include "Framework/Application/SlateApplication.h"
#include "Saves/SVandelSaveWindow.h"
#include "Saves/VandelLightCapture.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SMultiLineEditableTextBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SVandelSaveWindow"

namespace
{
	/** The message, the saved file on its own line, then the count line and one line per light. */
	FString ComposeCaptureText(const FVandelLightCaptureResult& Result)
	{
		FString Text = Result.Message;
		if (!Result.SavedName.IsEmpty())
		{
			Text += TEXT("\n") + Result.SavedName;
		}
		// The lines can be there even when the save failed after the lights were read. They stop
		// at 50 while the count does not, so 60 captured lights give "60" followed by 50 lines.
		if (!Result.Lines.IsEmpty())
		{
			Text += FString::Printf(TEXT("\n\n共 %d 盏（跳过 %d）：\n"), Result.LightCount, Result.SkippedCount);
			Text += FString::Join(Result.Lines, TEXT("\n"));
		}
		return Text;
	}
}

void SVandelSaveWindow::OpenCaptureWindow()
{
	// Both boxes are made ahead of the window because the click handler and the layout share them.
	const TSharedRef<SEditableTextBox> NameBox =
		SNew(SEditableTextBox).Text(FText::FromString(FVandelLightCapture::MakeDefaultSaveName()));
	const TSharedRef<SMultiLineEditableTextBox> ResultBox =
		SNew(SMultiLineEditableTextBox)
			.Text(LOCTEXT("CaptureHint",
				"只采集引擎原生 Point / Spot / Rect / Directional 灯。\n「捕获并保存」会写进 "
				"Saved/SaveGames/light/，之后在存档列表里点「上传」即可。"));
	// The popup outlives its save window when the user closes that first; it then no longer reports there.
	const TWeakPtr<SVandelSaveWindow> WeakThis = SharedThis(this);
	const auto OnCapture = [WeakThis, NameBox, ResultBox]()
	{
		// The name is read at the click, so edits made after the popup opened count.
		const FVandelLightCaptureResult Result = FVandelLightCapture::CaptureSceneLights(NameBox->GetText().ToString());
		ResultBox->SetText(FText::FromString(ComposeCaptureText(Result)));
		if (const TSharedPtr<SVandelSaveWindow> This = WeakThis.Pin())
		{
			// The status line gets just the message; the list of lights stays in the popup.
			This->SetStatus(Result.Message);
			This->RefreshLocal();
		}
		return FReply::Handled();
	};

	// clang-format off
	const TSharedRef<SWindow> Window = SNew(SWindow)
		.Title(LOCTEXT("CaptureTitle", "捕获场景灯光"))
		.ClientSize(FVector2D(620.0, 460.0))
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(12.0f, 10.0f, 12.0f, 4.0f)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot()
				.AutoWidth()
				.VAlign(VAlign_Center)
				.Padding(0.0f, 0.0f, 8.0f, 0.0f)
				[
					SNew(STextBlock)
					.Text(LOCTEXT("CaptureName", "存档名"))
				]
				+ SHorizontalBox::Slot()
				.FillWidth(1.0f)
				[
					NameBox
				]
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(12.0f, 4.0f, 12.0f, 6.0f)
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot()
				.FillWidth(1.0f)
				.Padding(0.0f, 0.0f, 6.0f, 0.0f)
				[
					SNew(SButton)
					.ContentPadding(FMargin(14.0f, 8.0f, 14.0f, 8.0f))
					.Text(LOCTEXT("CaptureAndSave", "捕获并保存"))
					.OnClicked_Lambda(OnCapture)
				]
			]
			+ SVerticalBox::Slot()
			.FillHeight(1.0f)
			.Padding(12.0f, 2.0f, 12.0f, 12.0f)
			[
				ResultBox
			]
		];
	// clang-format on
	FSlateApplication::Get().AddWindow(Window);
}

#undef LOCTEXT_NAMESPACE
