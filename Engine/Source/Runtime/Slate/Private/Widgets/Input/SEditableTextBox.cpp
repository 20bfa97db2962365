/*
 * Builds the one-line text box: a border plus the entry that answers its text calls, which
 * therefore need Construct first.
 */
#include "Widgets/Input/SEditableTextBox.h"

#include "Widgets/Input/SlateTextEntry.h"

IMPLEMENT_SLATE_TEXT_ENTRY_CALLS(SEditableTextBox)

void SEditableTextBox::Construct(const FArguments& InArgs)
{
	SBorder::Construct(MakeTextBoxBorderArguments(InArgs));
	Entry = MakeUnique<FSlateTextEntry>(InArgs._Text, InArgs._HintText, InArgs._IsReadOnly, InArgs._OnTextChanged,
		InArgs._OnTextCommitted);
	bIsPassword = InArgs._IsPassword;
}
