#pragma once

#include "CoreMinimal.h"
#include "SlotBase.h"

class SWidget;

/** The children of a widget, in order. */
class SLATECORE_API FChildren
{
public:
	explicit FChildren(SWidget* InOwner) : Owner(InOwner) {}
	virtual ~FChildren() = default;

	virtual int32 Num() const = 0;
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) = 0;

	SWidget& GetOwner() const { return *Owner; }

protected:
	SWidget* Owner;
};

class SLATECORE_API FNoChildren : public FChildren
{
public:
	explicit FNoChildren(SWidget* InOwner) : FChildren(InOwner) {}

	virtual int32 Num() const override { return 0; }
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) override;
};

/** The slots of a panel. Slots are heap objects, so a reference to one stays valid while others are added. */
template <typename SlotType>
class TPanelChildren : public FChildren
{
public:
	explicit TPanelChildren(SWidget* InOwner) : FChildren(InOwner) {}

	virtual int32 Num() const override { return Slots.Num(); }
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) override { return Slots[Index]->GetWidget(); }

	SlotType& operator[](int32 Index) { return *Slots[Index]; }
	const SlotType& operator[](int32 Index) const { return *Slots[Index]; }

	template <typename DerivedSlotType>
	DerivedSlotType& Add(TUniquePtr<DerivedSlotType> Slot)
	{
		return Insert(MoveTemp(Slot), Slots.Num());
	}

	template <typename DerivedSlotType>
	DerivedSlotType& Insert(TUniquePtr<DerivedSlotType> Slot, int32 Index)
	{
		DerivedSlotType& Added = *Slot;
		Added.SetOwner(Owner);
		Added.ResolveExposure();
		Slots.Insert(TUniquePtr<SlotType>(MoveTemp(Slot)), Index);
		return Added;
	}

	/**
	 * The arguments of a slot added to a built panel: the slot joins the panel when this object goes, at the end of
	 * the statement that made it (Box->AddSlot().AutoWidth()[Widget];). Expose() gives the slot the panel holds.
	 */
	class FScopedWidgetSlotArguments final : public SlotType::FSlotArguments
	{
	public:
		using FAddSlot = TUniqueFunction<void(TUniquePtr<SlotType>)>;

		FScopedWidgetSlotArguments(typename SlotType::FSlotArguments InArguments, FAddSlot InAddSlot)
			: SlotType::FSlotArguments(MoveTemp(InArguments)), AddSlot(MoveTemp(InAddSlot))
		{
		}
		FScopedWidgetSlotArguments(const FScopedWidgetSlotArguments&) = delete;
		FScopedWidgetSlotArguments& operator=(const FScopedWidgetSlotArguments&) = delete;

		~FScopedWidgetSlotArguments() { AddSlot(MakeUnique<SlotType>(static_cast<const SlotType&>(*this))); }

	private:
		FAddSlot AddSlot;
	};

	/** The arguments of a slot that joins these children at Index (INDEX_NONE: at the end) when they go. */
	template <typename DerivedSlotType>
	typename TPanelChildren<DerivedSlotType>::FScopedWidgetSlotArguments InsertScoped(typename DerivedSlotType::
																						  FSlotArguments Arguments,
		int32 Index)
	{
		return {MoveTemp(Arguments), [this, Index](TUniquePtr<DerivedSlotType> Slot)
		{ Insert(MoveTemp(Slot), Index == INDEX_NONE ? Slots.Num() : Index); }};
	}

	// clang-format off
	/** Takes copies of the slots of a declaration (SNew(SPanel) + SPanel::Slot()...). */
	template <typename DerivedSlotType>
	void AddSlots(const TArray<DerivedSlotType>& DeclaredSlots)
	{
		for (const DerivedSlotType& Slot : DeclaredSlots)
		{
			Add(MakeUnique<DerivedSlotType>(Slot));
		}
	}

	/** Removes the slot that holds Widget; returns its index or INDEX_NONE. */
	int32 Remove(const TSharedRef<SWidget>& Widget)
	{
		const int32 Index = Slots.IndexOfByPredicate([&Widget](const TUniquePtr<SlotType>& Slot) { return Slot->GetWidget() == Widget; });
		if (Index != INDEX_NONE)
		{
			RemoveAt(Index);
		}
		return Index;
	}

	void RemoveAt(int32 Index)
	{
		// Keep the slot alive until it has left the array: its widget may run code that looks at the panel.
		TUniquePtr<SlotType> Removed = MoveTemp(Slots[Index]);
		Slots.RemoveAt(Index);
		Removed->DetachWidget();
	}

	void Empty()
	{
		TArray<TUniquePtr<SlotType>> Removed = MoveTemp(Slots);
		Slots.Reset();
		for (TUniquePtr<SlotType>& Slot : Removed)
		{
			Slot->DetachWidget();
		}
	}

private:
	TArray<TUniquePtr<SlotType>> Slots;
	// clang-format on
};
