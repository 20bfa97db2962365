// The screenshot window's capture of the active viewport, and the preview that captures and server pictures share.
#include "Shots/SVandelShotWindow.h"

#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/Texture2D.h"
#include "HAL/FileManager.h"
#include "ImageCore.h"
#include "ImageUtils.h"
#include "LevelEditor.h"
#include "VandelFileReplace.h"
#include "Misc/DateTime.h"
#include "Misc/FileHelper.h"
#include "Modules/ModuleManager.h"
#include "SLevelViewport.h"
#include "Shots/VandelShotStyle.h"
#include "Styling/SlateBrush.h"
#include "UnrealClient.h"

namespace
{
	constexpr float PreviewMaxWidth = 580.0f;
	constexpr float PreviewMaxHeight = 520.0f;

	/** The viewport of a running play session, else the level editor's first active viewport; null when neither. */
	FViewport* FindCaptureViewport()
	{
		if (GEditor && GEditor->PlayWorld && GEngine && GEngine->GameViewport && GEngine->GameViewport->Viewport)
		{
			return GEngine->GameViewport->Viewport;
		}
		if (!FModuleManager::Get().IsModuleLoaded(TEXT("LevelEditor")))
		{
			return nullptr;
		}
		const TSharedPtr<SLevelViewport> LevelViewport =
			FModuleManager::GetModuleChecked<FLevelEditorModule>(TEXT("LevelEditor")).GetFirstActiveLevelViewport();
		return LevelViewport.IsValid() ? LevelViewport->GetActiveViewport() : nullptr;
	}

	/** The centred 9:16 strip of a frame (the whole frame when it is narrower), into Out; returns its width. */
	int32 CropToPortrait(const TArray<FColor>& Source, int32 Width, int32 Height, TArray<FColor>& Out)
	{
		const int32 StripWidth = FMath::Min(FMath::Max(1, FMath::RoundToInt(float(Height) * 0.5625f)), Width);
		const int32 Left = (Width - StripWidth) / 2;
		Out.Reset(StripWidth * Height);
		for (int32 Row = 0; Row < Height; ++Row)
		{
			Out.Append(Source.GetData() + Row * Width + Left, StripWidth);
		}
		return StripWidth;
	}

	/** The size a picture is shown at: scaled down to fit the preview's bounds, never enlarged. */
	FIntPoint FitPreviewSize(int32 Width, int32 Height)
	{
		const float Scale = FMath::Min(PreviewMaxHeight / float(Height), PreviewMaxWidth / float(Width));
		if (Scale >= 1.0f)
		{
			return FIntPoint(Width, Height);
		}
		return FIntPoint(FMath::Max(1, FMath::RoundToInt(float(Width) * Scale)),
			FMath::Max(1, FMath::RoundToInt(float(Height) * Scale)));
	}
}

bool SVandelShotWindow::ShowPreview(const FImage& Image)
{
	const FIntPoint Size = FitPreviewSize(Image.SizeX, Image.SizeY);
	FImage Resized;
	const bool bResize = Size != FIntPoint(Image.SizeX, Image.SizeY);
	if (bResize)
	{
		Image.ResizeTo(Resized, Size.X, Size.Y, Image.Format, Image.GammaSpace);
	}
	UTexture2D* const Texture = FImageUtils::CreateTexture2DFromImage(bResize ? Resized : Image);
	if (Texture == nullptr)
	{
		return false;
	}
	PreviewTexture.Reset(Texture);
	PreviewBrush->SetResourceObject(Texture);
	PreviewBrush->ImageSize = FVector2D(Size.X, Size.Y);
	bHasPreview = true;
	return true;
}

bool SVandelShotWindow::CaptureScreenshot()
{
	if (!CheckChunkId())
	{
		return false;
	}
	FViewport* const Viewport = FindCaptureViewport();
	if (Viewport == nullptr)
	{
		SetStatus(TEXT("未找到可截屏的视口。\n请先打开关卡视口，或用\"预览角色\"运行 PIE 后重试。"),
			VandelShotStyle::Error);
		return false;
	}
	const FIntPoint Size = Viewport->GetSizeXY();
	if (Size.X <= 0 || Size.Y <= 0)
	{
		SetStatus(TEXT("视口尺寸无效，无法截屏"), VandelShotStyle::Error);
		return false;
	}
	TArray<FColor> Pixels;
	// A read that comes back short (the viewport resized meanwhile) fails too: the crop and the encoder read W x H.
	if (!Viewport->ReadPixels(Pixels, FReadSurfaceDataFlags(), FIntRect(0, 0, 0, 0)) || Pixels.Num() != Size.X * Size.Y)
	{
		SetStatus(TEXT("读取视口像素失败"), VandelShotStyle::Error);
		return false;
	}
	int32 Width = Size.X;
	if (bPortrait)
	{
		TArray<FColor> Strip;
		Width = CropToPortrait(Pixels, Size.X, Size.Y, Strip);
		Pixels = MoveTemp(Strip);
	}
	for (FColor& Pixel : Pixels)
	{
		Pixel.A = 255;
	}
	TArray64<uint8> Png;
	if (!FImageUtils::CompressImage(Png, TEXT("png"), FImageView(Pixels.GetData(), Width, Size.Y, EGammaSpace::sRGB)))
	{
		SetStatus(TEXT("原图 PNG 编码失败"), VandelShotStyle::Error);
		return false;
	}
	PngBytes = MoveTemp(Png);
	ShotWidth = Width;
	ShotHeight = Size.Y;
	ShotBytes = PngBytes.Num();

	// The preview is decoded from the PNG, so it shows what an upload sends.
	FImage Decoded;
	if (FImageUtils::DecompressImage(PngBytes.GetData(), PngBytes.Num(), Decoded) && Decoded.SizeX > 0
		&& Decoded.SizeY > 0)
	{
		ShowPreview(Decoded);
	}

	const FString Folder = VandelShotStyle::ShotsDir(ChunkId);
	const FString Path = FPaths::Combine(Folder,
		FString::Printf(TEXT("%s_%s.png"), *ChunkId, *FDateTime::Now().ToString(TEXT("%Y%m%d_%H%M%S"))));
	const TArray<uint8> FileBytes(PngBytes.GetData(), PngBytes.Num());
	const bool bSaved = IFileManager::Get().MakeDirectory(*Folder, true)
		&& VandelFileReplace::ReplaceFile(Path,
			[&FileBytes](const FString& TempFile) { return FFileHelper::SaveArrayToFile(FileBytes, *TempFile); });
	if (!bSaved)
	{
		// The capture stays in memory, so it can still be uploaded.
		SetStatus(FString::Printf(TEXT("截屏成功, 但本地保存失败: %s"), *Path), VandelShotStyle::Error);
		return false;
	}
	LastShotPath = Path;
	SetStatus(FString::
				  Printf(TEXT("截屏成功%s: 原图 %d×%d (PNG 无损, %.0f KB)。\n已保存本地截图，命名后点\"上传服务器\"。"),
					  bPortrait ? TEXT("(竖屏)") : TEXT(""), ShotWidth, ShotHeight, double(ShotBytes) / 1024.0),
		VandelShotStyle::Success);
	return true;
}
