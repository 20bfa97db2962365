/*
 * Gives hit proxies a runtime type test that climbs parent types until one matches.
 */
#include "HitProxies.h"

HHitProxyType* HHitProxy::StaticGetType()
{
	static HHitProxyType StaticType(nullptr, TEXT("HHitProxy"));
	return &StaticType;
}

bool HHitProxy::IsA(HHitProxyType* TestType) const
{
	for (HHitProxyType* Type = GetType(); Type; Type = Type->GetParent())
	{
		if (Type == TestType)
		{
			return true;
		}
	}
	return false;
}
