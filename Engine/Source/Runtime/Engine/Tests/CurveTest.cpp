// Rich curves and the runtime float curve.
#include "Curves/CurveFloat.h"
#include "Curves/CurveVector.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

// Evaluates rich curves between and beyond their keys, then the wrappers that choose which curve
// to read. Handles returned by AddKey are used to change the mode of a key already in place. The
// runtime curves are checked with values that differ, so the source of a result is plain.
TEST(RichCurveTest, EvaluatesByTheEarlierKeysModeAndExtrapolatesConstantly)
{
	FRichCurve Curve;
	// A curve without keys returns the default passed in.
	EXPECT_EQ(Curve.Eval(0.5f, 1.f), 1.f);

	const FKeyHandle First = Curve.AddKey(0.f, 0.f);
	Curve.AddKey(1.f, 10.f);
	Curve.AddKey(2.f, 20.f);
	Curve.SetKeyInterpMode(Curve.AddKey(3.f, 0.f), RCIM_Linear);

	struct FCase
	{
		float Time;
		float Expected;
	};
	for (const FCase& Case :
		{FCase{-5.f, 0.f}, FCase{0.25f, 2.5f}, FCase{1.5f, 15.f}, FCase{2.5f, 10.f}, FCase{9.f, 0.f}})
	{
		EXPECT_FLOAT_EQ(Curve.Eval(Case.Time), Case.Expected) << Case.Time;
	}

	Curve.SetKeyInterpMode(First, RCIM_Constant);
	EXPECT_FLOAT_EQ(Curve.Eval(0.9f), 0.f);

	// Cubic with user tangents: the Bezier handles are a third of the key interval along the tangents.
	FRichCurve Cubic;
	// The Bezier values are 0, 0 + 3 / 3 = 1, 1 - 3 / 3 = 0 and 1. At 0.25 that is 3 * 0.75 * 0.75
	// * 0.25 + 0.25 * 0.25 * 0.25 = 0.4375.
	Cubic.SetKeys({FRichCurveKey(0.f, 0.f, 0.f, 3.f, RCIM_Cubic), FRichCurveKey(1.f, 1.f, 3.f, 0.f, RCIM_Cubic)});
	EXPECT_FLOAT_EQ(Cubic.Eval(0.5f), 0.5f);
	EXPECT_FLOAT_EQ(Cubic.Eval(0.25f), 0.4375f);

	Cubic.PostInfinityExtrap = RCCE_Linear;
	Cubic.Keys[1].InterpMode = RCIM_Linear;
	EXPECT_FLOAT_EQ(Cubic.Eval(2.f), 2.f);
}

TEST(RuntimeFloatCurveTest, UsesTheExternalCurveWhenOneIsSet)
{
	FRuntimeFloatCurve Runtime;
	Runtime.EditorCurveData.AddKey(0.f, 4.f);
	EXPECT_EQ(Runtime.GetRichCurveConst()->Eval(0.f), 4.f);

	UCurveFloat* Asset = NewObject<UCurveFloat>();
	Asset->FloatCurve.AddKey(0.f, 7.f);
	Runtime.ExternalCurve = Asset;
	EXPECT_EQ(Runtime.GetRichCurveConst()->Eval(0.f), 7.f);
	EXPECT_EQ(Asset->GetFloatValue(0.f), 7.f);

	FRuntimeVectorCurve Vector;
	Vector.GetRichCurve(2)->AddKey(0.f, 3.f);
	EXPECT_EQ(Vector.GetValue(1.f), FVector(0.0, 0.0, 3.0));
	// Indices 0 to 2 stand for X, Y and Z; 3 is out of range and gives null.
	EXPECT_EQ(Vector.GetRichCurve(3), nullptr);
}
