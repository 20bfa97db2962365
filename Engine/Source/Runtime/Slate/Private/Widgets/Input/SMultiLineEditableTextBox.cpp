/*
 * Builds the multi-line text box like the one-line one, with an entry made in Construct, and also
 * keeps the wrapping choice.
 */
#include "Widgets/Input/SMultiLineEditableTextBox.h"

#include "Widgets/Input/SlateTextEntry.h"

IMPLEMENT_SLATE_TEXT_ENTRY_CALLS(SMultiLineEditableTextBox)

void SMultiLineEditableTextBox::Construct(const FArguments& InArgs)
{
	SBorder::Construct(MakeTextBoxBorderArguments(InArgs));
	Entry = MakeUnique<FSlateTextEntry>(InArgs._Text, InArgs._HintText, InArgs._IsReadOnly, InArgs._OnTextChanged,
		InArgs._OnTextCommitted);
	AutoWrapText = InArgs._AutoWrapText;
}
