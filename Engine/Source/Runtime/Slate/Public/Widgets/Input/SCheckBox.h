#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

/**
 * A check box (or toggle button) with optional content. A box whose IsChecked is bound only reports clicks through
 * OnCheckStateChanged; an unbound one keeps its own state.
 */
class SLATE_API SCheckBox : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SCheckBox)
		: _Type(ESlateCheckBoxType::CheckBox)
		, _IsChecked(ECheckBoxState::Unchecked)
		, _HAlign(HAlign_Fill)
		, _Padding(FMargin(0.0f))
		, _ForegroundColor(FSlateColor::UseForeground())
		, _IsFocusable(true)
		{
		}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ARGUMENT(ESlateCheckBoxType::Type, Type)
		SLATE_EVENT(FOnCheckStateChanged, OnCheckStateChanged)
		SLATE_ATTRIBUTE(ECheckBoxState, IsChecked)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
		SLATE_ARGUMENT(bool, IsFocusable)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	bool IsChecked() const { return GetCheckedState() == ECheckBoxState::Checked; }
	ECheckBoxState GetCheckedState() const { return IsCheckboxChecked.Get(); }
	void SetIsChecked(TAttribute<ECheckBoxState> InIsChecked) { IsCheckboxChecked = MoveTemp(InIsChecked); }
	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }

	/** What a click does: a checked box becomes unchecked, an unchecked or undetermined one checked. */
	void ToggleCheckedState();

	ESlateCheckBoxType::Type GetType() const { return Type; }

private:
	ESlateCheckBoxType::Type Type = ESlateCheckBoxType::CheckBox;
	FOnCheckStateChanged OnCheckStateChanged;
	TAttribute<ECheckBoxState> IsCheckboxChecked;
};
