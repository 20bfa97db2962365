/*
 * Builds image brushes from a name, a size and an optional tint. The overloads for other name and
 * colour types convert their arguments and end in the first constructor, so a change to how the
 * brush is set up belongs there.
 */
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateBrush.h"

/** A brush that draws an image file. */
struct FSlateImageBrush : public FSlateBrush
{
	/* The default tint is opaque white, and the margin is zero on all sides. */
	FSlateImageBrush(const FName& InImageName, const FVector2D& InImageSize,
		const FSlateColor& InTint = FSlateColor(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)))
		: FSlateBrush(ESlateBrushDrawType::Image, InImageName, FMargin(0.0f), InTint, InImageSize)
	{
	}

	FSlateImageBrush(const FString& InImageName, const FVector2D& InImageSize,
		const FSlateColor& InTint = FSlateColor(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)))
		: FSlateImageBrush(FName(InImageName), InImageSize, InTint)
	{
	}

	/* A string literal matches this overload directly, so the compiler need not choose between
	   converting it to FName or to FString. */
	FSlateImageBrush(const TCHAR* InImageName, const FVector2D& InImageSize,
		const FSlateColor& InTint = FSlateColor(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)))
		: FSlateImageBrush(FName(InImageName), InImageSize, InTint)
	{
	}

	FSlateImageBrush(const FName& InImageName, const FVector2D& InImageSize, const FLinearColor& InTint)
		: FSlateImageBrush(InImageName, InImageSize, FSlateColor(InTint))
	{
	}

	FSlateImageBrush(const FString& InImageName, const FVector2D& InImageSize, const FLinearColor& InTint)
		: FSlateImageBrush(FName(InImageName), InImageSize, FSlateColor(InTint))
	{
	}
};
