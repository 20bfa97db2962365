#pragma once

#include "Types/ISlateMetaData.h"

/** A name by which tests and tools find a widget. */
class FTagMetaData : public ISlateMetaData
{
	SLATE_METADATA_TYPE(FTagMetaData, ISlateMetaData)

	explicit FTagMetaData(FName InTag) : Tag(InTag) {}

	FName Tag;
};
