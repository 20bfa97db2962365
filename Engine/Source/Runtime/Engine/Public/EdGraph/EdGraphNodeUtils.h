// Caches of node texts that are costly to build.
#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphNode.h"

/** One cached text per title type of a node. */
struct FNodeTitleTextTable
{
	bool IsTitleCached(ENodeTitleType::Type TitleType, const UObject* Owner) const
	{
		return CachedNodeTitles[TitleType].bCached;
	}
	void SetCachedTitle(ENodeTitleType::Type TitleType, const FText& InText, const UObject* Owner) const
	{
		CachedNodeTitles[TitleType].Text = InText;
		CachedNodeTitles[TitleType].bCached = true;
	}
	const FText& GetCachedTitle(ENodeTitleType::Type TitleType) const { return CachedNodeTitles[TitleType].Text; }
	const FText& operator[](ENodeTitleType::Type TitleType) const { return CachedNodeTitles[TitleType].Text; }
	void MarkDirty() const
	{
		for (FCachedTitle& Title : CachedNodeTitles)
		{
			Title.bCached = false;
		}
	}

private:
	struct FCachedTitle
	{
		FText Text;
		bool bCached = false;
	};
	// Written from the nodes' const title getters, as the cache it is.
	mutable FCachedTitle CachedNodeTitles[ENodeTitleType::MAX_TitleTypes];
};
