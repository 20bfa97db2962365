/*
 * Builds the login form and runs the two asynchronous paths that can raise OnLoggedIn. The
 * automatic path checks the stored token and then probes the cookie with a backup listing; a
 * failure at either step clears the session and hands the form back to the user. The manual path
 * sends the typed name and password to FVandelLogin and saves them on success. Both disable
 * LoginButton while they wait, enable it again in their callbacks and report through SetStatus, so
 * the widgets must exist before either starts.
 */
#include "MainWindow/SVandelLoginWidget.h"

#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "VandelLogin.h"
#include "VandelSafeName.h"
#include "VandelUploader.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Notifications/SProgressBar.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"

#define LOCTEXT_NAMESPACE "SVandelLoginWidget"

namespace
{
	const FLinearColor ProgressColor(0.9f, 0.9f, 0.9f, 1.0f);
	const FLinearColor FailureColor(1.0f, 0.35f, 0.35f, 1.0f);
}

void SVandelLoginWidget::Construct(const FArguments& InArgs)
{
	OnLoggedIn = InArgs._OnLoggedIn;
	// Loaded before CheckSavedSession, which reads the result through GetSession after the form
	// has been built.
	FVandelLogin::LoadSession();
	// clang-format off
	ChildSlot
	[
		SNew(SBox)
		.HAlign(HAlign_Center)
		.VAlign(VAlign_Center)
		[
			BuildLoginForm()
		]
	];
	// clang-format on
	CheckSavedSession();
	// Runs independently of the session check: its answer only concerns the banner and may arrive
	// before or after the login is settled.
	CheckPluginUpdate();
}

// Creates the widget tree and assigns the members that the handlers use later. The progress bar is
// bound to bUpdating and UpdateProgress, so the update code only has to set those fields.
// UpdateProgress is a percentage and the bar wants a fraction: 45 becomes 0.45. The banner starts
// collapsed and takes no room until an update is offered.
TSharedRef<SWidget> SVandelLoginWidget::BuildLoginForm()
{
	FString SavedUser;
	FString SavedPassword;
	FVandelLogin::LoadCredentials(SavedUser, SavedPassword);

	// clang-format off
	return SNew(SBorder)
		.BorderImage(FAppStyle::GetBrush(TEXT("WhiteBrush")))
		.BorderBackgroundColor(FLinearColor(0.06f, 0.06f, 0.09f, 0.95f))
		.Padding(FMargin(32.0f, 36.0f))
		[
			SNew(SBox)
			.WidthOverride(420.0f)
			[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0.0f, 0.0f, 0.0f, 20.0f)
				.HAlign(HAlign_Center)
				[
					SNew(STextBlock)
					.Text(LOCTEXT("LoginTitle", "Vandel 开发者登录"))
					.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 20))
					.ColorAndOpacity(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f))
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0.0f, 0.0f, 0.0f, 12.0f)
				[
					SAssignNew(UpdateBanner, SBox)
					.Visibility(EVisibility::Collapsed)
					[
						SNew(SBorder)
						.BorderImage(FAppStyle::GetBrush(TEXT("WhiteBrush")))
						.BorderBackgroundColor(FLinearColor(0.16f, 0.11f, 0.04f, 0.95f))
						.Padding(FMargin(10.0f, 8.0f))
						[
							SNew(SVerticalBox)
							+ SVerticalBox::Slot()
							.AutoHeight()
							[
								SAssignNew(UpdateText, STextBlock)
								.Tag(TEXT("VandelUpdateText"))
								.AutoWrapText(true)
								.ColorAndOpacity(FLinearColor(1.0f, 0.85f, 0.6f, 1.0f))
							]
							+ SVerticalBox::Slot()
							.AutoHeight()
							.Padding(0.0f, 6.0f, 0.0f, 0.0f)
							[
								SNew(SBox)
								.HeightOverride(5.0f)
								.Visibility_Lambda([this]() { return bUpdating ? EVisibility::Visible : EVisibility::Collapsed; })
								[
									SNew(SProgressBar)
									.Tag(TEXT("VandelUpdateProgress"))
									.Percent_Lambda([this]() { return TOptional<float>(UpdateProgress / 100.0f); })
								]
							]
							+ SVerticalBox::Slot()
							.AutoHeight()
							.Padding(0.0f, 8.0f, 0.0f, 0.0f)
							[
								SNew(SHorizontalBox)
								+ SHorizontalBox::Slot()
								.AutoWidth()
								.Padding(0.0f, 0.0f, 8.0f, 0.0f)
								[
									SAssignNew(UpdateButton, SButton)
									.OnClicked(FOnClicked::CreateSP(this, &SVandelLoginWidget::OnPluginUpdateClicked))
									[
										SNew(STextBlock)
										.Text(LOCTEXT("PluginUpdateBtn", "立即更新"))
										.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 12))
									]
								]
								+ SHorizontalBox::Slot()
								.AutoWidth()
								[
									SNew(SButton)
									.OnClicked(FOnClicked::CreateSP(this, &SVandelLoginWidget::OnPluginUpdateLaterClicked))
									[
										SNew(STextBlock)
										.Text(LOCTEXT("PluginUpdateLater", "稍后"))
										.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 12))
									]
								]
							]
						]
					]
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0.0f, 0.0f, 0.0f, 12.0f)
				[
					SAssignNew(UserBox, SEditableTextBox)
					.Text(FText::FromString(SavedUser))
					.HintText(LOCTEXT("UserHint", "开发者账号"))
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0.0f, 0.0f, 0.0f, 12.0f)
				[
					SAssignNew(PassBox, SEditableTextBox)
					.Text(FText::FromString(SavedPassword))
					.HintText(LOCTEXT("PassHint", "密码"))
					.IsPassword(true)
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0.0f, 0.0f, 0.0f, 16.0f)
				[
					SAssignNew(RememberCheck, SCheckBox)
					.IsChecked(ECheckBoxState::Checked)
					[
						SNew(STextBlock)
						.Text(LOCTEXT("RememberLabel", "记住登录状态"))
						.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 12))
					]
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0.0f, 0.0f, 0.0f, 12.0f)
				[
					SAssignNew(LoginButton, SButton)
					.OnClicked(FOnClicked::CreateSP(this, &SVandelLoginWidget::OnLoginClicked))
					.ContentPadding(FMargin(0.0f, 6.0f))
					[
						SNew(STextBlock)
						.Text(LOCTEXT("LoginBtn", "登 录"))
						.Justification(ETextJustify::Center)
						.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Bold"), 14))
					]
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0.0f, 0.0f, 0.0f, 10.0f)
				.HAlign(HAlign_Center)
				[
					SNew(SButton)
					.OnClicked(FOnClicked::CreateSP(this, &SVandelLoginWidget::OnRegisterClicked))
					.ContentPadding(FMargin(8.0f, 2.0f))
					[
						SNew(STextBlock)
						.Text(LOCTEXT("RegisterBtn", "还没有账号？注册开发者账号"))
						.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 12))
						.ColorAndOpacity(FLinearColor(0.55f, 0.8f, 1.0f, 1.0f))
					]
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				[
					SAssignNew(StatusText, STextBlock)
					.Tag(TEXT("VandelLoginStatus"))
					.AutoWrapText(true)
					.Justification(ETextJustify::Center)
				]
			]
		];
	// clang-format on
}

// Goes on only with a session that is marked as logged in, belongs to a developer and has a token.
// Otherwise the form stays ready for a manual login, with no message.
void SVandelLoginWidget::CheckSavedSession()
{
	const FVandelSession& Session = FVandelLogin::GetSession();
	if (!Session.bLoggedIn || !Session.IsDeveloper() || Session.Token.IsEmpty())
	{
		return;
	}
	SetStatus(TEXT("正在验证登录状态..."), ProgressColor);
	// Keeps a manual login from starting during the check. The failure branch of OnTokenChecked
	// and the callback in CheckCookieValid are the places that enable the button again.
	LoginButton->SetEnabled(false);
	// CreateSP binds the widget weakly, so an answer that comes after the form is gone does not
	// reach it.
	FVandelLogin::CheckToken(Session.ServerUrl, Session.Token,
		FOnVandelLoginDone::CreateSP(this, &SVandelLoginWidget::OnTokenChecked));
}

// A good token is only half of the check, so on success the button stays disabled and the cookie
// step takes over.
void SVandelLoginWidget::OnTokenChecked(bool bOk, const FString& Message)
{
	if (bOk)
	{
		CheckCookieValid();
		return;
	}
	LoginButton->SetEnabled(true);
	FVandelLogin::ClearSession();
	SetStatus(Message, FailureColor);
}

// Uses the backup listing purely as a probe: success or failure decides, and the returned names
// are ignored.
void SVandelLoginWidget::CheckCookieValid()
{
	const FVandelSession& Session = FVandelLogin::GetSession();
	// An id the uploader refuses would fail the probe and so discard a good session.
	const FString* const FirstValidId = Session.ChunkIds.FindByPredicate(
		[](const FString& ChunkId) { return FVandelSafeName::IsSafeChunkId(ChunkId); });
	// FirstValidId is null when the list is empty or no id is acceptable. The request is then
	// still sent, with "none" as its chunk, because the cookie has to be tested either way.
	const FString ProbeChunkId = FirstValidId ? *FirstValidId : FString(TEXT("none"));
	SetStatus(TEXT("正在验证 Cookie..."), ProgressColor);
	// Held weakly so that a pending request does not keep a closed form alive; the callback pins
	// it before touching any member.
	const TWeakPtr<SVandelLoginWidget> WeakThis = StaticCastSharedRef<SVandelLoginWidget>(AsShared());
	FVandelUploader::ListBackups(ProbeChunkId, Session.ServerUrl, Session.CookieFile,
		[WeakThis](bool bOk, const TArray<FString>&)
	{
		const TSharedPtr<SVandelLoginWidget> This = WeakThis.Pin();
		if (!This.IsValid())
		{
			return;
		}
		// Done before OnLoggedIn is raised, whose handler may remove this form. The pinned pointer
		// keeps the widget alive until the callback returns.
		This->LoginButton->SetEnabled(true);
		if (bOk)
		{
			This->OnLoggedIn.ExecuteIfBound();
			return;
		}
		FVandelLogin::ClearSession();
		This->SetStatus(TEXT("Cookie 已失效，请重新登录"), FailureColor);
	});
}

FReply SVandelLoginWidget::OnLoginClicked()
{
	if (bLoginInFlight)
	{
		return FReply::Handled();
	}
	// Set before Login is called: if the service completes within the call, OnLoginCompleted
	// clears the flag, and setting it afterwards would block further logins.
	bLoginInFlight = true;
	LoginButton->SetEnabled(false);
	SetStatus(TEXT("正在登录..."), ProgressColor);
	// The texts are copied now and travel with the delegate, so edits made while the login runs do
	// not affect what gets saved.
	const FString User = UserBox->GetText().ToString();
	const FString Password = PassBox->GetText().ToString();
	// The service may complete before it returns; nothing after this call may touch the widget's state.
	FVandelLogin::Login(User, Password,
		FOnVandelLoginDone::CreateSP(this, &SVandelLoginWidget::OnLoginCompleted, User, Password));
	return FReply::Handled();
}

void SVandelLoginWidget::OnLoginCompleted(bool bOk, const FString& Message, FString User, FString Password)
{
	// The flag and the button are reset before any result is examined, so each of the exits below
	// leaves a form that can be used again.
	bLoginInFlight = false;
	LoginButton->SetEnabled(true);
	if (!bOk)
	{
		SetStatus(Message, FailureColor);
		return;
	}
	// Saved whatever the remember box says: they serve the automatic cookie login and the form's next pre-fill.
	if (!FVandelLogin::SaveCredentials(User, Password))
	{
		// Credentials that cannot be saved turn the login into a failure: the session is cleared,
		// the message names the file, and OnLoggedIn is not raised.
		FVandelLogin::ClearSession();
		SetStatus(FString::Printf(TEXT("登录信息保存失败: %s"), *FVandelLogin::GetCredentialsFilePath()), FailureColor);
		return;
	}
	// The unchecked box does not undo the login: OnLoggedIn is raised in either case.
	if (RememberCheck.IsValid() && !RememberCheck->IsChecked())
	{
		FVandelLogin::ClearSavedSession();
	}
	OnLoggedIn.ExecuteIfBound();
}

FReply SVandelLoginWidget::OnRegisterClicked()
{
	ShowRegisterDialog();
	return FReply::Handled();
}

// Sets text and colour together, so the red of an earlier failure does not stay on a later
// progress message.
void SVandelLoginWidget::SetStatus(const FString& Text, const FLinearColor& Color)
{
	if (!StatusText.IsValid())
	{
		return;
	}
	StatusText->SetText(FText::FromString(Text));
	StatusText->SetColorAndOpacity(Color);
}

#undef LOCTEXT_NAMESPACE
