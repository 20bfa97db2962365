// The layout of a details panel, as a customization edits it.
#pragma once

#include "CoreMinimal.h"
#include "DetailCategoryBuilder.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"

namespace ECategoryPriority
{
	enum Type : uint8
	{
		Variable = 0,
		Transform,
		Important,
		TypeSpecific,
		Default,
		Uncommon,
	};
}

/** Receives every category of the panel by name, to set their sort orders. */
using FOnCategorySortOrderFunction = TFunction<void(const TMap<FName, IDetailCategoryBuilder*>& AllCategoryMap)>;

class IDetailLayoutBuilder
{
public:
	virtual ~IDetailLayoutBuilder() = default;

	/** The category of that name, created when the panel has none yet. */
	virtual IDetailCategoryBuilder& EditCategory(FName CategoryName,
		const FText& NewLocalizedDisplayName = FText::GetEmpty(),
		ECategoryPriority::Type CategoryType = ECategoryPriority::Default) = 0;
	/** Called once the panel's categories are all known, to order them. */
	virtual void SortCategories(const FOnCategorySortOrderFunction& SortFunction) = 0;
	virtual void GetObjectsBeingCustomized(TArray<TWeakObjectPtr<UObject>>& OutObjects) const = 0;
};
