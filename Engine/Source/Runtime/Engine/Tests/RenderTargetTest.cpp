// Render targets drawn through the canvas and read back, and dynamic material parameters.
#include "Engine/Canvas.h"
#include "Engine/World.h"
#include "Kismet/KismetMaterialLibrary.h"
#include "Kismet/KismetRenderingLibrary.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Testing/StandInRendering.h"
#include "TextureResource.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

// Draws into render targets through a canvas and reads the texels back, then checks the parameters
// of dynamic materials. A drawing session runs from Begin, which hands out the canvas and fills
// the context, to End, which takes that context back. The world owns the objects made here, and
// the rendering counters and the failure switch are shared by the tests, so the fixture resets
// them around each one.
class RenderTargetTest : public testing::Test
{
protected:
	void SetUp() override
	{
		World = UWorld::CreateWorld(EWorldType::Game, false);
		FStandInRendering::ResetCounters();
	}

	void TearDown() override
	{
		// The switch is global, and a test may leave it on; the next test would then get no
		// canvas.
		FStandInRendering::SetFailCanvas(false);
		World->DestroyWorld(false);
		CollectGarbage(RF_NoFlags);
	}

	UWorld* World = nullptr;
};

TEST_F(RenderTargetTest, VerticalLinesWriteTexelsThatReadBackAsHalfFloats)
{
	// The clear colour has alpha 1 and no red, so a texel no line has touched can be told from one
	// that was written.
	UTextureRenderTarget2D* Target =
		UKismetRenderingLibrary::CreateRenderTarget2D(World, 10, 1, RTF_RGBA16f, FLinearColor(0.f, 0.f, 0.f, 1.f));
	ASSERT_NE(Target, nullptr);
	EXPECT_EQ(Target->SizeX, 10);

	UCanvas* Canvas = nullptr;
	FVector2D Size;
	FDrawToRenderTargetContext Context;
	UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(World, Target, Canvas, Size, Context);
	ASSERT_NE(Canvas, nullptr);
	EXPECT_EQ(Size, FVector2D(10.0, 1.0));
	// Texel k of row 0 is the line from (k + 1, 0) to (k + 1, 1).
	Canvas->K2_DrawLine(FVector2D(3.0, 0.0), FVector2D(3.0, 1.0), 1.f, FLinearColor(1234.5f, -0.1f, 1e-6f, 0.333333f));
	// X = 10 is the last texel, index 9. The next line, at 11, falls outside the 10 texels and
	// must neither write nor disturb its neighbours.
	Canvas->K2_DrawLine(FVector2D(10.0, 0.0), FVector2D(10.0, 1.0), 1.f, FLinearColor(7.f, 8.f, 9.f, 10.f));
	Canvas->K2_DrawLine(FVector2D(11.0, 0.0), FVector2D(11.0, 1.0), 1.f, FLinearColor::White);
	UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(World, Context);

	TArray<FFloat16Color> Texels;
	ASSERT_TRUE(Target->GameThread_GetRenderTargetResource()->ReadFloat16Pixels(Texels));
	ASSERT_EQ(Texels.Num(), 10);
	// Half floats: 1234.5 is not representable and rounds to even, 1e-6 stays a subnormal, 1/3 rounds.
	EXPECT_EQ(Texels[2].R.GetFloat(), 1234.f);
	// The expected value goes through FFloat16 too, since -0.1 has no exact half float and a plain
	// comparison would fail.
	EXPECT_EQ(Texels[2].G.GetFloat(), FFloat16(-0.1f).GetFloat());
	EXPECT_EQ(Texels[2].B.GetFloat(), FFloat16(1e-6f).GetFloat());
	EXPECT_GT(Texels[2].B.GetFloat(), 0.f);
	// The nearest half float to a third is 1365 / 4096.
	EXPECT_EQ(Texels[2].A.GetFloat(), 0.333251953125f);
	EXPECT_EQ(Texels[9].A.GetFloat(), 10.f);
	for (const int32 Untouched : {0, 1, 3, 8})
	{
		EXPECT_EQ(Texels[Untouched].R.GetFloat(), 0.f);
		EXPECT_EQ(Texels[Untouched].A.GetFloat(), 1.f);
	}
	EXPECT_EQ(UKismetRenderingLibrary::ReadRenderTargetRawPixel(World, Target, 9, 0).B, 9.f);

	// No colour is passed, and the texels return to zero with alpha 1.
	UKismetRenderingLibrary::ClearRenderTarget2D(World, Target);
	Target->GameThread_GetRenderTargetResource()->ReadFloat16Pixels(Texels);
	EXPECT_EQ(Texels[2].R.GetFloat(), 0.f);
	EXPECT_EQ(Texels[2].A.GetFloat(), 1.f);

	const FStandInRendering::FCounters Counters = FStandInRendering::GetCounters();
	EXPECT_EQ(Counters.RenderTargetsCreated, 1);
	// Draws count sessions, so the three lines make one draw. The line outside the target is still
	// counted as a line.
	EXPECT_EQ(Counters.CanvasDraws, 1);
	EXPECT_EQ(Counters.Lines, 3);
	EXPECT_EQ(Counters.Clears, 1);
}

TEST_F(RenderTargetTest, CreationAndCanvasesRefuseWhatCannotBeDrawn)
{
	UObject* NoWorld = NewObject<UMaterial>();
	// A zero width, a negative height and a width one above the limit of 16384 are refused; the
	// limit itself is accepted below.
	for (const FIntPoint& Size : {FIntPoint(0, 1), FIntPoint(5, -1), FIntPoint(16385, 1)})
	{
		EXPECT_EQ(UKismetRenderingLibrary::CreateRenderTarget2D(World, Size.X, Size.Y), nullptr)
			<< Size.X << "x" << Size.Y;
	}
	// The context object must lead to a world, and this material belongs to none.
	EXPECT_EQ(UKismetRenderingLibrary::CreateRenderTarget2D(NoWorld, 4, 4), nullptr);
	EXPECT_NE(UKismetRenderingLibrary::CreateRenderTarget2D(World, 16384, 1), nullptr);

	// The target is made before the switch is thrown, so the failure can come from the canvas
	// alone.
	UTextureRenderTarget2D* Target = UKismetRenderingLibrary::CreateRenderTarget2D(World, 4, 1);
	FStandInRendering::SetFailCanvas(true);
	UCanvas* Canvas = nullptr;
	FVector2D Size;
	FDrawToRenderTargetContext Context;
	UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(World, Target, Canvas, Size, Context);
	EXPECT_EQ(Canvas, nullptr);
}

// One canvas per world, as many sessions as there are draws: drawing does not pile up objects.
TEST_F(RenderTargetTest, EverySessionOfAWorldDrawsThroughItsOneCanvas)
{
	UTextureRenderTarget2D* Target =
		UKismetRenderingLibrary::CreateRenderTarget2D(World, 4, 1, RTF_RGBA16f, FLinearColor(0.f, 0.f, 0.f, 1.f));
	UCanvas* Canvases[2] = {};
	// The loop variable is a reference to the pointer, so Begin writes each session's canvas
	// straight into the array.
	for (UCanvas*& Canvas : Canvases)
	{
		FVector2D Size;
		FDrawToRenderTargetContext Context;
		UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(World, Target, Canvas, Size, Context);
		UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(World, Context);
	}
	ASSERT_NE(Canvases[0], nullptr);
	// Both sessions return the same object, owned by the world, while the draw counter still rises
	// once for each.
	EXPECT_EQ(Canvases[1], Canvases[0]);
	EXPECT_EQ(Canvases[0]->GetOuter(), World);
	EXPECT_EQ(FStandInRendering::GetCounters().CanvasDraws, 2);

	// Once its session has ended the canvas no longer reaches the target.
	Canvases[0]->K2_DrawLine(FVector2D(1.0, 0.0), FVector2D(1.0, 1.0), 1.f, FLinearColor::White);
	TArray<FFloat16Color> Texels;
	ASSERT_TRUE(Target->GameThread_GetRenderTargetResource()->ReadFloat16Pixels(Texels));
	// A line at X = 1 would have turned texel 0 white, so a red of 0 shows that it went nowhere.
	EXPECT_EQ(Texels[0].R.GetFloat(), 0.f);
}

TEST_F(RenderTargetTest, DynamicMaterialsKeepTheirParametersAndFallBackToTheParent)
{
	UMaterial* Base = NewObject<UMaterial>();
	EXPECT_EQ(UKismetMaterialLibrary::CreateDynamicMaterialInstance(World, nullptr), nullptr);
	UMaterialInstanceDynamic* Parent = UKismetMaterialLibrary::CreateDynamicMaterialInstance(World, Base);
	ASSERT_NE(Parent, nullptr);
	EXPECT_EQ(Parent->GetOuter(), World);
	EXPECT_EQ(Parent->GetMaterial(), Base);
	Parent->SetScalarParameterValue(TEXT("Shine"), 0.5f);

	// The child's parent is itself a dynamic instance, so a parameter the child lacks is looked up
	// there.
	UMaterialInstanceDynamic* Child = UMaterialInstanceDynamic::Create(Parent, World);
	UTextureRenderTarget2D* Texture = UKismetRenderingLibrary::CreateRenderTarget2D(World, 2, 2);
	Child->SetScalarParameterValueByInfo(FMaterialParameterInfo(TEXT("DecalMax")), 8.f);
	Child->SetTextureParameterValueByInfo(FMaterialParameterInfo(TEXT("DecalInfo")), Texture);
	Child->SetVectorParameterValue(TEXT("Tint"), FLinearColor(1.f, 0.5f, 0.25f, 1.f));
	// Setting DecalMax again replaces 8 with 9 in the existing entry, so the child ends up with
	// one scalar value.
	Child->SetScalarParameterValueByInfo(FMaterialParameterInfo(TEXT("DecalMax")), 9.f);

	float Scalar = 0.f;
	EXPECT_TRUE(Child->GetScalarParameterValue(FMaterialParameterInfo(TEXT("DecalMax")), Scalar));
	EXPECT_EQ(Scalar, 9.f);
	// Shine was set on the parent and never on the child, so 0.5 is inherited.
	EXPECT_EQ(Child->K2_GetScalarParameterValue(TEXT("Shine")), 0.5f);
	// The final true asks for values the child overrides itself, which leaves out the inherited
	// Shine.
	EXPECT_FALSE(Child->GetScalarParameterValue(FMaterialParameterInfo(TEXT("Shine")), Scalar, true));
	// The association is part of a parameter's identity: the same name as a layer parameter is a
	// different one and is not found.
	EXPECT_FALSE(Child->GetScalarParameterValue(FMaterialParameterInfo(TEXT("DecalMax"), LayerParameter, 0), Scalar));
	EXPECT_EQ(Child->K2_GetTextureParameterValue(TEXT("DecalInfo")), Texture);
	EXPECT_EQ(Child->K2_GetVectorParameterValue(TEXT("Tint")).G, 0.5f);
	EXPECT_EQ(Child->ScalarParameterValues.Num(), 1);
	const TArray<FMaterialParameterInfo>& Log = FStandInRendering::GetSetParameterLog(*Child);
	// The log keeps one entry per call, not per parameter: the repeated DecalMax brings it to
	// four, in the order of the calls.
	ASSERT_EQ(Log.Num(), 4);
	EXPECT_EQ(Log[1].Name, FName(TEXT("DecalInfo")));
	EXPECT_NE(Child->GetRenderProxy(), Parent->GetRenderProxy());
}
