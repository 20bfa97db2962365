// What a click on a drawn collision limit hits: the limit's kind, its place in the array drawn and its source.
#pragma once

#include "CoreMinimal.h"
#include "BounzelPhysicsCollisionLimits.h"
#include "HitProxies.h"

struct HBounzelPhysicsHitProxy : public HHitProxy
{
	DECLARE_HIT_PROXY();

	HBounzelPhysicsHitProxy(ECollisionLimitType InLimitType, int32 InLimitIndex, ECollisionSourceType InLimitSource)
		: HHitProxy(HPP_Wireframe)
		, HitLimitType(InLimitType)
		, HitLimitIndex(InLimitIndex)
		, HitLimitSource(InLimitSource)
	{
	}

	virtual EMouseCursor::Type GetMouseCursor() override { return EMouseCursor::Crosshairs; }

	ECollisionLimitType HitLimitType;
	int32 HitLimitIndex;
	ECollisionSourceType HitLimitSource;
};
