#pragma once

#include "CoreMinimal.h"
#include "Math/Vector2D.h"

/**
 * Where a widget was last arranged. The headless widget tree does no layout, so a geometry is zero-sized unless a
 * test gives the widget one.
 */
struct FGeometry
{
	FGeometry() = default;
	FGeometry(const FVector2D& InAbsolutePosition, const FVector2D& InLocalSize, float InScale = 1.0f)
		: Size(InLocalSize), Scale(InScale), AbsolutePosition(InAbsolutePosition)
	{
	}

	const FVector2D& GetLocalSize() const { return Size; }
	FVector2D GetAbsoluteSize() const { return Size * Scale; }
	const FVector2D& GetAbsolutePosition() const { return AbsolutePosition; }
	FVector2D GetDrawSize() const { return GetAbsoluteSize(); }

	FVector2D Size = FVector2D(0.0, 0.0);
	float Scale = 1.0f;
	FVector2D AbsolutePosition = FVector2D(0.0, 0.0);
};
