// Canvas text recording, font metrics and the view's projection.
#include "CanvasItem.h"
#include "CanvasTypes.h"
#include "Engine/Font.h"
#include "SceneView.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>
#include "Testing/RecordedCanvas.h"

// Checks what a canvas records of the text drawn on it, how a font measures strings, and how a
// view turns world points into clip values. The canvas test draws first and then reads the
// recording in draw order. The font and view tests compare with numbers that can be worked out by
// hand from the size or the matrices.
TEST(CanvasTest, RecordsTextItemsAsDrawnAndHonoursTheScaleToTarget)
{
	UFont* const Font = NewObject<UFont>();
	FCanvas Canvas(nullptr, nullptr, nullptr, ERHIFeatureLevel::SM5, CDM_DeferDrawing, 2.f);
	EXPECT_EQ(Canvas.GetDPIScale(), 2.f);
	Canvas.SetScaledToRenderTarget();
	EXPECT_EQ(Canvas.GetDPIScale(), 1.f);

	FCanvasTextItem Shadowed(FVector2D(1.0, 2.0), FText::FromString(TEXT("one")), Font, FLinearColor::Red);
	Shadowed.EnableShadow(FLinearColor::Black);
	Canvas.DrawItem(Shadowed);
	FCanvasTextItem Plain(FVector2D::ZeroVector, FText::FromString(TEXT("two")), Font, FLinearColor::White);
	// The position passed here replaces the item's own, so the record holds (7, 8) and not zero.
	Canvas.DrawItem(Plain, 7.f, 8.f);
	FCanvasTextItem Empty(FVector2D::ZeroVector, FText::GetEmpty(), Font, FLinearColor::White);
	// Empty text leaves no record, which is why two texts are expected from three draws.
	Canvas.DrawItem(Empty);

	const TArray<FRecordedCanvasText>& Texts = FRecordedCanvas::GetTexts(Canvas);
	ASSERT_EQ(Texts.Num(), 2);
	EXPECT_EQ(Texts[0].Text.ToString(), TEXT("one"));
	EXPECT_EQ(Texts[0].Position, FVector2D(1.0, 2.0));
	EXPECT_EQ(Texts[0].Font, Font);
	EXPECT_EQ(Texts[0].Color, FLinearColor::Red);
	EXPECT_EQ(Texts[0].ShadowOffset, FVector2D(1.0, 1.0));
	EXPECT_EQ(Texts[0].ShadowColor, FLinearColor::Black);
	EXPECT_EQ(Texts[1].Position, FVector2D(7.0, 8.0));
	EXPECT_TRUE(Texts[1].ShadowOffset.IsZero());
}

TEST(FontTest, MeasuresFixedCellsPerLine)
{
	UFont* const Font = NewObject<UFont>();
	Font->LegacyFontSize = 10;
	float Width = 0.f;
	float Height = 0.f;
	Font->GetCharSize(TEXT('L'), Width, Height);
	EXPECT_EQ(Width, 6.f);
	EXPECT_EQ(Height, 10.f);
	Font->GetCharSize(TEXT('\n'), Width, Height);
	EXPECT_EQ(Width, 0.f);
	// At size 10 a cell is 6 wide, so three characters measure 18.
	EXPECT_EQ(Font->GetStringSize(TEXT("abc")), 18);
	int32 TextHeight = 0;
	int32 TextWidth = 0;
	// Two lines of 10 make the height 20; the width is that of the longer line, 4 * 6 = 24.
	Font->GetStringHeightAndWidth(FString(TEXT("ab\nabcd")), TextHeight, TextWidth);
	EXPECT_EQ(TextHeight, 20);
	EXPECT_EQ(TextWidth, 24);
	Font->GetStringHeightAndWidth(FString(), TextHeight, TextWidth);
	EXPECT_EQ(TextHeight, 0);
	EXPECT_EQ(TextWidth, 0);
}

TEST(SceneViewTest, ProjectsThroughViewAndProjectionDividingByW)
{
	FSceneViewInitOptions Options;
	Options.ViewOrigin = FVector(-100.0, 0.0, 0.0);
	// World X is depth, Y right, Z up; clip W is the depth.
	Options.ViewRotationMatrix = FMatrix(FPlane(0.0, 0.0, 1.0, 0.0), FPlane(1.0, 0.0, 0.0, 0.0),
		FPlane(0.0, 1.0, 0.0, 0.0), FPlane(0.0, 0.0, 0.0, 1.0));
	Options.ProjectionMatrix = FMatrix(FPlane(1.0, 0.0, 0.0, 0.0), FPlane(0.0, 1.0, 0.0, 0.0),
		FPlane(0.0, 0.0, 0.0, 1.0), FPlane(0.0, 0.0, 0.0, 0.0));
	const FSceneView View(Options);

	// Seen from X = -100 the point has depth 200, right 50 and up -20, so dividing by W gives 50 /
	// 200 = 0.25 and -20 / 200 = -0.1.
	const FPlane Ahead = View.Project(FVector(100.0, 50.0, -20.0));
	EXPECT_DOUBLE_EQ(Ahead.X, 0.25);
	EXPECT_DOUBLE_EQ(Ahead.Y, -0.1);
	EXPECT_DOUBLE_EQ(Ahead.W, 200.0);
	// Behind the view the depth is -200, and the division flips the sign of X. W keeps its sign so
	// that a caller can tell such points apart.
	const FPlane Behind = View.Project(FVector(-300.0, 50.0, 0.0));
	EXPECT_DOUBLE_EQ(Behind.W, -200.0);
	EXPECT_DOUBLE_EQ(Behind.X, -0.25);
	// WorldToScreen does not divide, so X is still 50.
	const FVector4 Clip = View.WorldToScreen(FVector(100.0, 50.0, -20.0));
	EXPECT_DOUBLE_EQ(Clip.X, 50.0);
	EXPECT_DOUBLE_EQ(Clip.W, 200.0);
}
