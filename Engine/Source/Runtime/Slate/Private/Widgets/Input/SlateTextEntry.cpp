#include "Widgets/Input/STextEntryBase.h"

FText STextEntryBase::GetText() const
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

void STextEntryBase::SetText(const TAttribute<FText>& InNewText)
{
	BoundText = InNewText;
	EditedText = BoundText.Get(FText::GetEmpty());
	LastBoundText = EditedText;
}

void STextEntryBase::SimulateTyping(const FText& NewText, TOptional<ETextCommit::Type> CommitMethod)
{
	const TSharedRef<SWidget> KeepAlive = AsShared();
	// Let a changed binding land first, so the typed text replaces it rather than the other way round.
	GetText();
	EditedText = NewText;
	OnTextChanged.ExecuteIfBound(NewText);
	if (CommitMethod.IsSet())
	{
		OnTextCommitted.ExecuteIfBound(NewText, CommitMethod.GetValue());
	}
}

void STextEntryBase::ConstructTextEntry(const TAttribute<FText>& InText, const TAttribute<FText>& InHintText,
	const TAttribute<bool>& InIsReadOnly, const FOnTextChanged& InOnTextChanged,
	const FOnTextCommitted& InOnTextCommitted)
{
	SetText(InText);
	HintText = InHintText;
	bIsReadOnly = InIsReadOnly;
	OnTextChanged = InOnTextChanged;
	OnTextCommitted = InOnTextCommitted;
}
