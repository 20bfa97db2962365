#include "Widgets/Input/SlateTextEntry.h"

#include "Widgets/SWidget.h"

FSlateTextEntry::FSlateTextEntry(const TAttribute<FText>& InText, const TAttribute<FText>& InHintText,
	const TAttribute<bool>& InIsReadOnly, const FOnTextChanged& InOnTextChanged,
	const FOnTextCommitted& InOnTextCommitted)
	: HintText(InHintText)
	, bIsReadOnly(InIsReadOnly)
	, OnTextChanged(InOnTextChanged)
	, OnTextCommitted(InOnTextCommitted)
{
	SetText(InText);
}

FText FSlateTextEntry::GetText() const
{
	if (BoundText.IsBound())
	{
		const FText& Current = BoundText.Get();
		if (!Current.EqualTo(LastBoundText))
		{
			LastBoundText = Current;
			EditedText = Current;
		}
	}
	return EditedText;
}

void FSlateTextEntry::SetText(const TAttribute<FText>& InNewText)
{
	BoundText = InNewText;
	EditedText = BoundText.Get(FText::GetEmpty());
	LastBoundText = EditedText;
}

void FSlateTextEntry::SimulateTyping(SWidget& Box, const FText& NewText, TOptional<ETextCommit::Type> CommitMethod)
{
	// The handlers may close the window that holds the box, which owns this entry.
	const TSharedRef<SWidget> KeepAlive = Box.AsShared();
	// Let a changed binding land first, so the typed text replaces it rather than the other way round.
	GetText();
	EditedText = NewText;
	OnTextChanged.ExecuteIfBound(NewText);
	if (CommitMethod.IsSet())
	{
		OnTextCommitted.ExecuteIfBound(NewText, CommitMethod.GetValue());
	}
}
