// Not part of the engine: the means of the compile-time checks of the stand-in's declarations.
#pragma once

#include <type_traits>

#define UE_API_SHAPE_JOIN_INNER(A, B) A##B
#define UE_API_SHAPE_JOIN(A, B) UE_API_SHAPE_JOIN_INNER(A, B)

/**
 * The symbol has exactly the engine's type: for a member function its class, return type, parameters and
 * qualifiers, e.g. UE_API_SHAPE(FText (SDlgPickAssetPath::*)(), &SDlgPickAssetPath::GetFullAssetPath). Of an overload
 * set the overload of that type must exist.
 */
#define UE_API_SHAPE(Type, Symbol) \
	static_assert(std::is_same_v<decltype(static_cast<Type>(Symbol)), Type>, "engine form of " #Symbol)

/**
 * Base declares a virtual that a derived class overrides with exactly this declaration, as the plug-ins override it:
 * UE_API_SHAPE_VIRTUAL(UObject, void PostLoad()). A declaration that differs from the base's in any way (parameters,
 * constness, return type) or names no virtual does not compile.
 */
#define UE_API_SHAPE_VIRTUAL(Base, ...)                       \
	struct UE_API_SHAPE_JOIN(FVirtualShape_, __LINE__) : Base \
	{                                                         \
		__VA_ARGS__ override;                                 \
	}
