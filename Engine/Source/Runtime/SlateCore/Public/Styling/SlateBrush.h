/*
 * Describes a drawable area as plain data that can be copied, compared and edited in place. Size,
 * margin, tint and draw type are public fields, while the resource name and object go through
 * accessors. A default brush is a white 32 by 32 image with no resource object.
 */
#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Math/Vector2D.h"
#include "Styling/SlateColor.h"
#include "Types/SlateVector2.h"

class UObject;

namespace ESlateBrushDrawType
{
	enum Type
	{
		NoDrawType,
		Box,
		Border,
		Image,
		RoundedBox,
	};
}

/**
 * How to draw an area: an image (by resource name or object), a tint and a size. The headless tree draws nothing; a
 * brush is something tests compare and read.
 */
struct SLATECORE_API FSlateBrush
{
	FSlateBrush() = default;
	virtual ~FSlateBrush() = default;

	const FName GetResourceName() const { return ResourceName; }
	void SetResourceName(FName InResourceName) { ResourceName = InResourceName; }
	UObject* GetResourceObject() const { return ResourceObject; }
	void SetResourceObject(UObject* InResourceObject) { ResourceObject = InResourceObject; }
	/* The size is stored in single precision and widened to double here, so a value set through
	   SetImageSize may come back rounded. */
	FVector2D GetImageSize() const { return ImageSize; }
	void SetImageSize(const FVector2D& InImageSize) { ImageSize = InImageSize; }
	ESlateBrushDrawType::Type GetDrawType() const { return DrawAs; }

	bool operator==(const FSlateBrush& Other) const
	{
		return ImageSize == Other.ImageSize && DrawAs == Other.DrawAs && TintColor == Other.TintColor
			&& ResourceName == Other.ResourceName && ResourceObject == Other.ResourceObject;
	}

	FDeprecateSlateVector2D ImageSize = FDeprecateSlateVector2D(32.0f, 32.0f);
	FMargin Margin;
	FSlateColor TintColor = FSlateColor(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
	ESlateBrushDrawType::Type DrawAs = ESlateBrushDrawType::Image;

protected:
	/* Lets derived brush types fix the draw type and resource name at construction. ResourceObject
	   is not a parameter and stays null until SetResourceObject is called. */
	FSlateBrush(ESlateBrushDrawType::Type InDrawType, FName InResourceName, const FMargin& InMargin,
		const FSlateColor& InTint, const FVector2D& InImageSize)
		: ImageSize(InImageSize), Margin(InMargin), TintColor(InTint), DrawAs(InDrawType), ResourceName(InResourceName)
	{
	}

private:
	FName ResourceName;
	/* A plain pointer, so the brush does not keep the object alive. */
	UObject* ResourceObject = nullptr;
};
