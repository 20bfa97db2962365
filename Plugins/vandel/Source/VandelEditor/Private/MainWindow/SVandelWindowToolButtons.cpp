// The top bar's tool buttons: the preview play session, the screenshot window and the tool box.
#include "MainWindow/SVandelWindow.h"

#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SVandelWindow"

namespace
{
	// Button tints, passed to MakeTopBarTextButton, which sets them on the button and leaves the
	// label's own colour alone.
	const FLinearColor PreviewButtonColor(0.12f, 0.45f, 0.30f, 1.0f);
	const FLinearColor ScreenshotButtonColor(0.25f, 0.30f, 0.55f, 1.0f);

	/** The top bar's coloured buttons: a Bold 14 label with content padding 20, 6. */
	TSharedRef<SWidget> MakeTopBarTextButton(const FText& Label, const FText& ToolTip, const FLinearColor& Color,
		TAttribute<bool> IsEnabled, FOnClicked OnClicked)
	{
		// clang-format off
		return SNew(SButton)
			.ToolTipText(ToolTip)
			.ContentPadding(FMargin(20.0f, 6.0f))
			.ButtonColorAndOpacity(Color)
			.IsEnabled(MoveTemp(IsEnabled))
			.OnClicked(MoveTemp(OnClicked))
			[
				SNew(STextBlock)
				.Text(Label)
				.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 14))
			];
		// clang-format on
	}
}

// The enabled state is an attribute bound to DoesChunkFolderExist, so Slate asks again as the
// selection changes and nobody has to refresh the button. Both bindings hold the window weakly.
TSharedRef<SWidget> SVandelWindow::MakePreviewButton()
{
	return MakeTopBarTextButton(LOCTEXT("PreviewBtn", "▶ 预览角色"),
		LOCTEXT("PreviewTip", "用 PreviewMode 游戏模式在当前地图运行 PIE"), PreviewButtonColor,
		MakeAttributeSP(this, &SVandelWindow::DoesChunkFolderExist),
		FOnClicked::CreateSP(this, &SVandelWindow::OnPreviewClicked));
}

// Needs a selected chunk, but not its folder as the preview button does. OpenScreenshotWindow
// still checks the selection itself and shows a message when it is empty.
TSharedRef<SWidget> SVandelWindow::MakeScreenshotButton()
{
	return MakeTopBarTextButton(LOCTEXT("ScreenshotBtn", "截图"),
		LOCTEXT("ScreenshotTip", "截屏当前角色并上传到服务器 pic 目录 (分类+命名, 如 4002-头发-前发)"),
		ScreenshotButtonColor, MakeAttributeSP(this, &SVandelWindow::IsChunkSelected),
		FOnClicked::CreateLambda([this]()
	{
		// A click handler must return a reply and OpenScreenshotWindow returns nothing, hence the
		// lambda instead of a direct binding.
		OpenScreenshotWindow();
		return FReply::Handled();
	}));
}

// Has no enabled condition because the tool box works without a chunk: channel mixing takes its
// files from dialogs, and the save manager is handed an empty id.
TSharedRef<SWidget> SVandelWindow::MakeToolBoxButton()
{
	// clang-format off
	return SNew(SButton)
		.ToolTipText(LOCTEXT("ToolBoxTip", "工具箱：通道混合等贴图小工具"))
		.ContentPadding(FMargin(8.0f, 4.0f))
		.OnClicked(FOnClicked::CreateSP(this, &SVandelWindow::OpenToolBox))
		[
			SNew(SImage)
			.Image(FAppStyle::GetBrush(TEXT("Icons.Tools")))
		];
	// clang-format on
}

#undef LOCTEXT_NAMESPACE
