#include "Widgets/Input/SEditableTextBox.h"

void SEditableTextBox::Construct(const FArguments& InArgs)
{
	ConstructTextEntry(InArgs._Text, InArgs._HintText, InArgs._IsReadOnly, InArgs._OnTextChanged,
		InArgs._OnTextCommitted);
	bIsPassword = InArgs._IsPassword;
	if (InArgs._ForegroundColor.IsSet())
	{
		ForegroundColor = InArgs._ForegroundColor;
	}
}
