/*
 * Builds a check box around its content; toggling flips the state and then reports it.
 */
#include "Widgets/Input/SCheckBox.h"

void SCheckBox::Construct(const FArguments& InArgs)
{
	Type = InArgs._Type;
	OnCheckStateChanged = InArgs._OnCheckStateChanged;
	IsCheckboxChecked = InArgs._IsChecked;
	ForegroundColor = InArgs._ForegroundColor;
	ChildSlot.HAlign(InArgs._HAlign).Padding(InArgs._Padding)[InArgs._Content.Widget];
}

void SCheckBox::ToggleCheckedState()
{
	const TSharedRef<SWidget> KeepAlive = AsShared();
	const ECheckBoxState NewState =
		GetCheckedState() == ECheckBoxState::Checked ? ECheckBoxState::Unchecked : ECheckBoxState::Checked;
	// A bound state belongs to whoever bound it, so only an unbound one is changed here.
	if (!IsCheckboxChecked.IsBound())
	{
		IsCheckboxChecked.Set(NewState);
	}
	OnCheckStateChanged.ExecuteIfBound(NewState);
}
