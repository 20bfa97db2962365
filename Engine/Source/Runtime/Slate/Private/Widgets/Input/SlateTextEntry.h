#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

/**
 * Stand-in: what the one-line and the multi-line text boxes share. Typing replaces the text and reports the change;
 * a bound Text attribute takes over again whenever its value changes, as the engine's boxes do while not edited.
 */
class SLATE_API STextEntryBase : public SCompoundWidget
{
public:
	FText GetText() const;
	void SetText(const TAttribute<FText>& InNewText);
	FText GetHintText() const { return HintText.Get(); }
	void SetHintText(const TAttribute<FText>& InHintText) { HintText = InHintText; }
	bool IsReadOnly() const { return bIsReadOnly.Get(); }
	void SetIsReadOnly(const TAttribute<bool>& InIsReadOnly) { bIsReadOnly = InIsReadOnly; }
	void SetError(const FText& InError) { ErrorText = InError; }
	void SetError(const FString& InError) { ErrorText = FText::FromString(InError); }
	bool HasError() const { return !ErrorText.IsEmpty(); }

	/** Stand-in: the user types NewText, then commits it with CommitMethod when one is given. */
	void SimulateTyping(const FText& NewText, TOptional<ETextCommit::Type> CommitMethod);

protected:
	void ConstructTextEntry(const TAttribute<FText>& InText, const TAttribute<FText>& InHintText,
		const TAttribute<bool>& InIsReadOnly, const FOnTextChanged& InOnTextChanged,
		const FOnTextCommitted& InOnTextCommitted);

private:
	TAttribute<FText> BoundText;
	mutable FText EditedText;
	mutable FText LastBoundText;
	TAttribute<FText> HintText;
	TAttribute<bool> bIsReadOnly;
	FText ErrorText;
	FOnTextChanged OnTextChanged;
	FOnTextCommitted OnTextCommitted;
};
