// The tool box: a small free-standing window with the texture tools and the save manager shortcut.
#include "MainWindow/SVandelWindow.h"

#include "Framework/Application/SlateApplication.h"
#include "Saves/SVandelSaveWindow.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SVandelWindow"

namespace
{
	/** The open tool box; one for every main window. */
	TWeakPtr<SWindow> ToolBoxWindowRef;

	const FLinearColor ToolBoxHintColor(0.65f, 0.65f, 0.65f, 1.0f);

	/** A tool box button: a Bold 13 label with content padding 16, 6. */
	TSharedRef<SWidget> MakeToolBoxToolButton(const FText& Label, const FText& ToolTip, FOnClicked OnClicked)
	{
		// clang-format off
		return SNew(SButton)
			.ContentPadding(FMargin(16.0f, 6.0f))
			.ToolTipText(ToolTip)
			.OnClicked(MoveTemp(OnClicked))
			[
				SNew(STextBlock)
				.Text(Label)
				.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 13))
			];
		// clang-format on
	}
}

FReply SVandelWindow::OpenToolBox()
{
	if (const TSharedPtr<SWindow> Open = ToolBoxWindowRef.Pin())
	{
		Open->BringToFront(false);
		Open->FlashWindow();
		return FReply::Handled();
	}

	// The tool box may outlive this window: its buttons do nothing once the window is gone.
	const TWeakPtr<SVandelWindow> WeakThis = StaticCastSharedRef<SVandelWindow>(AsShared());
	// clang-format off
	const TSharedRef<SWindow> Window = SNew(SWindow)
		.Title(LOCTEXT("ToolBoxTitle", "工具箱"))
		.ClientSize(FVector2D(360.0, 150.0))
		.SizingRule(ESizingRule::UserSized)
		.SupportsMaximize(false)
		.SupportsMinimize(false)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(14.0f, 14.0f, 14.0f, 6.0f)
			[
				SNew(STextBlock)
				.Text(LOCTEXT("ToolBoxHint", "贴图处理小工具（更多工具后续往这里加）"))
				.ColorAndOpacity(FSlateColor(ToolBoxHintColor))
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(14.0f, 6.0f)
			[
				MakeToolBoxToolButton(LOCTEXT("MixChannelsBtn2", "通道混合 (RGB + A)"),
					LOCTEXT("MixChannelsTip2", "图片通道混合：底图保留 RGB，把第二张图的 R 通道写入 A，输出 PNG"),
					FOnClicked::CreateLambda([WeakThis]()
					{
						const TSharedPtr<SVandelWindow> This = WeakThis.Pin();
						return This.IsValid() ? This->OnMixChannelsClicked() : FReply::Handled();
					}))
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			.Padding(14.0f, 6.0f)
			[
				MakeToolBoxToolButton(LOCTEXT("SaveMgrBtn", "存档管理"),
					LOCTEXT("SaveMgrTip", "存档管理: 公共存档 + 当前角色 chunk 的上传/下载/删除, 场景灯光捕获也在里面"),
					FOnClicked::CreateLambda([WeakThis]()
					{
						const TSharedPtr<SVandelWindow> This = WeakThis.Pin();
						if (This.IsValid())
						{
							return This->OpenSaveManagerFromToolBox();
						}
						// Without the main window the save manager offers the public saves alone.
						SVandelSaveWindow::OpenStandaloneWindow(FString());
						return FReply::Handled();
					}))
			]
		];
	// clang-format on
	ToolBoxWindowRef = Window;
	FSlateApplication::Get().AddWindow(Window);
	return FReply::Handled();
}

FReply SVandelWindow::OpenSaveManagerFromToolBox()
{
	SVandelSaveWindow::OpenStandaloneWindow(GetSelectedChunkId());
	return FReply::Handled();
}

#undef LOCTEXT_NAMESPACE
