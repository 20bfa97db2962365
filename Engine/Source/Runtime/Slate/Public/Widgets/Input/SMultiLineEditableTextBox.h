/*
 * Declares the bordered text field for several lines, with the same split as the one-line box: a
 * privately owned entry object, plus one attribute, here automatic wrapping, held by the widget
 * itself.
 */
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Styling/SlateColor.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Layout/SBorder.h"

class FSlateTextEntry;

/** A text box of several lines. */
class SLATE_API SMultiLineEditableTextBox : public SBorder
{
public:
	/* Wrapping is off by default, and WrapTextAt has no default, so it stays an unset attribute
	   unless declared. */
	SLATE_BEGIN_ARGS(SMultiLineEditableTextBox)
		: _IsReadOnly(false)
		, _AutoWrapText(false)
		, _Justification(ETextJustify::Left)
		{
		}
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_ATTRIBUTE(FText, HintText)
		SLATE_ATTRIBUTE(FSlateFontInfo, Font)
		SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
		SLATE_ATTRIBUTE(FSlateColor, BackgroundColor)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ATTRIBUTE(FMargin, Margin)
		SLATE_ATTRIBUTE(bool, IsReadOnly)
		SLATE_ATTRIBUTE(bool, AutoWrapText)
		SLATE_ATTRIBUTE(float, WrapTextAt)
		SLATE_ATTRIBUTE(ETextJustify::Type, Justification)
		SLATE_EVENT(FOnTextChanged, OnTextChanged)
		SLATE_EVENT(FOnTextCommitted, OnTextCommitted)
	SLATE_END_ARGS()

	SMultiLineEditableTextBox();
	/* Defined out of line because deleting the entry needs its full type, which this header does
	   not have. */
	virtual ~SMultiLineEditableTextBox() override;

	void Construct(const FArguments& InArgs);

	FText GetText() const;
	void SetText(const TAttribute<FText>& InNewText);
	FText GetHintText() const;
	void SetHintText(const TAttribute<FText>& InHintText);
	bool IsReadOnly() const;
	void SetIsReadOnly(const TAttribute<bool>& InIsReadOnly);
	void SetError(const FText& InError);
	void SetError(const FString& InError);
	bool HasError() const;
	/* Reads the attribute at the time of the call; a bound one may give a different answer next
	   time. */
	bool GetAutoWrapText() const { return AutoWrapText.Get(); }
	/* Replaces the whole attribute, so passing a plain value ends an earlier binding. */
	void SetAutoWrapText(const TAttribute<bool>& InAutoWrapText) { AutoWrapText = InAutoWrapText; }

	/** Stand-in: the user types NewText, then commits it with CommitMethod when one is given. */
	void SimulateTyping(const FText& NewText, TOptional<ETextCommit::Type> CommitMethod);

private:
	/* Not copyable, which makes the widget non-copyable as well. */
	TUniquePtr<FSlateTextEntry> Entry;
	TAttribute<bool> AutoWrapText;
};
