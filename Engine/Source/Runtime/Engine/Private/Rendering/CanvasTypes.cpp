/*
 * Records canvas text instead of rasterising it. DrawItem passes the canvas to the item, and the
 * text item copies its state into a record that is appended to the canvas. The records stay in
 * draw order until Clear.
 */
#include "CanvasTypes.h"

#include "CanvasItem.h"
#include "Testing/RecordedCanvas.h"

FCanvas::FCanvas(FRenderTarget* InRenderTarget, FHitProxyConsumer* InHitProxyConsumer, UWorld* InWorld,
	ERHIFeatureLevel::Type InFeatureLevel, ECanvasDrawMode DrawMode, float InDPIScale)
	: RenderTarget(InRenderTarget), DPIScale(InDPIScale)
{
}

FCanvas::~FCanvas() = default;

void FCanvas::DrawItem(FCanvasItem& Item)
{
	Item.Draw(this);
}

void FCanvas::DrawItem(FCanvasItem& Item, const FVector2D& InPosition)
{
	Item.Draw(this, InPosition);
}

void FCanvas::DrawItem(FCanvasItem& Item, float X, float Y)
{
	Item.Draw(this, X, Y);
}

void FCanvasTextItem::Draw(FCanvas* InCanvas)
{
	// Without a canvas, a font or any text nothing is recorded.
	if (!InCanvas || !Font || Text.IsEmpty())
	{
		return;
	}
	FRecordedCanvasText Record;
	Record.Position = Position;
	Record.Text = Text;
	Record.Font = Font;
	Record.Color = Color;
	Record.ShadowOffset = ShadowOffset;
	Record.ShadowColor = ShadowColor;
	Record.Scale = Scale;
	FRecordedCanvas::AddText(*InCanvas, Record);
}

void FRecordedCanvas::AddText(FCanvas& Canvas, const FRecordedCanvasText& Text)
{
	Canvas.RecordedTexts.Add(Text);
}

const TArray<FRecordedCanvasText>& FRecordedCanvas::GetTexts(const FCanvas& Canvas)
{
	// This is the canvas's live array, so later draws and Clear change what the caller sees.
	return Canvas.RecordedTexts;
}

void FRecordedCanvas::Clear(FCanvas& Canvas)
{
	Canvas.RecordedTexts.Reset();
}
