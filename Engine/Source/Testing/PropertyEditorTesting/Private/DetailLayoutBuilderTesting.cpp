/*
 * Builds the categories a details panel would show for one object, so that a customization can
 * edit and reorder them. The constructor walks the class's editable properties and feeds
 * EditCategory, which creates a category on first request and returns the same one afterwards.
 * Sort functions are only queued until Finish runs them, so call Finish before
 * GetSortedCategoryNames for their effect to show.
 */
#include "Testing/DetailLayoutBuilderTesting.h"

#include "UObject/Class.h"
#include "UObject/UnrealType.h"

namespace
{
	bool IsAnimNodeStruct(const UStruct* Struct)
	{
		for (; Struct; Struct = Struct->GetSuperStruct())
		{
			// Reflected struct names drop the F prefix. The walk starts at Struct itself, so the
			// base struct matches too.
			if (Struct->GetFName() == FName(TEXT("AnimNode_Base")))
			{
				return true;
			}
		}
		return false;
	}
}

FDetailWidgetRow& FTestDetailCategoryBuilder::AddCustomRow(const FText& FilterString, bool bForAdvanced)
{
	// Rows are held by pointer, so a returned reference stays good when the array grows.
	CustomRows.Add(MakeUnique<FDetailWidgetRow>());
	return CustomRows.Last()->FilterString(FilterString);
}

FTestDetailLayoutBuilder::FTestDetailLayoutBuilder(UObject* InObject) : Object(InObject)
{
	if (InObject)
	{
		AddPropertyCategories(InObject->GetClass());
	}
}

void FTestDetailLayoutBuilder::AddPropertyCategories(const UStruct* Struct)
{
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		const FProperty* Property = *It;
		// Checked before the node test: a node property that is not editable hides everything
		// inside it.
		if (!Property->HasAnyPropertyFlags(CPF_Edit))
		{
			continue;
		}
		const FStructProperty* StructProperty = CastField<FStructProperty>(Property);
		if (StructProperty && IsAnimNodeStruct(StructProperty->Struct))
		{
			AddPropertyCategories(StructProperty->Struct);
			continue;
		}
		const FString& FullCategory = Property->GetMetaData(TEXT("Category"));
		FString Category = FullCategory;
		// Split leaves Category alone when there is no separator: "Hair|Wind" becomes "Hair", and
		// "Hair" stays whole.
		FullCategory.Split(TEXT("|"), &Category, nullptr);
		if (!Category.IsEmpty())
		{
			EditCategory(FName(*Category));
		}
	}
}

IDetailCategoryBuilder& FTestDetailLayoutBuilder::EditCategory(FName CategoryName, const FText& NewLocalizedDisplayName,
	ECategoryPriority::Type CategoryType)
{
	if (FTestDetailCategoryBuilder* Existing = FindCategory(CategoryName))
	{
		return *Existing;
	}
	// The count before adding is the sort order: 0 for the first category, 1 for the second.
	Categories.Add(MakeUnique<FTestDetailCategoryBuilder>(CategoryName, Categories.Num()));
	return *Categories.Last();
}

void FTestDetailLayoutBuilder::Finish()
{
	TMap<FName, IDetailCategoryBuilder*> AllCategoryMap;
	for (const TUniquePtr<FTestDetailCategoryBuilder>& Category : Categories)
	{
		AllCategoryMap.Add(Category->GetCategoryName(), Category.Get());
	}
	for (const FOnCategorySortOrderFunction& SortFunction : SortFunctions)
	{
		// Functions run in the order they were queued, so a later one sees the sort orders an
		// earlier one set.
		SortFunction(AllCategoryMap);
	}
}

TArray<FName> FTestDetailLayoutBuilder::GetSortedCategoryNames() const
{
	TArray<const FTestDetailCategoryBuilder*> Sorted;
	for (const TUniquePtr<FTestDetailCategoryBuilder>& Category : Categories)
	{
		Sorted.Add(Category.Get());
	}
	// Sorts a list of pointers, leaving Categories in creation order. Sort orders 2, 0, 2 give the
	// second, first, then third category.
	Sorted.StableSort([](const FTestDetailCategoryBuilder* A, const FTestDetailCategoryBuilder* B)
	{ return A->GetSortOrder() < B->GetSortOrder(); });
	TArray<FName> Names;
	for (const FTestDetailCategoryBuilder* Category : Sorted)
	{
		Names.Add(Category->GetCategoryName());
	}
	return Names;
}

FTestDetailCategoryBuilder* FTestDetailLayoutBuilder::FindCategory(FName CategoryName) const
{
	for (const TUniquePtr<FTestDetailCategoryBuilder>& Category : Categories)
	{
		if (Category->GetCategoryName() == CategoryName)
		{
			return Category.Get();
		}
	}
	return nullptr;
}
