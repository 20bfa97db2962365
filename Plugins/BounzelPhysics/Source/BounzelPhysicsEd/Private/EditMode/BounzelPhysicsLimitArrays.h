// The arrays that hold each kind of collision limit, in a node record and in a limits data asset.
#pragma once

#include "CoreMinimal.h"
#include "AnimNode_BounzelPhysics.h"
#include "BounzelPhysicsLimitsDataAsset.h"

namespace BounzelPhysicsEd
{
	/** The arrays of one limit kind: the node's own, the node's data array and the asset's. */
	template <typename InLimitType, TArray<InLimitType> FAnimNode_BounzelPhysics::* InOwnLimits,
		TArray<InLimitType> FAnimNode_BounzelPhysics::* InDataLimits,
		TArray<InLimitType> UBounzelPhysicsLimitsDataAsset::* InAssetLimits>
	struct TLimitKind
	{
		using LimitType = InLimitType;

		// The node's own array for source AnimNode, its data array for any other source.
		static TArray<LimitType>& GetNodeArray(FAnimNode_BounzelPhysics& Node, ECollisionSourceType Source)
		{
			return Source == ECollisionSourceType::AnimNode ? Node.*InOwnLimits : Node.*InDataLimits;
		}
		static TArray<LimitType>& GetOwnArray(FAnimNode_BounzelPhysics& Node) { return Node.*InOwnLimits; }
		static TArray<LimitType>& GetDataArray(FAnimNode_BounzelPhysics& Node) { return Node.*InDataLimits; }
		static TArray<LimitType>& GetAssetArray(UBounzelPhysicsLimitsDataAsset& Asset) { return Asset.*InAssetLimits; }
	};

	using FSphericalKind = TLimitKind<FSphericalLimit, &FAnimNode_BounzelPhysics::SphericalLimits,
		&FAnimNode_BounzelPhysics::SphericalLimitsData, &UBounzelPhysicsLimitsDataAsset::SphericalLimits>;
	using FCapsuleKind = TLimitKind<FCapsuleLimit, &FAnimNode_BounzelPhysics::CapsuleLimits,
		&FAnimNode_BounzelPhysics::CapsuleLimitsData, &UBounzelPhysicsLimitsDataAsset::CapsuleLimits>;
	using FBoxKind = TLimitKind<FBoxLimit, &FAnimNode_BounzelPhysics::BoxLimits,
		&FAnimNode_BounzelPhysics::BoxLimitsData, &UBounzelPhysicsLimitsDataAsset::BoxLimits>;
	using FPlanarKind = TLimitKind<FPlanarLimit, &FAnimNode_BounzelPhysics::PlanarLimits,
		&FAnimNode_BounzelPhysics::PlanarLimitsData, &UBounzelPhysicsLimitsDataAsset::PlanarLimits>;

	/** Calls Visit with the kind's TLimitKind; false (and no call) for None. */
	template <typename VisitorType>
	bool VisitLimitKind(ECollisionLimitType Type, VisitorType&& Visit)
	{
		switch (Type)
		{
		case ECollisionLimitType::Spherical:
			Visit(FSphericalKind());
			return true;
		case ECollisionLimitType::Capsule:
			Visit(FCapsuleKind());
			return true;
		case ECollisionLimitType::Box:
			Visit(FBoxKind());
			return true;
		case ECollisionLimitType::Planar:
			Visit(FPlanarKind());
			return true;
		default:
			return false;
		}
	}
}
