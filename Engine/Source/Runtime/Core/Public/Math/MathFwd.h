/*
 * Forward-declares the math templates and binds the F aliases to them, so that headers can name
 * these types in pointers, references and signatures without their definitions. Code that creates
 * a value, reads a member or needs a size must include the defining header. FVector and FVector3d
 * are one type, as are the other plain and d-suffixed pairs, so overloading a function on both is
 * a redefinition.
 */
#pragma once

#include "CoreTypes.h"

// The math types are templates over their real type; the F names are the engine's: doubles for world values
// (large-world coordinates), the 3f/4f/44f names for floats.
namespace UE::Math
{
	template <typename T>
	struct TVector;
	template <typename T>
	struct TVector2;
	template <typename T>
	struct TVector4;
	template <typename T>
	struct TQuat;
	template <typename T>
	struct TRotator;
	template <typename T>
	struct TTransform;
	// TPlane derives from TVector, so TVector must be complete first; TVector's PointPlaneProject
	// therefore has its body in Plane.h.
	template <typename T>
	struct TPlane;
	// Matrix.h includes Quat.h, so TQuat's constructor from a matrix is declared against this
	// incomplete type and defined in Matrix.h.
	template <typename T>
	struct TMatrix;
	template <typename T>
	struct TBox;
	template <typename T>
	struct TSphere;
	template <typename T>
	struct TIntPoint;
	template <typename T>
	struct TIntRect;
}

using FVector = UE::Math::TVector<double>;
using FVector3f = UE::Math::TVector<float>;
using FVector3d = UE::Math::TVector<double>;
using FVector2D = UE::Math::TVector2<double>;
using FVector2f = UE::Math::TVector2<float>;
using FVector4 = UE::Math::TVector4<double>;
using FVector4f = UE::Math::TVector4<float>;
using FVector4d = UE::Math::TVector4<double>;
using FQuat = UE::Math::TQuat<double>;
using FQuat4f = UE::Math::TQuat<float>;
using FQuat4d = UE::Math::TQuat<double>;
using FRotator = UE::Math::TRotator<double>;
using FRotator3f = UE::Math::TRotator<float>;
using FRotator3d = UE::Math::TRotator<double>;
using FTransform = UE::Math::TTransform<double>;
using FTransform3f = UE::Math::TTransform<float>;
using FTransform3d = UE::Math::TTransform<double>;
using FPlane = UE::Math::TPlane<double>;
using FPlane4f = UE::Math::TPlane<float>;
using FPlane4d = UE::Math::TPlane<double>;
using FMatrix = UE::Math::TMatrix<double>;
using FMatrix44f = UE::Math::TMatrix<float>;
using FMatrix44d = UE::Math::TMatrix<double>;
using FBox = UE::Math::TBox<double>;
using FBox3f = UE::Math::TBox<float>;
using FBox3d = UE::Math::TBox<double>;
using FSphere = UE::Math::TSphere<double>;
using FSphere3f = UE::Math::TSphere<float>;
using FSphere3d = UE::Math::TSphere<double>;
using FIntPoint = UE::Math::TIntPoint<int32>;
using FInt32Point = UE::Math::TIntPoint<int32>;
using FIntRect = UE::Math::TIntRect<int32>;
using FInt32Rect = UE::Math::TIntRect<int32>;

// These four are plain global types, outside UE::Math and without a real-type parameter.
struct FLinearColor;
struct FColor;
class FFloat16;
class FFloat16Color;
