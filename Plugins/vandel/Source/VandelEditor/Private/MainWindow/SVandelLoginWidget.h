#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class SBox;
class SButton;
class SCheckBox;
class SEditableTextBox;
class STextBlock;
struct FVandelPluginUpdateInfo;

/**
 * The developer login form of the main tool window: pre-filled from the saved credentials, it re-validates a saved
 * session by itself, logs in, opens the registration dialog and carries the plug-in update banner. OnLoggedIn is
 * raised after a successful login, by hand or through the saved session.
 */
class SVandelLoginWidget : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SVandelLoginWidget)
		{
		}
		SLATE_EVENT(FSimpleDelegate, OnLoggedIn)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

private:
	TSharedRef<SWidget> BuildLoginForm();

	/** Re-validation of the loaded session, step 1: the token. */
	void CheckSavedSession();
	void OnTokenChecked(bool bOk, const FString& Message);
	/** Re-validation, step 2: a request that only succeeds with the session cookie. */
	void CheckCookieValid();

	FReply OnLoginClicked();
	/** User and Password are what the login was started with: only those are saved once it succeeds. */
	void OnLoginCompleted(bool bOk, const FString& Message, FString User, FString Password);
	FReply OnRegisterClicked();
	void ShowRegisterDialog();
	void SetStatus(const FString& Text, const FLinearColor& Color);

	void CheckPluginUpdate();
	/** Shows the banner for a newer version; a check without one changes nothing. */
	void OfferPluginUpdate(const FVandelPluginUpdateInfo& Info);
	FReply OnPluginUpdateClicked();
	FReply OnPluginUpdateLaterClicked();

	FSimpleDelegate OnLoggedIn;
	TSharedPtr<SEditableTextBox> UserBox;
	TSharedPtr<SEditableTextBox> PassBox;
	TSharedPtr<SCheckBox> RememberCheck;
	TSharedPtr<STextBlock> StatusText;
	TSharedPtr<SButton> LoginButton;
	bool bLoginInFlight = false;

	TSharedPtr<SBox> UpdateBanner;
	TSharedPtr<STextBlock> UpdateText;
	TSharedPtr<SButton> UpdateButton;
	FString LatestVersion;
	FString DownloadUrl;
	FString UpdateNotes;
	int64 UpdateSizeBytes = 0;
	float UpdateProgress = 0.0f;
	bool bUpdating = false;
};
