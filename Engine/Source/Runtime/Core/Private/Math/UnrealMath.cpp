#include "Math/UnrealMath.h"

#include "Math/RandomSource.h"

#include <cstdlib>
#include <mutex>

// Every member of the math templates exists in Core for both precisions, so that code which includes only part
// of the math headers still links: a rotator's RotateVector is defined in Quat.h, but Rotator.h is enough to call it.
template struct UE::Math::TVector<float>;
template struct UE::Math::TVector<double>;
template struct UE::Math::TVector2<float>;
template struct UE::Math::TVector2<double>;
template struct UE::Math::TVector4<float>;
template struct UE::Math::TVector4<double>;
template struct UE::Math::TQuat<float>;
template struct UE::Math::TQuat<double>;
template struct UE::Math::TRotator<float>;
template struct UE::Math::TRotator<double>;
template struct UE::Math::TPlane<float>;
template struct UE::Math::TPlane<double>;
template struct UE::Math::TMatrix<float>;
template struct UE::Math::TMatrix<double>;
template struct UE::Math::TTransform<float>;
template struct UE::Math::TTransform<double>;
template struct UE::Math::TBox<float>;
template struct UE::Math::TBox<double>;
template struct UE::Math::TSphere<float>;
template struct UE::Math::TSphere<double>;
template struct UE::Math::TIntPoint<int32>;
template struct UE::Math::TIntRect<int32>;

namespace
{
	std::mutex GRandSourceMutex;
	UE::Math::FRandSource GRandSource;

	/** The low 24 bits of rand(), as a fraction of their largest value: [0, 1]. */
	float FRandFromCRand()
	{
		constexpr int32 RandMask = 0x00ffffff;
		return static_cast<float>(FMath::Rand() & RandMask) / static_cast<float>(RandMask);
	}
}

UE::Math::FRandSource UE::Math::SetRandSource(FRandSource Source)
{
	const std::lock_guard<std::mutex> Lock(GRandSourceMutex);
	std::swap(GRandSource, Source);
	return Source;
}

int32 FMath::Rand()
{
	return std::rand();
}

void FMath::RandInit(int32 Seed)
{
	std::srand(static_cast<unsigned int>(Seed));
}

float FMath::FRand()
{
	const std::lock_guard<std::mutex> Lock(GRandSourceMutex);
	return GRandSource ? GRandSource() : FRandFromCRand();
}

FVector FMath::VRand()
{
	FVector Result;
	double LengthSquared;
	do
	{
		Result.X = FRand() * 2.0f - 1.0f;
		Result.Y = FRand() * 2.0f - 1.0f;
		Result.Z = FRand() * 2.0f - 1.0f;
		LengthSquared = Result.SizeSquared();
	} while (LengthSquared > 1.0 || LengthSquared < UE_KINDA_SMALL_NUMBER);
	return Result * InvSqrt(LengthSquared);
}

FVector FMath::VRandCone(const FVector& Dir, float ConeHalfAngleRad)
{
	const FVector Axis = Dir.GetSafeNormal();
	if (ConeHalfAngleRad <= 0.0f)
	{
		return Axis;
	}
	// Uniform over the spherical cap: the cosine of the angle from the axis is uniform in [cos(HalfAngle), 1].
	const double CosHalfAngle = Cos(static_cast<double>(Min(ConeHalfAngleRad, UE_PI)));
	const double CosTheta = 1.0 - FRand() * (1.0 - CosHalfAngle);
	const double SinTheta = Sqrt(Max(0.0, 1.0 - CosTheta * CosTheta));
	const double Phi = UE_DOUBLE_TWO_PI * FRand();
	FVector Axis1;
	FVector Axis2;
	Axis.FindBestAxisVectors(Axis1, Axis2);
	return Axis * CosTheta + (Axis1 * Cos(Phi) + Axis2 * Sin(Phi)) * SinTheta;
}
