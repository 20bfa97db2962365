/*
 * Defines a float colour for arithmetic in linear space and an 8-bit colour for stored pixels,
 * with the conversions between them. Converting from 8 bits to float, or back with ToFColor(true),
 * passes R, G and B through the sRGB curve, while ReinterpretAsLinear merely rescales. Float
 * arithmetic works on each component, alpha included, and does not clamp, so results can leave the
 * range 0 to 1 until GetClamped or ToFColor is applied. The vector constructors that take a colour
 * are defined at the end, where FLinearColor is a complete type.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Math/Vector4.h"
#include "Templates/TypeHash.h"

/** How the values of a colour or an image are encoded. */
enum class EGammaSpace : uint8
{
	Linear,
	Pow22,
	sRGB,
	Invalid,
};

/** A colour with float components in linear space. */
struct FLinearColor
{
	float R;
	float G;
	float B;
	float A;

	static CORE_API const FLinearColor White;
	static CORE_API const FLinearColor Gray;
	static CORE_API const FLinearColor Black;
	static CORE_API const FLinearColor Transparent;
	static CORE_API const FLinearColor Red;
	static CORE_API const FLinearColor Green;
	static CORE_API const FLinearColor Blue;
	static CORE_API const FLinearColor Yellow;

	/** Transparent black; the engine leaves a default-constructed colour undefined, the stand-in does not. */
	constexpr FLinearColor() : R(0), G(0), B(0), A(0) {}
	constexpr explicit FLinearColor(EForceInit) : R(0), G(0), B(0), A(0) {}
	/* Alpha defaults to 1, so a colour given by three components is opaque, unlike a
	   default-constructed one. */
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f) : R(InR), G(InG), B(InB), A(InA) {}
	/** Converts an 8-bit sRGB colour: R, G and B through the sRGB curve, A linearly (A / 255). */
	CORE_API FLinearColor(const FColor& Color);
	CORE_API FLinearColor(const FFloat16Color& Color);
	/** X, Y and Z as R, G and B, with A = 1. */
	template <typename T>
	constexpr explicit FLinearColor(const UE::Math::TVector<T>& Vector)
		: R(static_cast<float>(Vector.X)), G(static_cast<float>(Vector.Y)), B(static_cast<float>(Vector.Z)), A(1.0f)
	{
	}
	/* Here alpha comes from W, so a vector with W = 0 gives a fully transparent colour. */
	template <typename T>
	constexpr explicit FLinearColor(const UE::Math::TVector4<T>& Vector)
		: R(static_cast<float>(Vector.X))
		, G(static_cast<float>(Vector.Y))
		, B(static_cast<float>(Vector.Z))
		, A(static_cast<float>(Vector.W))
	{
	}

	/** The same as FLinearColor(Color). */
	static CORE_API FLinearColor FromSRGBColor(const FColor& Color);

	/* Returns a reference, so callers can write a component by index; 0 to 3 select R, G, B and A. */
	float& Component(int32 Index)
	{
		check(Index >= 0 && Index < 4);
		return Index == 0 ? R : (Index == 1 ? G : (Index == 2 ? B : A));
	}
	float Component(int32 Index) const
	{
		check(Index >= 0 && Index < 4);
		return Index == 0 ? R : (Index == 1 ? G : (Index == 2 ? B : A));
	}

	constexpr FLinearColor operator+(const FLinearColor& C) const
	{
		return FLinearColor(R + C.R, G + C.G, B + C.B, A + C.A);
	}
	/* Alpha is subtracted too: the difference of two opaque colours has A = 0. */
	constexpr FLinearColor operator-(const FLinearColor& C) const
	{
		return FLinearColor(R - C.R, G - C.G, B - C.B, A - C.A);
	}
	constexpr FLinearColor operator*(const FLinearColor& C) const
	{
		return FLinearColor(R * C.R, G * C.G, B * C.B, A * C.A);
	}
	/* A zero component in C gives an infinity or NaN in that component under IEEE arithmetic;
	   nothing here guards against it. */
	constexpr FLinearColor operator/(const FLinearColor& C) const
	{
		return FLinearColor(R / C.R, G / C.G, B / C.B, A / C.A);
	}
	/* Alpha is scaled as well, so half of an opaque colour has A = 0.5. Use CopyWithNewOpacity
	   afterwards to keep the opacity. */
	constexpr FLinearColor operator*(float Scalar) const
	{
		return FLinearColor(R * Scalar, G * Scalar, B * Scalar, A * Scalar);
	}
	constexpr FLinearColor operator/(float Scalar) const
	{
		/* One division and four multiplications replace four divisions, so the last bit can differ
		   from dividing each component directly. */
		const float InvScalar = 1.0f / Scalar;
		return FLinearColor(R * InvScalar, G * InvScalar, B * InvScalar, A * InvScalar);
	}
	FLinearColor& operator+=(const FLinearColor& C) { return *this = *this + C; }
	FLinearColor& operator-=(const FLinearColor& C) { return *this = *this - C; }
	FLinearColor& operator*=(const FLinearColor& C) { return *this = *this * C; }
	FLinearColor& operator/=(const FLinearColor& C) { return *this = *this / C; }
	FLinearColor& operator*=(float Scalar) { return *this = *this * Scalar; }
	FLinearColor& operator/=(float Scalar) { return *this = *this / Scalar; }

	/* Exact comparison: a colour with a NaN component is not even equal to itself. Use Equals for
	   computed values. */
	constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
	constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }
	/* The tolerance is absolute, inclusive and applied to each component separately, alpha
	   included. */
	bool Equals(const FLinearColor& C, float Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(R - C.R) <= Tolerance && FMath::Abs(G - C.G) <= Tolerance && FMath::Abs(B - C.B) <= Tolerance
			&& FMath::Abs(A - C.A) <= Tolerance;
	}

	FLinearColor GetClamped(float InMin = 0.0f, float InMax = 1.0f) const
	{
		return FLinearColor(FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax),
			FMath::Clamp(A, InMin, InMax));
	}
	constexpr FLinearColor CopyWithNewOpacity(float NewOpacity) const { return FLinearColor(R, G, B, NewOpacity); }

	/**
	 * The 8-bit colour: each component clamped to [0, 1], R, G and B through the sRGB curve when bSRGB, then
	 * scaled by 255.999 and floored.
	 */
	CORE_API FColor ToFColor(bool bSRGB) const;
	CORE_API FColor ToFColorSRGB() const;

	/* The weights add up to 1, so a grey keeps its value, and alpha plays no part. For (1, 0.5, 0)
	   the result is 0.3 + 0.295 = 0.595. */
	constexpr float GetLuminance() const { return R * 0.3f + G * 0.59f + B * 0.11f; }
	/* Alpha takes part, so an opaque black returns 1, not 0. */
	constexpr float GetMax() const { return FMath::Max(FMath::Max(FMath::Max(R, G), B), A); }
	constexpr float GetMin() const { return FMath::Min(FMath::Min(FMath::Min(R, G), B), A); }
	/* Comparing squares treats small negative components like small positive ones; alpha is
	   ignored. */
	constexpr bool IsAlmostBlack() const { return R * R < UE_DELTA && G * G < UE_DELTA && B * B < UE_DELTA; }

	FString ToString() const { return FString::Printf(TEXT("(R=%f,G=%f,B=%f,A=%f)"), R, G, B, A); }

	friend uint32 GetTypeHash(const FLinearColor& C)
	{
		return HashCombine(HashCombine(GetTypeHash(C.R), GetTypeHash(C.G)),
			HashCombine(GetTypeHash(C.B), GetTypeHash(C.A)));
	}
};

constexpr FLinearColor operator*(float Scalar, const FLinearColor& Color)
{
	return Color * Scalar;
}

/** An 8-bit colour, stored in the order B, G, R, A (the engine's layout for pixel read-back). */
struct FColor
{
	/* The order of these four fields is the memory layout of a pixel, so changing it would break
	   code that reads or writes raw pixel data. */
	uint8 B;
	uint8 G;
	uint8 R;
	uint8 A;

	static CORE_API const FColor White;
	static CORE_API const FColor Black;
	static CORE_API const FColor Transparent;
	static CORE_API const FColor Red;
	static CORE_API const FColor Green;
	static CORE_API const FColor Blue;
	static CORE_API const FColor Yellow;
	static CORE_API const FColor Cyan;
	static CORE_API const FColor Magenta;
	static CORE_API const FColor Orange;

	/** Transparent black; the engine leaves a default-constructed colour undefined, the stand-in does not. */
	constexpr FColor() : B(0), G(0), R(0), A(0) {}
	constexpr explicit FColor(EForceInit) : B(0), G(0), R(0), A(0) {}
	/* Arguments come in the order R, G, B, A although B is stored first; alpha defaults to opaque. */
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}
	/** From 0xAARRGGBB. */
	constexpr explicit FColor(uint32 InColor)
		: B(static_cast<uint8>(InColor))
		, G(static_cast<uint8>(InColor >> 8))
		, R(static_cast<uint8>(InColor >> 16))
		, A(static_cast<uint8>(InColor >> 24))
	{
	}

	/** 0xAARRGGBB, which is also the four bytes read as one little-endian word. */
	constexpr uint32 DWColor() const { return ToPackedARGB(); }
	/* The name lists the channels from the highest byte down. With R = 0x12, G = 0x34, B = 0x56
	   and A = 0x78 the result is 0x78123456. */
	constexpr uint32 ToPackedARGB() const
	{
		/* The casts come before the shifts because a uint8 is promoted to a signed int, which
		   cannot hold 255 << 24. */
		return (uint32(A) << 24) | (uint32(R) << 16) | (uint32(G) << 8) | uint32(B);
	}
	/* Red ends up in the lowest byte: the colour 0x12, 0x34, 0x56 with alpha 0x78 gives
	   0x78563412. */
	constexpr uint32 ToPackedABGR() const
	{
		return (uint32(A) << 24) | (uint32(B) << 16) | (uint32(G) << 8) | uint32(R);
	}
	constexpr uint32 ToPackedRGBA() const
	{
		return (uint32(R) << 24) | (uint32(G) << 16) | (uint32(B) << 8) | uint32(A);
	}
	constexpr uint32 ToPackedBGRA() const
	{
		return (uint32(B) << 24) | (uint32(G) << 16) | (uint32(R) << 8) | uint32(A);
	}

	constexpr bool operator==(const FColor& C) const { return B == C.B && G == C.G && R == C.R && A == C.A; }
	constexpr bool operator!=(const FColor& C) const { return !(*this == C); }
	/** Adds component-wise, saturating at 255. */
	FColor& operator+=(const FColor& C)
	{
		/* The sum is computed as int, so 200 + 100 reaches Min as 300 and becomes 255; narrowing
		   it first would wrap it to 44. */
		R = static_cast<uint8>(FMath::Min(R + C.R, 255));
		G = static_cast<uint8>(FMath::Min(G + C.G, 255));
		B = static_cast<uint8>(FMath::Min(B + C.B, 255));
		A = static_cast<uint8>(FMath::Min(A + C.A, 255));
		return *this;
	}

	constexpr FColor WithAlpha(uint8 Alpha) const { return FColor(R, G, B, Alpha); }
	/** Each component / 255, without the sRGB curve. */
	constexpr FLinearColor ReinterpretAsLinear() const
	{
		/* A component of 128 gives about 0.502 here, whereas the sRGB curve would give about
		   0.216. */
		return FLinearColor(R / 255.0f, G / 255.0f, B / 255.0f, A / 255.0f);
	}

	/** "RRGGBBAA" in upper-case hexadecimal. */
	FString ToHex() const { return FString::Printf(TEXT("%02X%02X%02X%02X"), R, G, B, A); }
	FString ToString() const { return FString::Printf(TEXT("(R=%i,G=%i,B=%i,A=%i)"), R, G, B, A); }

	/* The packed word holds all four components, so different colours have different hashes. */
	friend uint32 GetTypeHash(const FColor& C) { return C.DWColor(); }
};

/* Alpha is dropped, so converting to a vector and back yields A = 1. */
template <typename T>
UE::Math::TVector<T>::TVector(const FLinearColor& Color) : X(Color.R), Y(Color.G), Z(Color.B)
{
}

/* Alpha goes to W, which lets a colour survive the round trip through FLinearColor's
   four-component constructor. */
template <typename T>
UE::Math::TVector4<T>::TVector4(const FLinearColor& Color) : X(Color.R), Y(Color.G), Z(Color.B), W(Color.A)
{
}
