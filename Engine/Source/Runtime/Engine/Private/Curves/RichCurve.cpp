/*
 * Stores a curve as keys sorted by time and evaluates it between and beyond them. KeyHandles runs
 * parallel to Keys, so a handle still finds its key after others are inserted. Methods that edit
 * keys bring the handles into step first and recompute the automatic tangents last, because a
 * tangent depends on the neighbouring keys.
 */
#include "Curves/RichCurve.h"

namespace
{
	// Cubic Bezier through P0..P3 at Alpha (0..1).
	float BezierInterp(float P0, float P1, float P2, float P3, float Alpha)
	{
		const float OneMinus = 1.f - Alpha;
		return OneMinus * OneMinus * OneMinus * P0 + 3.f * OneMinus * OneMinus * Alpha * P1
			+ 3.f * OneMinus * Alpha * Alpha * P2 + Alpha * Alpha * Alpha * P3;
	}

	float Interpolate(const FRichCurveKey& Key1, const FRichCurveKey& Key2, float InTime)
	{
		const float Diff = Key2.Time - Key1.Time;
		// The earlier key's mode governs the whole segment. Keys at the same time are caught here
		// too, before the division.
		if (Diff <= 0.f || Key1.InterpMode == RCIM_Constant)
		{
			return Key1.Value;
		}
		const float Alpha = (InTime - Key1.Time) / Diff;
		if (Key1.InterpMode == RCIM_Linear)
		{
			return FMath::Lerp(Key1.Value, Key2.Value, Alpha);
		}
		const float OneThird = 1.f / 3.f;
		// The inner control points lie a third of the segment along each tangent. Keys (0, 0) and
		// (3, 3) with tangents of 1 give 1 and 2, which makes a straight line.
		const float P1 = Key1.Value + Key1.LeaveTangent * Diff * OneThird;
		const float P2 = Key2.Value - Key2.ArriveTangent * Diff * OneThird;
		return BezierInterp(Key1.Value, P1, P2, Key2.Value, Alpha);
	}

	// Beyond an end key: its value, or the line through it and its neighbour.
	float Extrapolate(const FRichCurveKey& EndKey, const FRichCurveKey& Neighbour, ERichCurveExtrapolation Mode,
		float InTime)
	{
		const float Dt = Neighbour.Time - EndKey.Time;
		if (Mode != RCCE_Linear || FMath::IsNearlyZero(Dt))
		{
			return EndKey.Value;
		}
		// Works at both ends, since the signs cancel: past end key (2, 4) with neighbour (0, 0),
		// the slope is -4 / -2 = 2, so time 3 gives 6.
		const float Slope = (Neighbour.Value - EndKey.Value) / Dt;
		return EndKey.Value + Slope * (InTime - EndKey.Time);
	}
}

float FRichCurve::Eval(float InTime, float InDefaultValue) const
{
	if (Keys.IsEmpty())
	{
		return FRealCurve::Eval(InTime, InDefaultValue);
	}
	const int32 NumKeys = Keys.Num();
	if (NumKeys == 1 || InTime <= Keys[0].Time)
	{
		return NumKeys == 1 ? Keys[0].Value : Extrapolate(Keys[0], Keys[1], PreInfinityExtrap, InTime);
	}
	if (InTime >= Keys.Last().Time)
	{
		return Extrapolate(Keys.Last(), Keys.Last(1), PostInfinityExtrap, InTime);
	}
	// The last key at or before InTime.
	int32 First = 0;
	int32 Last = NumKeys - 1;
	// Keys[First].Time <= InTime < Keys[Last].Time holds throughout, so First + 1 is a valid key
	// at the end. Among keys at the same time, the last one becomes First.
	while (Last - First > 1)
	{
		const int32 Middle = (First + Last) / 2;
		(Keys[Middle].Time <= InTime ? First : Last) = Middle;
	}
	return Interpolate(Keys[First], Keys[First + 1], InTime);
}

void FRichCurve::GetTimeRange(float& MinTime, float& MaxTime) const
{
	MinTime = Keys.IsEmpty() ? 0.f : Keys[0].Time;
	MaxTime = Keys.IsEmpty() ? 0.f : Keys.Last().Time;
}

// Covers the key values alone; a cubic segment can pass beyond them.
void FRichCurve::GetValueRange(float& MinValue, float& MaxValue) const
{
	MinValue = Keys.IsEmpty() ? 0.f : Keys[0].Value;
	MaxValue = MinValue;
	for (const FRichCurveKey& Key : Keys)
	{
		MinValue = FMath::Min(MinValue, Key.Value);
		MaxValue = FMath::Max(MaxValue, Key.Value);
	}
}

// Gives keys without a handle a new one and drops surplus handles. Matching is by position, so
// keys and handles must be inserted at the same index.
void FRichCurve::EnsureHandles() const
{
	while (KeyHandles.Num() < Keys.Num())
	{
		KeyHandles.Add(FKeyHandle());
	}
	KeyHandles.SetNum(Keys.Num());
}

FKeyHandle FRichCurve::AddKey(float InTime, float InValue, const bool bUnwindRotation, FKeyHandle KeyHandle)
{
	EnsureHandles();
	int32 Index = 0;
	// Goes past keys at the same time, so the new key lands after them and the order stays sorted.
	while (Index < Keys.Num() && Keys[Index].Time <= InTime)
	{
		++Index;
	}
	Keys.Insert(FRichCurveKey(InTime, InValue), Index);
	KeyHandles.Insert(KeyHandle, Index);
	AutoSetTangents();
	return KeyHandle;
}

FKeyHandle FRichCurve::UpdateOrAddKey(float InTime, float InValue, const bool bUnwindRotation, float KeyTimeTolerance)
{
	EnsureHandles();
	for (int32 Index = 0; Index < Keys.Num(); ++Index)
	{
		if (FMath::IsNearlyEqual(Keys[Index].Time, InTime, KeyTimeTolerance))
		{
			// Only the value changes; the key keeps its own time, which may differ from InTime
			// within the tolerance.
			Keys[Index].Value = InValue;
			AutoSetTangents();
			return KeyHandles[Index];
		}
	}
	return AddKey(InTime, InValue, bUnwindRotation);
}

void FRichCurve::SetKeys(const TArray<FRichCurveKey>& InKeys)
{
	Keys = InKeys;
	Keys.StableSort([](const FRichCurveKey& A, const FRichCurveKey& B) { return A.Time < B.Time; });
	// Handles from before no longer find a key, as every key gets a new one.
	KeyHandles.Reset();
	EnsureHandles();
	AutoSetTangents();
}

int32 FRichCurve::GetIndexSafe(FKeyHandle KeyHandle) const
{
	EnsureHandles();
	return KeyHandles.IndexOfByKey(KeyHandle);
}

// The handle must exist. Changing Time through the reference does not sort the keys again, and
// adding keys may invalidate it.
FRichCurveKey& FRichCurve::GetKey(FKeyHandle KeyHandle)
{
	const int32 Index = GetIndexSafe(KeyHandle);
	check(Index != INDEX_NONE);
	return Keys[Index];
}

void FRichCurve::SetKeyInterpMode(FKeyHandle KeyHandle, ERichCurveInterpMode NewInterpMode)
{
	const int32 Index = GetIndexSafe(KeyHandle);
	if (Index != INDEX_NONE)
	{
		Keys[Index].InterpMode = NewInterpMode;
		AutoSetTangents();
	}
}

void FRichCurve::SetKeyTangentMode(FKeyHandle KeyHandle, ERichCurveTangentMode NewTangentMode)
{
	const int32 Index = GetIndexSafe(KeyHandle);
	if (Index != INDEX_NONE)
	{
		Keys[Index].TangentMode = NewTangentMode;
		AutoSetTangents();
	}
}

void FRichCurve::AutoSetTangents(float Tension)
{
	for (int32 Index = 0; Index < Keys.Num(); ++Index)
	{
		FRichCurveKey& Key = Keys[Index];
		if (Key.TangentMode != RCTM_Auto && Key.TangentMode != RCTM_SmartAuto)
		{
			continue;
		}
		float Tangent = 0.f;
		if (Index > 0 && Index < Keys.Num() - 1)
		{
			const FRichCurveKey& Prev = Keys[Index - 1];
			const FRichCurveKey& Next = Keys[Index + 1];
			const float Dt = Next.Time - Prev.Time;
			// Slope between the two neighbours, reduced by Tension: (0, 0) and (4, 8) give 2 at
			// tension 0 and 0 at tension 1. The first and last keys stay flat.
			Tangent = Dt > 0.f ? (1.f - Tension) * (Next.Value - Prev.Value) / Dt : 0.f;
		}
		Key.ArriveTangent = Tangent;
		Key.LeaveTangent = Tangent;
	}
}
