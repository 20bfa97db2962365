#include "Widgets/Input/SMultiLineEditableTextBox.h"

void SMultiLineEditableTextBox::Construct(const FArguments& InArgs)
{
	ConstructTextEntry(InArgs._Text, InArgs._HintText, InArgs._IsReadOnly, InArgs._OnTextChanged,
		InArgs._OnTextCommitted);
	AutoWrapText = InArgs._AutoWrapText;
}
