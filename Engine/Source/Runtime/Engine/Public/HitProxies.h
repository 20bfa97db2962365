#pragma once

#include "CoreMinimal.h"
#include "GenericPlatform/ICursor.h"
#include "Templates/RefCounting.h"

/** Which hit proxies win when several are under the cursor. */
enum EHitProxyPriority
{
	HPP_World = 0,
	HPP_Wireframe = 1,
	HPP_Foreground = 2,
	HPP_UI = 3,
};

/** The type of a hit proxy class, with its parent type, for IsA. */
class ENGINE_API HHitProxyType
{
public:
	HHitProxyType(HHitProxyType* InParent, const TCHAR* InName) : Parent(InParent), Name(InName) {}

	HHitProxyType* GetParent() const { return Parent; }
	const TCHAR* GetName() const { return Name; }

private:
	HHitProxyType* Parent;
	const TCHAR* Name;
};

#define DECLARE_HIT_PROXY_BASE(API)                 \
public:                                             \
	static API HHitProxyType* StaticGetType();      \
	virtual HHitProxyType* GetType() const override \
	{                                               \
		return StaticGetType();                     \
	}

#define DECLARE_HIT_PROXY(...) DECLARE_HIT_PROXY_BASE(__VA_ARGS__)

#define IMPLEMENT_HIT_PROXY_BASE(TypeName, ParentType)                \
	HHitProxyType* TypeName::StaticGetType()                          \
	{                                                                 \
		static HHitProxyType StaticType(ParentType, TEXT(#TypeName)); \
		return &StaticType;                                           \
	}

#define IMPLEMENT_HIT_PROXY(TypeName, ParentTypeName) \
	IMPLEMENT_HIT_PROXY_BASE(TypeName, ParentTypeName::StaticGetType())

/** Something a viewport click can hit: drawings made while it is set carry it. Reference counted. */
struct ENGINE_API HHitProxy : public FRefCountedObject
{
	EHitProxyPriority Priority;
	EHitProxyPriority OrthoPriority;

	HHitProxy(EHitProxyPriority InPriority = HPP_World) : Priority(InPriority), OrthoPriority(InPriority) {}
	HHitProxy(EHitProxyPriority InPriority, EHitProxyPriority InOrthoPriority)
		: Priority(InPriority), OrthoPriority(InOrthoPriority)
	{
	}

	static HHitProxyType* StaticGetType();
	virtual HHitProxyType* GetType() const { return StaticGetType(); }
	// Whether the proxy's type is TestType or derived from it.
	bool IsA(HHitProxyType* TestType) const;

	virtual EMouseCursor::Type GetMouseCursor() { return EMouseCursor::Default; }
	virtual bool AlwaysAllowsTranslucentPrimitives() const { return false; }
};
