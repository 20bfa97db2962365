#pragma once

#include "CoreMinimal.h"

class FCanvas;
class UFont;

/** Something drawn onto a canvas at a position, in a colour. */
class ENGINE_API FCanvasItem
{
public:
	explicit FCanvasItem(const FVector2D& InPosition) : Position(InPosition) {}
	virtual ~FCanvasItem() = default;

	virtual void Draw(FCanvas* InCanvas) = 0;
	virtual void Draw(FCanvas* InCanvas, const FVector2D& InPosition)
	{
		Position = InPosition;
		Draw(InCanvas);
	}
	virtual void Draw(FCanvas* InCanvas, float X, float Y)
	{
		Position = FVector2D(X, Y);
		Draw(InCanvas);
	}

	void SetColor(const FLinearColor& InColor) { Color = InColor; }

	FVector2D Position;
	FLinearColor Color = FLinearColor::White;
};

/** Text on a canvas: how it is placed and whether a shadow is drawn under it. */
class ENGINE_API FCanvasTextItemBase : public FCanvasItem
{
public:
	FCanvasTextItemBase(const FVector2D& InPosition, const FLinearColor& InColor)
		: FCanvasItem(InPosition), bCentreX(false), bCentreY(false), bOutlined(false)
	{
		Color = InColor;
	}

	/** A shadow in that colour, drawn offset by InOffset under the text. */
	void EnableShadow(const FLinearColor& InColor, const FVector2D& InOffset = FVector2D(1.0f, 1.0f))
	{
		ShadowColor = InColor;
		ShadowOffset = InOffset;
	}
	void DisableShadow() { ShadowOffset = FVector2D::ZeroVector; }
	bool HasShadow() const { return !ShadowOffset.IsZero(); }

	FVector2D ShadowOffset = FVector2D::ZeroVector;
	FLinearColor ShadowColor = FLinearColor::Black;
	FVector2D Scale = FVector2D(1.0f, 1.0f);
	uint32 bCentreX : 1;
	uint32 bCentreY : 1;
	uint32 bOutlined : 1;
};

/** A text drawn with a font. */
class ENGINE_API FCanvasTextItem : public FCanvasTextItemBase
{
public:
	FCanvasTextItem(const FVector2D& InPosition, const FText& InText, const UFont* InFont, const FLinearColor& InColor)
		: FCanvasTextItemBase(InPosition, InColor), Text(InText), Font(InFont)
	{
	}

	using FCanvasItem::Draw;
	virtual void Draw(FCanvas* InCanvas) override;

	FText Text;
	const UFont* Font;
};
