/*
 * Opens the registration dialog, checks its input locally, sends it to FVandelLogin::Register and
 * shows the outcome. ShowRegisterDialog creates the input boxes and the message line first,
 * because the button handlers capture them, then the window, then the content that ties them
 * together. A refusal or a failed request leaves the dialog open with a message; success closes it
 * and passes the account name to the login form. Either window may be closed while the request
 * runs, so its completion holds them weakly.
 */
#include "MainWindow/SVandelLoginWidget.h"

#include "Async/Async.h"
#include "Framework/Application/SlateApplication.h"
#include "VandelLogin.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	const FLinearColor RegisterMessageColor(1.0f, 0.4f, 0.4f, 1.0f);
	const FLinearColor RegisteredColor(0.6f, 0.9f, 0.6f, 1.0f);
	// The hint and refusal texts spell these limits out as plain digits, so a change here must be
	// made there too.
	constexpr int32 MinAccountLength = 3;
	constexpr int32 MaxAccountLength = 20;
	constexpr int32 MinPasswordLength = 6;

	/** Why the input cannot be sent; empty when it can. Lengths count UTF-16 code units. */
	FString CheckRegisterInput(const FString& Account, const FString& Password, const FString& Confirmation)
	{
		// Both ends are included: 3 and 20 units pass, 2 and 21 are refused. Rules are tested in
		// order and only the first one broken is reported.
		if (Account.Len() < MinAccountLength || Account.Len() > MaxAccountLength)
		{
			return TEXT("账号长度需 3-20 位");
		}
		if (Password.Len() < MinPasswordLength)
		{
			return TEXT("密码至少 6 位");
		}
		// Case matters explicitly here because FString's == ignores it and would accept "Abcdef"
		// against "abcdef".
		if (!Password.Equals(Confirmation, ESearchCase::CaseSensitive))
		{
			return TEXT("两次输入的密码不一致");
		}
		return FString();
	}

	// The minimum label width gives the short labels equal room, so that the input boxes line up
	// beneath each other.
	TSharedRef<SWidget> MakeRegisterRow(const TCHAR* Label, const TSharedRef<SEditableTextBox>& Box)
	{
		// clang-format off
		return SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.VAlign(VAlign_Center)
			.Padding(0.0f, 0.0f, 10.0f, 0.0f)
			[
				SNew(STextBlock)
				.Text(FText::FromString(Label))
				.MinDesiredWidth(70.0f)
			]
			+ SHorizontalBox::Slot()
			.FillWidth(1.0f)
			[
				Box
			];
		// clang-format on
	}

	TSharedRef<SWidget> MakeDialogButton(const TCHAR* Label, FOnClicked OnClicked)
	{
		// clang-format off
		return SNew(SButton)
			.Text(FText::FromString(Label))
			.ContentPadding(FMargin(18.0f, 6.0f))
			.OnClicked(MoveTemp(OnClicked));
		// clang-format on
	}
}

void SVandelLoginWidget::ShowRegisterDialog()
{
	const TSharedRef<SEditableTextBox> RegisterUserBox =
		SNew(SEditableTextBox).HintText(FText::FromString(TEXT("账号（3-20 位字母/数字）")));
	const TSharedRef<SEditableTextBox> RegisterPassBox =
		SNew(SEditableTextBox).HintText(FText::FromString(TEXT("密码（至少 6 位）"))).IsPassword(true);
	const TSharedRef<SEditableTextBox> RegisterConfirmBox =
		SNew(SEditableTextBox).HintText(FText::FromString(TEXT("确认密码"))).IsPassword(true);
	const TSharedRef<STextBlock> RegisterMessage =
		SNew(STextBlock).AutoWrapText(true).ColorAndOpacity(RegisterMessageColor);

	// clang-format off
	const TSharedRef<SWindow> Window = SNew(SWindow)
		.Title(FText::FromString(TEXT("注册开发者账号")))
		.ClientSize(FVector2D(460.0, 380.0))
		.MinWidth(380.0f)
		.MinHeight(300.0f)
		.SizingRule(ESizingRule::UserSized)
		.SupportsMaximize(false)
		.SupportsMinimize(true);
	// clang-format on
	const TWeakPtr<SWindow> WeakWindow = Window;
	// The dialog is a top-level window of its own and can outlive the login form, so it must not
	// assume that the form is still there.
	const TWeakPtr<SVandelLoginWidget> WeakLogin = StaticCastSharedRef<SVandelLoginWidget>(AsShared());

	// The window owns the button and the button owns this handler; a strong window reference in it
	// would form a cycle and keep the closed dialog alive.
	const FOnClicked OnCancel = FOnClicked::CreateLambda([WeakWindow]()
	{
		if (const TSharedPtr<SWindow> Dialog = WeakWindow.Pin())
		{
			Dialog->RequestDestroyWindow();
		}
		return FReply::Handled();
	});

	// The boxes and the message can be captured strongly, since none of them contains the button;
	// the window is weak for the same reason as in OnCancel.
	const FOnClicked OnRegister = FOnClicked::CreateLambda(
		[WeakLogin, WeakWindow, RegisterUserBox, RegisterPassBox, RegisterConfirmBox, RegisterMessage]()
	{
		// Only the account is trimmed, before its length is checked: " ab " counts as 2 and is
		// refused. Spaces in a password are kept, as they may be part of it.
		const FString Account = RegisterUserBox->GetText().ToString().TrimStartAndEnd();
		const FString Password = RegisterPassBox->GetText().ToString();
		const FString Refusal = CheckRegisterInput(Account, Password, RegisterConfirmBox->GetText().ToString());
		if (!Refusal.IsEmpty())
		{
			RegisterMessage->SetText(FText::FromString(Refusal));
			return FReply::Handled();
		}
		RegisterMessage->SetText(FText::FromString(TEXT("正在注册...")));
		// The request gets a weak reference to the line, so that a slow answer does not keep the
		// widgets of a closed dialog alive.
		const TWeakPtr<STextBlock> WeakMessage = RegisterMessage;
		FVandelLogin::Register(Account, Password,
			FOnVandelLoginDone::CreateLambda(
				[WeakLogin, WeakWindow, WeakMessage, Account](bool bOk, const FString& Message)
		{
			// Widgets are only touched from a game-thread task, wherever the service completes.
			AsyncTask(ENamedThreads::GameThread, [WeakLogin, WeakWindow, WeakMessage, Account, bOk, Message]()
			{
				if (!bOk)
				{
					if (const TSharedPtr<STextBlock> Line = WeakMessage.Pin())
					{
						Line->SetText(FText::FromString(Message));
					}
					return;
				}
				// The dialog is closed before the login form is looked up, so it closes even when
				// that form no longer exists.
				if (const TSharedPtr<SWindow> Dialog = WeakWindow.Pin())
				{
					Dialog->RequestDestroyWindow();
				}
				const TSharedPtr<SVandelLoginWidget> Login = WeakLogin.Pin();
				if (!Login.IsValid())
				{
					return;
				}
				// Only the account name is carried over; PassBox keeps what it held, so the new
				// password has to be typed there.
				if (Login->UserBox.IsValid())
				{
					Login->UserBox->SetText(FText::FromString(Account));
				}
				Login->SetStatus(TEXT("注册成功。新账号还没有编辑许可，请联系管理员申请 Chunk 编辑许可后再登录使用。"),
					RegisteredColor);
			});
		}));
		return FReply::Handled();
	});

	// clang-format off
	Window->SetContent(
		SNew(SVerticalBox)
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(14.0f, 12.0f, 14.0f, 6.0f)
		[
			SNew(STextBlock)
			.Text(FText::FromString(TEXT("注册后为开发者账号；初始没有任何编辑许可，请联系我们获取编辑许可后再使用。")))
			.AutoWrapText(true)
			.ColorAndOpacity(FLinearColor(0.8f, 0.8f, 0.85f, 1.0f))
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(14.0f, 4.0f)
		[
			MakeRegisterRow(TEXT("账号"), RegisterUserBox)
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(14.0f, 4.0f)
		[
			MakeRegisterRow(TEXT("密码"), RegisterPassBox)
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(14.0f, 4.0f)
		[
			MakeRegisterRow(TEXT("确认密码"), RegisterConfirmBox)
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(14.0f, 8.0f)
		[
			RegisterMessage
		]
		+ SVerticalBox::Slot()
		.FillHeight(1.0f)
		[
			SNew(STextBlock)
		]
		+ SVerticalBox::Slot()
		.AutoHeight()
		.Padding(14.0f, 6.0f, 14.0f, 14.0f)
		[
			SNew(SHorizontalBox)
			+ SHorizontalBox::Slot()
			.FillWidth(1.0f)
			[
				SNew(STextBlock)
			]
			+ SHorizontalBox::Slot()
			.AutoWidth()
			.Padding(0.0f, 0.0f, 8.0f, 0.0f)
			[
				MakeDialogButton(TEXT("取消"), OnCancel)
			]
			+ SHorizontalBox::Slot()
			.AutoWidth()
			[
				MakeDialogButton(TEXT("注册"), OnRegister)
			]
		]);
	// clang-format on
	FSlateApplication::Get().AddWindow(Window);
}
