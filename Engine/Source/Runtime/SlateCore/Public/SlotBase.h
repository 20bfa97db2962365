#pragma once

#include "CoreMinimal.h"

class SWidget;
template <typename SlotType>
class TPanelChildren;

// clang-format off
/**
 * Holds one child widget of a panel. A slot made by a declaration (SVerticalBox::Slot()) has no owner yet; once a
 * panel takes it, the child's parent link points at the panel.
 */
class SLATECORE_API FSlotBase
{
public:
	FSlotBase();
	explicit FSlotBase(SWidget* InOwner);
	FSlotBase(const FSlotBase& Other);
	FSlotBase& operator=(const FSlotBase& Other);
	virtual ~FSlotBase();

	const TSharedRef<SWidget>& GetWidget() const { return Widget; }
	SWidget* GetOwnerWidget() const { return OwnerWidget; }

	void AttachWidget(const TSharedRef<SWidget>& InWidget);
	/** Puts the null widget in the slot and returns what was there. */
	TSharedRef<SWidget> DetachWidget();
	/** Makes InOwner the parent of this slot's content. */
	void SetOwner(SWidget* InOwner);

private:
	void LinkParent();
	void UnlinkParent();

	SWidget* OwnerWidget = nullptr;
	TSharedRef<SWidget> Widget;
};
// clang-format on

// clang-format off
/** The content operator of a slot: Slot()[ SNew(...) ]. */
template <typename SlotType, typename ParentSlotType = FSlotBase>
class TSlotBase : public ParentSlotType
{
public:
	using ParentSlotType::ParentSlotType;

	SlotType& operator[](const TSharedRef<SWidget>& InChildWidget)
	{
		this->AttachWidget(InChildWidget);
		return static_cast<SlotType&>(*this);
	}

	/** OutVarToInit points at the slot the panel holds once a panel takes this one (declared slots are copied). */
	SlotType& Expose(SlotType*& OutVarToInit)
	{
		OutVarToInit = static_cast<SlotType*>(this);
		ExposedAs = &OutVarToInit;
		return static_cast<SlotType&>(*this);
	}

private:
	template <typename>
	friend class TPanelChildren;

	void ResolveExposure()
	{
		if (ExposedAs != nullptr)
		{
			*ExposedAs = static_cast<SlotType*>(this);
			ExposedAs = nullptr;
		}
	}

	SlotType** ExposedAs = nullptr;
};
// clang-format on
