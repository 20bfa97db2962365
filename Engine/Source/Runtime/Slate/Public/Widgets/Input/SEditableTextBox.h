/*
 * Declares a bordered text field that owns a private entry object and keeps the password flag
 * beside it. Text, hint and read-only state are passed in as attributes, so each can be a fixed
 * value or a binding.
 */
#pragma once

#include "CoreMinimal.h"
#include "Fonts/SlateFontInfo.h"
#include "Styling/SlateColor.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Layout/SBorder.h"

/* A forward declaration is enough here, because the class holds only a pointer to it. */
class FSlateTextEntry;

/** A one-line text box; IsPassword hides what is typed. */
class SLATE_API SEditableTextBox : public SBorder
{
public:
	/* Unless told otherwise, the box is editable, shows its text and gives up keyboard focus on
	   commit. */
	SLATE_BEGIN_ARGS(SEditableTextBox)
		: _IsReadOnly(false)
		, _IsPassword(false)
		, _SelectAllTextWhenFocused(false)
		, _RevertTextOnEscape(false)
		, _ClearKeyboardFocusOnCommit(true)
		, _Justification(ETextJustify::Left)
		, _MinDesiredWidth(0.0f)
		{
		}
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_ATTRIBUTE(FText, HintText)
		SLATE_ATTRIBUTE(FSlateFontInfo, Font)
		SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
		SLATE_ATTRIBUTE(FSlateColor, BackgroundColor)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ATTRIBUTE(bool, IsReadOnly)
		SLATE_ATTRIBUTE(bool, IsPassword)
		SLATE_ATTRIBUTE(bool, SelectAllTextWhenFocused)
		SLATE_ATTRIBUTE(bool, RevertTextOnEscape)
		SLATE_ATTRIBUTE(bool, ClearKeyboardFocusOnCommit)
		SLATE_ATTRIBUTE(ETextJustify::Type, Justification)
		SLATE_ATTRIBUTE(float, MinDesiredWidth)
		SLATE_EVENT(FOnTextChanged, OnTextChanged)
		SLATE_EVENT(FOnTextCommitted, OnTextCommitted)
	SLATE_END_ARGS()

	SEditableTextBox();
	/* Must be defined where FSlateTextEntry is complete, since the TUniquePtr deletes it there; an
	   inline default would not compile in files that see only the forward declaration. */
	virtual ~SEditableTextBox() override;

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
	/* Evaluated on each call, so a bound attribute can change the answer during the box's life. */
	bool IsPassword() const { return bIsPassword.Get(); }
	void SetIsPassword(TAttribute<bool> InIsPassword) { bIsPassword = MoveTemp(InIsPassword); }

	/** Stand-in: the user types NewText, then commits it with CommitMethod when one is given. */
	void SimulateTyping(const FText& NewText, TOptional<ETextCommit::Type> CommitMethod);

private:
	/* Sole owner of the entry, which is destroyed with the box. */
	TUniquePtr<FSlateTextEntry> Entry;
	TAttribute<bool> bIsPassword;
};
