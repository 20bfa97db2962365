/*
 * Offers options from an array that the caller owns and keeps the current choice by value.
 * Construct copies the delegates and stores a pointer to the array, which is then read afresh on
 * each request. Picking, setting and clearing all end in SelectItem, which ignores a repeated
 * choice, stores a new one and then notifies. No drop-down is really opened; the
 * IHeadlessItemPicker methods act in its place.
 */
#pragma once

#include "CoreMinimal.h"
#include "Framework/SlateDelegates.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Input/HeadlessItemPicker.h"
#include "Widgets/SCompoundWidget.h"
#include "Widgets/SNullWidget.h"

/**
 * A button that opens a list of options. The closed face is the widget's content; each option of the list is made by
 * OnGenerateWidget. Choosing an option that differs from the selection calls OnSelectionChanged.
 */
template <typename OptionType>
class SComboBox : public SCompoundWidget, public IHeadlessItemPicker
{
public:
	typedef OptionType NullableOptionType;
	typedef typename TSlateDelegates<OptionType>::FOnGenerateWidget FOnGenerateWidget;
	typedef typename TSlateDelegates<OptionType>::FOnSelectionChanged FOnSelectionChanged;
	typedef TDelegate<void()> FOnComboBoxOpening;

	SLATE_BEGIN_ARGS(SComboBox)
		: _ContentPadding(FMargin(4.0f, 2.0f))
		, _OptionsSource(nullptr)
		, _MaxListHeight(450.0f)
		, _HasDownArrow(true)
		, _IsFocusable(true)
		{
		}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ATTRIBUTE(FMargin, ContentPadding)
		SLATE_ATTRIBUTE(FSlateColor, ForegroundColor)
		SLATE_ARGUMENT(const TArray<OptionType>*, OptionsSource)
		SLATE_EVENT(FOnSelectionChanged, OnSelectionChanged)
		SLATE_EVENT(FOnGenerateWidget, OnGenerateWidget)
		SLATE_EVENT(FOnComboBoxOpening, OnComboBoxOpening)
		SLATE_ARGUMENT(NullableOptionType, InitiallySelectedItem)
		SLATE_ARGUMENT(float, MaxListHeight)
		SLATE_ARGUMENT(bool, HasDownArrow)
		SLATE_ARGUMENT(bool, IsFocusable)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		OptionsSource = InArgs._OptionsSource;
		OnSelectionChanged = InArgs._OnSelectionChanged;
		OnGenerateWidget = InArgs._OnGenerateWidget;
		OnComboBoxOpening = InArgs._OnComboBoxOpening;
		/* Assigned directly instead of through SelectItem, so the initial choice raises no
		   OnSelectionChanged. */
		SelectedItem = InArgs._InitiallySelectedItem;
		this->ChildSlot.Padding(InArgs._ContentPadding)[InArgs._Content.Widget];
	}

	void SetSelectedItem(NullableOptionType InSelectedItem, ESelectInfo::Type SelectInfo = ESelectInfo::Direct)
	{
		SelectItem(InSelectedItem, SelectInfo);
	}
	NullableOptionType GetSelectedItem() const { return SelectedItem; }
	/* A default-constructed option stands for "nothing selected", such as null for a shared
	   pointer. The handler is told, unless that was already the selection. */
	void ClearSelection() { SelectItem(NullableOptionType(), ESelectInfo::Direct); }
	void SetOptionsSource(const TArray<OptionType>* InOptionsSource) { OptionsSource = InOptionsSource; }
	void RefreshOptions() {}
	bool IsOpen() const { return false; }

	virtual int32 GetNumItems() const override { return OptionsSource ? OptionsSource->Num() : 0; }

	virtual TSharedRef<SWidget> GenerateItemWidget(int32 Index) override
	{
		/* Needs a non-null source and an Index from 0 to GetNumItems() - 1. Without a generator
		   the shared null widget is returned. */
		return OnGenerateWidget.IsBound() ? OnGenerateWidget.Execute((*OptionsSource)[Index]) : SNullWidget::NullWidget;
	}

	virtual void PickItem(int32 Index) override
	{
		/* A handler may drop the last outside reference to this combo box; this one keeps it alive
		   until the method returns. */
		const TSharedRef<SWidget> KeepAlive = this->AsShared();
		/* Runs before the item is read, so the handler may still fill or swap the options; Index
		   refers to the list as it is afterwards. */
		OnComboBoxOpening.ExecuteIfBound();
		SelectItem((*OptionsSource)[Index], ESelectInfo::OnMouseClick);
	}

	virtual int32 GetSelectedIndex() const override
	{
		/* Searches by equality and stops at the first match: with equal values at 1 and 2, picking
		   index 2 reports 1. */
		return OptionsSource ? OptionsSource->IndexOfByKey(SelectedItem) : INDEX_NONE;
	}

private:
	void SelectItem(const NullableOptionType& Item, ESelectInfo::Type SelectInfo)
	{
		if (Item == SelectedItem)
		{
			return;
		}
		/* Stored before notifying, so a handler that calls GetSelectedItem sees the new choice,
		   and one that sets the same item again stops at the test above. */
		SelectedItem = Item;
		OnSelectionChanged.ExecuteIfBound(Item, SelectInfo);
	}

	/* Not owned: the array must outlive the combo box or be replaced through SetOptionsSource.
	   Null reads as an empty list. */
	const TArray<OptionType>* OptionsSource = nullptr;
	FOnSelectionChanged OnSelectionChanged;
	FOnGenerateWidget OnGenerateWidget;
	FOnComboBoxOpening OnComboBoxOpening;
	NullableOptionType SelectedItem;
};
