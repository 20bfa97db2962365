/*
 * Lets the maths tests compare engine values within a tolerance and print them readably on
 * failure. EXPECT_MATH_NEAR hands both values to AreNear, which relies on their own Equals and
 * prints them through the PrintTo overloads.
 */
#pragma once

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMath.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

inline std::string ToUtf8(const FString& Value)
{
	/* The converter is a temporary that lives until the end of this statement, so the bytes are
	   copied before its buffer goes away. */
	return std::string(FTCHARToUTF8(*Value).Get());
}

namespace UE::Math
{
	/* GoogleTest finds PrintTo by argument-dependent lookup, so the overloads must stay in the
	   namespace of the types they print. */
	template <typename T>
	void PrintTo(const TVector<T>& V, std::ostream* Stream)
	{
		*Stream << "(" << V.X << ", " << V.Y << ", " << V.Z << ")";
	}

	template <typename T>
	void PrintTo(const TQuat<T>& Q, std::ostream* Stream)
	{
		*Stream << "(" << Q.X << ", " << Q.Y << ", " << Q.Z << ", " << Q.W << ")";
	}

	template <typename T>
	void PrintTo(const TTransform<T>& Transform, std::ostream* Stream)
	{
		*Stream << ToUtf8(Transform.ToString());
	}

	template <typename T>
	void PrintTo(const TMatrix<T>& Matrix, std::ostream* Stream)
	{
		*Stream << ToUtf8(Matrix.ToString());
	}

	template <typename T>
	void PrintTo(const TRotator<T>& R, std::ostream* Stream)
	{
		*Stream << "(P=" << R.Pitch << " Y=" << R.Yaw << " R=" << R.Roll << ")";
	}
}

/** For EXPECT_PRED_FORMAT3: every component of A within Tolerance of B. */
template <typename FValue>
::testing::AssertionResult AreNear(const char* AText, const char* BText, const char*, const FValue& A, const FValue& B,
	double Tolerance)
{
	if (A.Equals(B, Tolerance))
	{
		return ::testing::AssertionSuccess();
	}
	return ::testing::AssertionFailure() << AText << " is " << ::testing::PrintToString(A) << ", " << BText << " is "
										 << ::testing::PrintToString(B) << " (tolerance " << Tolerance << ")";
}

#define EXPECT_MATH_NEAR(A, B, Tolerance) EXPECT_PRED_FORMAT3(AreNear, A, B, Tolerance)
