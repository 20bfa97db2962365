#pragma once

#include "CoreTypes.h"
#include "Math/MathFwd.h"

#include <cmath>
#include <emmintrin.h>
#include <type_traits>

#define UE_PI (3.1415926535897932f)
#define UE_INV_PI (0.31830988618f)
#define UE_HALF_PI (1.57079632679f)
#define UE_TWO_PI (6.28318530717f)
#define UE_DOUBLE_PI (3.141592653589793238462643383279502884197169399)
#define UE_DOUBLE_INV_PI (0.31830988618379067154)
#define UE_DOUBLE_HALF_PI (1.570796326794896619231321691639751442)
#define UE_DOUBLE_TWO_PI (6.283185307179586476925286766559005768)
#define UE_SMALL_NUMBER (1.e-8f)
#define UE_KINDA_SMALL_NUMBER (1.e-4f)
#define UE_BIG_NUMBER (3.4e+38f)
#define UE_DOUBLE_SMALL_NUMBER (1.e-8)
#define UE_DOUBLE_KINDA_SMALL_NUMBER (1.e-4)
#define UE_DOUBLE_BIG_NUMBER (3.4e+38)
#define UE_DELTA (0.00001f)
#define UE_THRESH_POINT_ON_PLANE (0.10f)
#define UE_THRESH_VECTOR_NORMALIZED (0.01f)
#define UE_THRESH_QUAT_NORMALIZED (0.01f)

// The names older plug-in code still uses.
#define PI UE_PI
#define HALF_PI UE_HALF_PI
#define TWO_PI UE_TWO_PI
#define SMALL_NUMBER UE_SMALL_NUMBER
#define KINDA_SMALL_NUMBER UE_KINDA_SMALL_NUMBER
#define BIG_NUMBER UE_BIG_NUMBER
#define THRESH_VECTOR_NORMALIZED UE_THRESH_VECTOR_NORMALIZED
#define THRESH_QUAT_NORMALIZED UE_THRESH_QUAT_NORMALIZED

namespace UE::Math
{
	/** Two arithmetic types of which at least one is floating point: the engine computes such mixes in their common type. */
	template <typename A, typename B>
	concept CMixedFloat = std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && !std::is_same_v<A, B>
		&& (std::is_floating_point_v<A> || std::is_floating_point_v<B>);
}

/**
 * The engine's math functions. Float arguments are computed in single precision and double arguments in double;
 * mixed arguments promote as in C++.
 */
struct FMath
{
	// Rounding. The float overloads round in single precision: results on integer boundaries depend on it.

	static FORCEINLINE int32 TruncToInt(float F) { return static_cast<int32>(F); }
	static FORCEINLINE int32 TruncToInt(double F) { return static_cast<int32>(F); }
	static FORCEINLINE float TruncToFloat(float F) { return truncf(F); }
	static FORCEINLINE double TruncToFloat(double F) { return std::trunc(F); }
	static FORCEINLINE double TruncToDouble(double F) { return std::trunc(F); }

	static FORCEINLINE int32 FloorToInt(float F) { return static_cast<int32>(floorf(F)); }
	static FORCEINLINE int32 FloorToInt(double F) { return static_cast<int32>(std::floor(F)); }
	static FORCEINLINE float FloorToFloat(float F) { return floorf(F); }
	static FORCEINLINE double FloorToFloat(double F) { return std::floor(F); }
	static FORCEINLINE double FloorToDouble(double F) { return std::floor(F); }

	static FORCEINLINE int32 CeilToInt(float F) { return static_cast<int32>(ceilf(F)); }
	static FORCEINLINE int32 CeilToInt(double F) { return static_cast<int32>(std::ceil(F)); }
	static FORCEINLINE float CeilToFloat(float F) { return ceilf(F); }
	static FORCEINLINE double CeilToFloat(double F) { return std::ceil(F); }
	static FORCEINLINE double CeilToDouble(double F) { return std::ceil(F); }

	/** Halves round up: RoundToInt(-2.5f) is -2. */
	static FORCEINLINE int32 RoundToInt(float F) { return FloorToInt(F + 0.5f); }
	static FORCEINLINE int32 RoundToInt(double F) { return FloorToInt(F + 0.5); }
	static FORCEINLINE float RoundToFloat(float F) { return FloorToFloat(F + 0.5f); }
	static FORCEINLINE double RoundToFloat(double F) { return FloorToDouble(F + 0.5); }
	static FORCEINLINE double RoundToDouble(double F) { return FloorToDouble(F + 0.5); }

	/** The part above the floor, in [0, 1). */
	static FORCEINLINE float Frac(float Value) { return Value - FloorToFloat(Value); }
	static FORCEINLINE double Frac(double Value) { return Value - FloorToDouble(Value); }

	// Elementary functions.

	// The square root instructions: rounded as the library's, without its error report for a negative value (NaN
	// either way), which costs a test and a branch on every call.
	static FORCEINLINE float Sqrt(float Value) { return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(Value))); }
	static FORCEINLINE double Sqrt(double Value)
	{
		const __m128d Wide = _mm_set_sd(Value);
		return _mm_cvtsd_f64(_mm_sqrt_sd(Wide, Wide));
	}
	static FORCEINLINE float InvSqrt(float Value) { return 1.0f / Sqrt(Value); }
	static FORCEINLINE double InvSqrt(double Value) { return 1.0 / Sqrt(Value); }
	static FORCEINLINE float Exp(float Value) { return expf(Value); }
	static FORCEINLINE double Exp(double Value) { return std::exp(Value); }
	static FORCEINLINE float Loge(float Value) { return logf(Value); }
	static FORCEINLINE double Loge(double Value) { return std::log(Value); }
	static FORCEINLINE float Sin(float Value) { return sinf(Value); }
	static FORCEINLINE double Sin(double Value) { return std::sin(Value); }
	static FORCEINLINE float Cos(float Value) { return cosf(Value); }
	static FORCEINLINE double Cos(double Value) { return std::cos(Value); }
	static FORCEINLINE float Tan(float Value) { return tanf(Value); }
	static FORCEINLINE double Tan(double Value) { return std::tan(Value); }
	static FORCEINLINE float Atan(float Value) { return atanf(Value); }
	static FORCEINLINE double Atan(double Value) { return std::atan(Value); }

	/** The argument is clamped to [-1, 1] first, so rounding just outside the range gives an angle, not NaN. */
	static FORCEINLINE float Asin(float Value) { return asinf(ClampUnit(Value)); }
	static FORCEINLINE double Asin(double Value) { return std::asin(ClampUnit(Value)); }
	static FORCEINLINE float Acos(float Value) { return acosf(ClampUnit(Value)); }
	static FORCEINLINE double Acos(double Value) { return std::acos(ClampUnit(Value)); }

	static FORCEINLINE float Atan2(float Y, float X) { return atan2f(Y, X); }
	static FORCEINLINE double Atan2(double Y, double X) { return std::atan2(Y, X); }
	/** Single precision for float arguments (powf). */
	static FORCEINLINE float Pow(float A, float B) { return powf(A, B); }
	static FORCEINLINE double Pow(double A, double B) { return std::pow(A, B); }

	/** fmod, except that a divisor within UE_SMALL_NUMBER of zero gives 0 instead of NaN. */
	static FORCEINLINE float Fmod(float X, float Y) { return Abs(Y) <= UE_SMALL_NUMBER ? 0.0f : fmodf(X, Y); }
	static FORCEINLINE double Fmod(double X, double Y)
	{
		return Abs(Y) <= UE_DOUBLE_SMALL_NUMBER ? 0.0 : std::fmod(X, Y);
	}

	template <typename A, typename B>
		requires UE::Math::CMixedFloat<A, B>
	static FORCEINLINE auto Atan2(A Y, B X)
	{
		return Atan2(std::common_type_t<A, B>(Y), std::common_type_t<A, B>(X));
	}
	template <typename A, typename B>
		requires UE::Math::CMixedFloat<A, B>
	static FORCEINLINE auto Pow(A X, B Y)
	{
		return Pow(std::common_type_t<A, B>(X), std::common_type_t<A, B>(Y));
	}
	template <typename A, typename B>
		requires UE::Math::CMixedFloat<A, B>
	static FORCEINLINE auto Fmod(A X, B Y)
	{
		return Fmod(std::common_type_t<A, B>(X), std::common_type_t<A, B>(Y));
	}

	static FORCEINLINE void SinCos(float* ScalarSin, float* ScalarCos, float Value)
	{
		*ScalarSin = sinf(Value);
		*ScalarCos = cosf(Value);
	}
	static FORCEINLINE void SinCos(double* ScalarSin, double* ScalarCos, double Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}

	static FORCEINLINE bool IsFinite(float Value) { return std::isfinite(Value); }
	static FORCEINLINE bool IsFinite(double Value) { return std::isfinite(Value); }
	static FORCEINLINE bool IsNaN(float Value) { return std::isnan(Value); }
	static FORCEINLINE bool IsNaN(double Value) { return std::isnan(Value); }

	// Comparison and selection.

	template <typename T>
	static constexpr FORCEINLINE T Abs(const T A)
	{
		if constexpr (std::is_floating_point_v<T>)
		{
			return std::fabs(A);
		}
		else
		{
			return (A < static_cast<T>(0)) ? -A : A;
		}
	}

	template <typename T>
	static constexpr FORCEINLINE T Sign(const T A)
	{
		return (A > static_cast<T>(0)) ? static_cast<T>(1)
									   : ((A < static_cast<T>(0)) ? static_cast<T>(-1) : static_cast<T>(0));
	}

	template <typename T>
	static constexpr FORCEINLINE T Max(const T A, const T B)
	{
		return (A >= B) ? A : B;
	}
	template <typename T>
	static constexpr FORCEINLINE T Min(const T A, const T B)
	{
		return (A <= B) ? A : B;
	}
	template <typename A, typename B>
		requires UE::Math::CMixedFloat<A, B>
	static constexpr FORCEINLINE auto Max(const A X, const B Y)
	{
		using FCommon = std::common_type_t<A, B>;
		return Max(static_cast<FCommon>(X), static_cast<FCommon>(Y));
	}
	template <typename A, typename B>
		requires UE::Math::CMixedFloat<A, B>
	static constexpr FORCEINLINE auto Min(const A X, const B Y)
	{
		using FCommon = std::common_type_t<A, B>;
		return Min(static_cast<FCommon>(X), static_cast<FCommon>(Y));
	}

	template <typename T>
	static constexpr FORCEINLINE T Max3(const T A, const T B, const T C)
	{
		return Max(Max(A, B), C);
	}
	template <typename T>
	static constexpr FORCEINLINE T Min3(const T A, const T B, const T C)
	{
		return Min(Min(A, B), C);
	}

	/** X below Min gives Min, otherwise X below Max gives X, otherwise Max: defined even when Min > Max. */
	template <typename T>
	static constexpr FORCEINLINE T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		return (X < MinValue) ? MinValue : ((X < MaxValue) ? X : MaxValue);
	}
	template <typename A, typename B, typename C>
		requires(std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && std::is_arithmetic_v<C>
			&& !(std::is_same_v<A, B> && std::is_same_v<B, C>)
			&& (std::is_floating_point_v<A> || std::is_floating_point_v<B> || std::is_floating_point_v<C>))
	static constexpr FORCEINLINE auto Clamp(const A X, const B MinValue, const C MaxValue)
	{
		using FCommon = std::common_type_t<A, B, C>;
		return Clamp(static_cast<FCommon>(X), static_cast<FCommon>(MinValue), static_cast<FCommon>(MaxValue));
	}

	template <typename T>
	static constexpr FORCEINLINE T Square(const T A)
	{
		return A * A;
	}
	template <typename T>
	static constexpr FORCEINLINE T Cube(const T A)
	{
		return A * A * A;
	}

	static FORCEINLINE bool IsNearlyEqual(float A, float B, float ErrorTolerance = UE_SMALL_NUMBER)
	{
		return Abs(A - B) <= ErrorTolerance;
	}
	static FORCEINLINE bool IsNearlyEqual(double A, double B, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER)
	{
		return Abs(A - B) <= ErrorTolerance;
	}
	template <typename A, typename B>
		requires UE::Math::CMixedFloat<A, B>
	static FORCEINLINE bool IsNearlyEqual(A X, B Y, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER)
	{
		return Abs(static_cast<double>(X) - static_cast<double>(Y)) <= ErrorTolerance;
	}
	static FORCEINLINE bool IsNearlyZero(float Value, float ErrorTolerance = UE_SMALL_NUMBER)
	{
		return Abs(Value) <= ErrorTolerance;
	}
	static FORCEINLINE bool IsNearlyZero(double Value, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER)
	{
		return Abs(Value) <= ErrorTolerance;
	}

	// Angles. The float overloads use float constants, so RadiansToDegrees(float) scales by 57.295776f.

	static constexpr FORCEINLINE float RadiansToDegrees(float RadVal) { return RadVal * (180.0f / UE_PI); }
	static constexpr FORCEINLINE double RadiansToDegrees(double RadVal) { return RadVal * (180.0 / UE_DOUBLE_PI); }
	static constexpr FORCEINLINE float DegreesToRadians(float DegVal) { return DegVal * (UE_PI / 180.0f); }
	static constexpr FORCEINLINE double DegreesToRadians(double DegVal) { return DegVal * (UE_DOUBLE_PI / 180.0); }
	template <typename T>
		requires std::is_integral_v<T>
	static constexpr FORCEINLINE float RadiansToDegrees(T RadVal)
	{
		return RadiansToDegrees(static_cast<float>(RadVal));
	}
	template <typename T>
		requires std::is_integral_v<T>
	static constexpr FORCEINLINE float DegreesToRadians(T DegVal)
	{
		return DegreesToRadians(static_cast<float>(DegVal));
	}

	/** The same angle in [-180, 180]. */
	template <typename T>
		requires std::is_floating_point_v<T>
	static FORCEINLINE T UnwindDegrees(T A)
	{
		A = Fmod(A, static_cast<T>(360));
		if (A > static_cast<T>(180))
		{
			return A - static_cast<T>(360);
		}
		return (A < static_cast<T>(-180)) ? A + static_cast<T>(360) : A;
	}

	/** The same angle in [-PI, PI]. */
	template <typename T>
		requires std::is_floating_point_v<T>
	static FORCEINLINE T UnwindRadians(T A)
	{
		const T TwoPi = static_cast<T>(UE_DOUBLE_TWO_PI);
		A = Fmod(A, TwoPi);
		if (A > static_cast<T>(UE_DOUBLE_PI))
		{
			return A - TwoPi;
		}
		return (A < static_cast<T>(-UE_DOUBLE_PI)) ? A + TwoPi : A;
	}

	// Interpolation.

	/** A + Alpha * (B - A), in the type of A and B. */
	template <typename T, typename U>
	static constexpr FORCEINLINE T Lerp(const T& A, const T& B, const U& Alpha)
	{
		return static_cast<T>(A + Alpha * (B - A));
	}
	template <typename A, typename B, typename U>
		requires UE::Math::CMixedFloat<A, B> && std::is_arithmetic_v<U>
	static constexpr FORCEINLINE auto Lerp(const A& X, const B& Y, const U& Alpha)
	{
		using FCommon = std::common_type_t<A, B, U>;
		return Lerp(static_cast<FCommon>(X), static_cast<FCommon>(Y), static_cast<FCommon>(Alpha));
	}

	/** Moves the fraction Clamp(DeltaTime * InterpSpeed, 0, 1) of the way; a speed <= 0 or a negligible distance gives Target. */
	template <typename T, typename U, typename V>
		requires std::is_floating_point_v<T> && std::is_arithmetic_v<U> && std::is_arithmetic_v<V>
	static FORCEINLINE T FInterpTo(T Current, T Target, U DeltaTime, V InterpSpeed)
	{
		if (InterpSpeed <= 0)
		{
			return Target;
		}
		const T Dist = Target - Current;
		if (Square(Dist) < static_cast<T>(UE_SMALL_NUMBER))
		{
			return Target;
		}
		return Current + Dist * Clamp<T>(DeltaTime * InterpSpeed, 0, 1);
	}

	/** Moves at most InterpSpeed * DeltaTime toward Target. */
	template <typename T, typename U, typename V>
		requires std::is_floating_point_v<T> && std::is_arithmetic_v<U> && std::is_arithmetic_v<V>
	static FORCEINLINE T FInterpConstantTo(T Current, T Target, U DeltaTime, V InterpSpeed)
	{
		const T Dist = Target - Current;
		if (Square(Dist) < static_cast<T>(UE_SMALL_NUMBER))
		{
			return Target;
		}
		const T Step = static_cast<T>(InterpSpeed * DeltaTime);
		return Current + Clamp<T>(Dist, -Step, Step);
	}

	/** As FInterpTo for vectors; a distance below UE_KINDA_SMALL_NUMBER (squared) gives Target. */
	template <typename T, typename U, typename V>
		requires std::is_arithmetic_v<U> && std::is_arithmetic_v<V>
	static UE::Math::TVector<T> VInterpTo(const UE::Math::TVector<T>& Current, const UE::Math::TVector<T>& Target,
		U DeltaTime, V InterpSpeed)
	{
		if (InterpSpeed <= 0)
		{
			return Target;
		}
		const UE::Math::TVector<T> Dist = Target - Current;
		if (Dist.SizeSquared() < static_cast<T>(UE_KINDA_SMALL_NUMBER))
		{
			return Target;
		}
		return Current + Dist * Clamp<T>(DeltaTime * InterpSpeed, 0, 1);
	}

	/** Moves at most InterpSpeed * DeltaTime toward Target; a speed <= 0 stays put. */
	template <typename T, typename U, typename V>
		requires std::is_arithmetic_v<U> && std::is_arithmetic_v<V>
	static UE::Math::TVector<T> VInterpConstantTo(const UE::Math::TVector<T>& Current,
		const UE::Math::TVector<T>& Target, U DeltaTime, V InterpSpeed)
	{
		const UE::Math::TVector<T> Delta = Target - Current;
		const T DeltaSize = Delta.Size();
		const T MaxStep = static_cast<T>(InterpSpeed * DeltaTime);
		if (DeltaSize <= MaxStep)
		{
			return Target;
		}
		return MaxStep > 0 ? Current + Delta * (MaxStep / DeltaSize) : Current;
	}

	/** Where Value lies between MinValue (0) and MaxValue (1); an empty range gives 1 at or above MaxValue, else 0. */
	template <typename T>
		requires std::is_floating_point_v<T>
	static FORCEINLINE T GetRangePct(T MinValue, T MaxValue, T Value)
	{
		const T Divisor = MaxValue - MinValue;
		if (IsNearlyZero(Divisor))
		{
			return (Value >= MaxValue) ? static_cast<T>(1) : static_cast<T>(0);
		}
		return (Value - MinValue) / Divisor;
	}

	template <typename T>
		requires std::is_floating_point_v<T>
	static T GetMappedRangeValueClamped(const UE::Math::TVector2<T>& InputRange,
		const UE::Math::TVector2<T>& OutputRange, T Value)
	{
		const T ClampedPct = Clamp<T>(GetRangePct(InputRange.X, InputRange.Y, Value), 0, 1);
		return Lerp(OutputRange.X, OutputRange.Y, ClampedPct);
	}

	template <typename T>
		requires std::is_floating_point_v<T>
	static T GetMappedRangeValueUnclamped(const UE::Math::TVector2<T>& InputRange,
		const UE::Math::TVector2<T>& OutputRange, T Value)
	{
		return Lerp(OutputRange.X, OutputRange.Y, GetRangePct(InputRange.X, InputRange.Y, Value));
	}

	// Random numbers. FRand and what is drawn from it come from the C library's rand(), unless a test installed
	// another source (CoreTesting's Math/RandomSource.h).

	/** The C library's rand(): an integer in [0, RAND_MAX]. */
	static CORE_API int32 Rand();
	/** Seeds the C library's generator. */
	static CORE_API void RandInit(int32 Seed);
	/** A float in [0, 1]. */
	static CORE_API float FRand();

	static FORCEINLINE float FRandRange(float InMin, float InMax) { return InMin + (InMax - InMin) * FRand(); }
	static FORCEINLINE double FRandRange(double InMin, double InMax) { return InMin + (InMax - InMin) * FRand(); }
	/** An integer in [0, A - 1]; 0 when A <= 0. */
	static FORCEINLINE int32 RandHelper(int32 A)
	{
		return A > 0 ? Min(TruncToInt(FRand() * static_cast<float>(A)), A - 1) : 0;
	}
	/** An integer in [InMin, InMax]. */
	static FORCEINLINE int32 RandRange(int32 InMin, int32 InMax) { return InMin + RandHelper(InMax - InMin + 1); }
	static FORCEINLINE bool RandBool() { return RandRange(0, 1) == 1; }

	/**
	 * A random unit vector: X, Y and Z are drawn in that order as 2 * FRand() - 1, again while the squared size is
	 * above 1 or below UE_KINDA_SMALL_NUMBER, then scaled to unit length.
	 */
	static CORE_API FVector VRand();
	/** A random unit vector, uniformly distributed in the cone of ConeHalfAngleRad around Dir (non-zero). */
	static CORE_API FVector VRandCone(const FVector& Dir, float ConeHalfAngleRad);

	// Geometry.

	/** The point of the segment closest to Point; the ends are returned exactly. */
	template <typename T>
	static UE::Math::TVector<T> ClosestPointOnSegment(const UE::Math::TVector<T>& Point,
		const UE::Math::TVector<T>& StartPoint, const UE::Math::TVector<T>& EndPoint)
	{
		const UE::Math::TVector<T> Segment = EndPoint - StartPoint;
		const T Dot1 = (Point - StartPoint) | Segment;
		if (Dot1 <= 0)
		{
			return StartPoint;
		}
		const T Dot2 = Segment | Segment;
		if (Dot2 <= Dot1)
		{
			return EndPoint;
		}
		return StartPoint + Segment * (Dot1 / Dot2);
	}

	template <typename T>
	static T PointDistToSegmentSquared(const UE::Math::TVector<T>& Point, const UE::Math::TVector<T>& StartPoint,
		const UE::Math::TVector<T>& EndPoint)
	{
		return (Point - ClosestPointOnSegment(Point, StartPoint, EndPoint)).SizeSquared();
	}

	template <typename T>
	static T PointDistToSegment(const UE::Math::TVector<T>& Point, const UE::Math::TVector<T>& StartPoint,
		const UE::Math::TVector<T>& EndPoint)
	{
		return Sqrt(PointDistToSegmentSquared(Point, StartPoint, EndPoint));
	}

	/**
	 * Where the segment crosses the plane (N.P = W). True when the crossing lies on the segment, with
	 * UE_KINDA_SMALL_NUMBER of slack at both ends. A segment parallel to the plane, or of zero length, divides by zero
	 * and the comparisons with the resulting inf or NaN are false. The output is written only on success.
	 */
	template <typename T>
	static bool SegmentPlaneIntersection(const UE::Math::TVector<T>& StartPoint, const UE::Math::TVector<T>& EndPoint,
		const UE::Math::TPlane<T>& Plane, UE::Math::TVector<T>& OutIntersectionPoint)
	{
		const UE::Math::TVector<T> Segment = EndPoint - StartPoint;
		const UE::Math::TVector<T>& Normal = Plane;
		const T Time = (Plane.W - (StartPoint | Normal)) / (Segment | Normal);
		if (Time >= -static_cast<T>(UE_KINDA_SMALL_NUMBER) && Time <= 1 + static_cast<T>(UE_KINDA_SMALL_NUMBER))
		{
			OutIntersectionPoint = StartPoint + Segment * Time;
			return true;
		}
		return false;
	}

private:
	template <typename T>
	static constexpr FORCEINLINE T ClampUnit(T Value)
	{
		return (Value < static_cast<T>(-1)) ? static_cast<T>(-1)
											: ((Value < static_cast<T>(1)) ? Value : static_cast<T>(1));
	}
};
