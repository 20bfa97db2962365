#pragma once

// Not part of the engine: a headless details panel for one object, which runs a customization and lets tests read the
// categories, their order and their custom rows.

#include "CoreMinimal.h"
#include "DetailLayoutBuilder.h"
#include "DetailWidgetRow.h"

class PROPERTYEDITORTESTING_API FTestDetailCategoryBuilder : public IDetailCategoryBuilder
{
public:
	FTestDetailCategoryBuilder(FName InName, int32 InSortOrder)
		: Name(InName), DisplayName(FText::FromName(InName)), SortOrder(InSortOrder)
	{
	}

	virtual FDetailWidgetRow& AddCustomRow(const FText& FilterString, bool bForAdvanced = false) override;
	virtual void SetSortOrder(int32 InSortOrder) override { SortOrder = InSortOrder; }
	virtual int32 GetSortOrder() const override { return SortOrder; }
	virtual FName GetCategoryName() const override { return Name; }
	virtual const FText& GetDisplayName() const override { return DisplayName; }

	const TArray<TUniquePtr<FDetailWidgetRow>>& GetCustomRows() const { return CustomRows; }

private:
	FName Name;
	FText DisplayName;
	int32 SortOrder = 0;
	TArray<TUniquePtr<FDetailWidgetRow>> CustomRows;
};

class PROPERTYEDITORTESTING_API FTestDetailLayoutBuilder : public IDetailLayoutBuilder
{
public:
	/**
	 * The panel of Object: one category per top-level category of its editable properties, in the order they come,
	 * each ordered by its position. As the animation graph nodes' panels do, the properties of an embedded animation
	 * node (a struct derived from FAnimNode_Base) show in their own categories instead of the node's.
	 */
	explicit FTestDetailLayoutBuilder(UObject* InObject);

	virtual IDetailCategoryBuilder& EditCategory(FName CategoryName,
		const FText& NewLocalizedDisplayName = FText::GetEmpty(),
		ECategoryPriority::Type CategoryType = ECategoryPriority::Default) override;
	virtual void SortCategories(const FOnCategorySortOrderFunction& SortFunction) override
	{
		SortFunctions.Add(SortFunction);
	}
	virtual void GetObjectsBeingCustomized(TArray<TWeakObjectPtr<UObject>>& OutObjects) const override
	{
		OutObjects = {Object};
	}

	/** Runs the sort functions over the panel's categories, as the panel does once the customization is done. */
	void Finish();
	/** The categories' names, lowest sort order first (ties keep their creation order). */
	TArray<FName> GetSortedCategoryNames() const;
	FTestDetailCategoryBuilder* FindCategory(FName CategoryName) const;

private:
	void AddPropertyCategories(const UStruct* Struct);

	TWeakObjectPtr<UObject> Object;
	TArray<TUniquePtr<FTestDetailCategoryBuilder>> Categories;
	TArray<FOnCategorySortOrderFunction> SortFunctions;
};
