/*
 * Models a closed numeric range whose validity follows from the order of its two ends, without a
 * separate flag.
 */
#pragma once

#include "CoreTypes.h"
#include "Math/NumericLimits.h"
#include "Math/UnrealMathUtility.h"

/** A closed range [Min, Max] of a numeric type; empty (invalid) while Min is above Max, as a default one is. */
template <typename ElementType>
struct TInterval
{
	ElementType Min;
	ElementType Max;

	/* The ends start at opposite extremes, so taking the minimum and maximum with a first value
	   sets both to it. */
	TInterval() : Min(TNumericLimits<ElementType>::Max()), Max(TNumericLimits<ElementType>::Lowest()) {}
	TInterval(ElementType InMin, ElementType InMax) : Min(InMin), Max(InMax) {}

	bool IsValid() const { return Min <= Max; }
	/* Meaningful only for a valid interval; for integers, [2, 5] has size 3 although it contains
	   four values. */
	ElementType Size() const { return Max - Min; }
	bool Contains(const ElementType& Element) const { return IsValid() && Element >= Min && Element <= Max; }
	/* Alpha is not clamped: on [10, 20], 0.25 gives 12.5 and 1.5 gives 25. An integer type drops
	   the fraction of the offset. */
	ElementType Interpolate(float Alpha) const { return Min + ElementType(Alpha * Size()); }

	bool operator==(const TInterval& Other) const { return Min == Other.Min && Max == Other.Max; }
};

#define UE_DEFINE_INTERVAL_TYPE(Name, ElementType)           \
	struct F##Name##Interval : public TInterval<ElementType> \
	{                                                        \
		using TInterval<ElementType>::TInterval;             \
		F##Name##Interval() = default;                       \
	};

UE_DEFINE_INTERVAL_TYPE(Float, float)

#undef UE_DEFINE_INTERVAL_TYPE
