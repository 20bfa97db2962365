/*
 * Gives both text boxes one shared implementation of their text. Each box creates an entry and a
 * border in its Construct, and the macro at the end writes the box's public calls as plain
 * forwards to that entry. The forwards do not check the entry, so it must exist before they are
 * used. The macro also defines the box's constructor and destructor, so it belongs in a source
 * file that includes this header, where the entry is a complete type and can be deleted.
 */
#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Layout/SBorder.h"

class SWidget;

/**
 * What the one-line and the multi-line text boxes hold: typing replaces the text and reports the change; a bound Text
 * attribute takes over again whenever its value changes, as the engine's boxes do while not edited.
 */
class FSlateTextEntry
{
public:
	/* Stores the handlers and attributes, then goes through SetText, so the bound, edited and last
	   seen texts agree from the start. No handler is called for the first text. */
	FSlateTextEntry(const TAttribute<FText>& InText, const TAttribute<FText>& InHintText,
		const TAttribute<bool>& InIsReadOnly, const FOnTextChanged& InOnTextChanged,
		const FOnTextCommitted& InOnTextCommitted);

	/* Looks at the binding on each call and takes its text over only if that differs from the last
	   one seen. Say the binding gives "A" and the user types "B": this returns "B" as long as the
	   binding stays at "A", and "C" once the binding changes to "C". */
	FText GetText() const;
	/* Replaces the binding and drops what was typed, without calling the change handler. An
	   attribute that is not set gives an empty text. */
	void SetText(const TAttribute<FText>& InNewText);
	/* Evaluated on each call, so a bound hint follows its source. */
	FText GetHintText() const { return HintText.Get(); }
	void SetHintText(const TAttribute<FText>& InHintText) { HintText = InHintText; }
	bool IsReadOnly() const { return bIsReadOnly.Get(); }
	void SetIsReadOnly(const TAttribute<bool>& InIsReadOnly) { bIsReadOnly = InIsReadOnly; }
	/* The text itself is the error flag: setting an empty text clears the error. */
	void SetError(const FText& InError) { ErrorText = InError; }
	bool HasError() const { return !ErrorText.IsEmpty(); }

	/** The user types NewText into Box, then commits it with CommitMethod when one is given. */
	void SimulateTyping(SWidget& Box, const FText& NewText, TOptional<ETextCommit::Type> CommitMethod);

private:
	/* Asked again by GetText only while bound; a plain value is copied to EditedText once, in
	   SetText. */
	TAttribute<FText> BoundText;
	/* Mutable, because the const GetText stores a changed binding here when it is asked. */
	mutable FText EditedText;
	/* What the binding gave when last looked at, not what the box shows. Comparing with EditedText
	   instead would undo typed text on the next GetText. */
	mutable FText LastBoundText;
	TAttribute<FText> HintText;
	TAttribute<bool> bIsReadOnly;
	FText ErrorText;
	/* Called on each simulated typing, before OnTextCommitted, which follows only when a commit
	   method is given. */
	FOnTextChanged OnTextChanged;
	FOnTextCommitted OnTextCommitted;
};

/** The border a text box draws: its padding and colours, where the box's arguments give them. */
template <typename TextBoxArgumentsType>
SBorder::FArguments MakeTextBoxBorderArguments(const TextBoxArgumentsType& InArgs)
{
	SBorder::FArguments BorderArgs;
	/* Only arguments that were set are passed on; for the others the border keeps its own
	   defaults, which an unset attribute would otherwise replace. */
	if (InArgs._Padding.IsSet())
	{
		BorderArgs.Padding(InArgs._Padding);
	}
	if (InArgs._BackgroundColor.IsSet())
	{
		BorderArgs.BorderBackgroundColor(InArgs._BackgroundColor);
	}
	if (InArgs._ForegroundColor.IsSet())
	{
		BorderArgs.ForegroundColor(InArgs._ForegroundColor);
	}
	return BorderArgs;
}

/** The text calls both text boxes offer, answered by their entry. */
#define IMPLEMENT_SLATE_TEXT_ENTRY_CALLS(BoxType)                                                 \
	BoxType::BoxType() = default;                                                                 \
	BoxType::~BoxType() = default;                                                                \
	FText BoxType::GetText() const                                                                \
	{                                                                                             \
		return Entry->GetText();                                                                  \
	}                                                                                             \
	void BoxType::SetText(const TAttribute<FText>& InNewText)                                     \
	{                                                                                             \
		Entry->SetText(InNewText);                                                                \
	}                                                                                             \
	FText BoxType::GetHintText() const                                                            \
	{                                                                                             \
		return Entry->GetHintText();                                                              \
	}                                                                                             \
	void BoxType::SetHintText(const TAttribute<FText>& InHintText)                                \
	{                                                                                             \
		Entry->SetHintText(InHintText);                                                           \
	}                                                                                             \
	bool BoxType::IsReadOnly() const                                                              \
	{                                                                                             \
		return Entry->IsReadOnly();                                                               \
	}                                                                                             \
	void BoxType::SetIsReadOnly(const TAttribute<bool>& InIsReadOnly)                             \
	{                                                                                             \
		Entry->SetIsReadOnly(InIsReadOnly);                                                       \
	}                                                                                             \
	void BoxType::SetError(const FText& InError)                                                  \
	{                                                                                             \
		Entry->SetError(InError);                                                                 \
	}                                                                                             \
	void BoxType::SetError(const FString& InError)                                                \
	{                                                                                             \
		Entry->SetError(FText::FromString(InError));                                              \
	}                                                                                             \
	bool BoxType::HasError() const                                                                \
	{                                                                                             \
		return Entry->HasError();                                                                 \
	}                                                                                             \
	void BoxType::SimulateTyping(const FText& NewText, TOptional<ETextCommit::Type> CommitMethod) \
	{                                                                                             \
		Entry->SimulateTyping(*this, NewText, CommitMethod);                                      \
	}
