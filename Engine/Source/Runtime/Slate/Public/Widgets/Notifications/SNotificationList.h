#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"
#include "Styling/SlateTypes.h"
#include "Types/SlateStructs.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

/** Everything a toast in the corner of the editor shows. */
struct FNotificationInfo
{
	FNotificationInfo(const FText& InText) : Text(InText) {}

	TAttribute<FText> Text;
	TAttribute<FText> SubText;
	const FSlateBrush* Image = nullptr;
	float FadeInDuration = 0.5f;
	float FadeOutDuration = 2.0f;
	float ExpireDuration = 1.0f;
	bool bUseThrobber = true;
	bool bUseSuccessFailIcons = true;
	bool bUseLargeFont = true;
	FOptionalSize WidthOverride;
	bool bFireAndForget = true;
	ECheckBoxState CheckBoxState = ECheckBoxState::Unchecked;
	FOnCheckStateChanged CheckBoxStateChanged;
	TAttribute<FText> CheckBoxText;
	FSimpleDelegate Hyperlink;
	TAttribute<FText> HyperlinkText;
	bool bAllowThrottleWhenFrameRateIsLow = true;
};

/**
 * A shown toast. A fire-and-forget toast fades out on its own once its time is up; any other one stays until told
 * to expire. Headless, a toast is a record tests read (text, state, hyperlink) and whose hyperlink they can follow.
 */
class SLATE_API SNotificationItem : public SCompoundWidget
{
public:
	enum ECompletionState
	{
		CS_None,
		CS_Pending,
		CS_Success,
		CS_Fail,
	};

	SLATE_BEGIN_ARGS(SNotificationItem)
		{
		}
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs, const FNotificationInfo& InInfo, double InCreationTime);

	void SetText(const TAttribute<FText>& InText) { Info.Text = InText; }
	void SetSubText(const TAttribute<FText>& InSubText) { Info.SubText = InSubText; }
	void SetHyperlink(const FSimpleDelegate& InHyperlink,
		const TAttribute<FText>& InHyperlinkText = TAttribute<FText>());
	void SetExpireDuration(float Duration) { Info.ExpireDuration = Duration; }
	void SetFadeInDuration(float Duration) { Info.FadeInDuration = Duration; }
	void SetFadeOutDuration(float Duration) { Info.FadeOutDuration = Duration; }
	ECompletionState GetCompletionState() const { return CompletionState; }
	void SetCompletionState(ECompletionState InState) { CompletionState = InState; }
	void ExpireAndFadeout() { bFadedOut = true; }
	void Fadeout() { bFadedOut = true; }

	/** Stand-in: what the toast shows, and whether it is still shown. */
	FText GetText() const { return Info.Text.Get(FText::GetEmpty()); }
	FText GetSubText() const { return Info.SubText.Get(FText::GetEmpty()); }
	FText GetHyperlinkText() const { return Info.HyperlinkText.Get(FText::GetEmpty()); }
	const FNotificationInfo& GetInfo() const { return Info; }
	bool IsFadedOut() const { return bFadedOut; }
	/** Stand-in: the user clicks the hyperlink; false when there is none. */
	bool ClickHyperlink() const { return Info.Hyperlink.ExecuteIfBound(); }

	/** Fades a fire-and-forget toast out once it has been shown for its time. */
	void Tick(double CurrentTime);

private:
	FNotificationInfo Info = FNotificationInfo(FText::GetEmpty());
	double CreationTime = 0.0;
	ECompletionState CompletionState = CS_None;
	bool bFadedOut = false;
};
