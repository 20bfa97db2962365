/*
 * Helpers that drive the tool box window by its title and write small test images to disk.
 * WriteImage sends BMP and TGA to byte writers in this file and hands PNG and JPEG to the engine's
 * ImageWrapper module. Each path asks PixelAt for pixels with Y counted from the top, so one pixel
 * function gives the same picture in each format, apart from what JPEG loses.
 */
#include "VandelToolBoxTestFixture.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Framework/Application/SlateApplication.h"
#include "IImageWrapperModule.h"
#include "ImageCore.h"
#include "Misc/FileHelper.h"
#include "Modules/ModuleManager.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/SWindow.h"

const FString ToolBoxTitle(TEXT("工具箱"));
const TCHAR* const MixButton = TEXT("通道混合 (RGB + A)");

bool ClickToolBoxButton(const FVandelMainWindowUnderTest& Window)
{
	const TSharedPtr<SButton> Button =
		FSlateTestDriver::FindWithToolTip<SButton>(Window.GetWindow(), TEXT("工具箱：通道混合等贴图小工具"));
	return Button.IsValid() && FSlateTestDriver::Click(Button.ToSharedRef());
}

void CloseIfOpen(const FString& Title)
{
	// A title that no open window has is no error, so a destructor can call this after a test has
	// closed the window itself.
	if (const TSharedPtr<SWindow> Window = FSlateTestDriver::FindWindow(Title))
	{
		FSlateApplication::Get().DestroyWindowImmediately(Window.ToSharedRef());
	}
}

namespace
{
	void AppendLittleEndian(TArray<uint8>& Bytes, uint32 Value, int32 NumBytes)
	{
		for (int32 Byte = 0; Byte < NumBytes; ++Byte)
		{
			Bytes.Add(uint8(Value >> (8 * Byte)));
		}
	}

	/** A 24-bit BMP, rows bottom-up and padded to four bytes, as paint programs write it. */
	TArray<uint8> MakeBmp(int32 Width, int32 Height, const FPixelAt& PixelAt)
	{
		// Rounds the row up to a multiple of four: width 3 gives 9 bytes of colour and 12 stored,
		// width 4 gives exactly 12.
		const int32 RowBytes = (Width * 3 + 3) & ~3;
		TArray<uint8> Bytes = {'B', 'M'};
		// The pixels start after a 14-byte file header and a 40-byte info header, hence 54. A 2x2
		// image has 8-byte rows and a file size of 70.
		AppendLittleEndian(Bytes, 54 + RowBytes * Height, 4);
		AppendLittleEndian(Bytes, 0, 4);
		AppendLittleEndian(Bytes, 54, 4);
		AppendLittleEndian(Bytes, 40, 4);
		AppendLittleEndian(Bytes, Width, 4);
		// A positive height declares the bottom row first, which the descending Y loop below has
		// to match.
		AppendLittleEndian(Bytes, Height, 4);
		AppendLittleEndian(Bytes, 1, 2);
		AppendLittleEndian(Bytes, 24, 2);
		for (int32 Field = 0; Field < 6; ++Field)
		{
			AppendLittleEndian(Bytes, 0, 4);
		}
		for (int32 Y = Height - 1; Y >= 0; --Y)
		{
			const int32 RowStart = Bytes.Num();
			for (int32 X = 0; X < Width; ++X)
			{
				const FColor Pixel = PixelAt(X, Y);
				Bytes.Append({Pixel.B, Pixel.G, Pixel.R});
			}
			Bytes.AddZeroed(RowBytes - (Bytes.Num() - RowStart));
		}
		return Bytes;
	}

	/** An uncompressed 32-bit TGA with its first row at the bottom, the format's default. */
	TArray<uint8> MakeTga(int32 Width, int32 Height, const FPixelAt& PixelAt)
	{
		TArray<uint8> Bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
		AppendLittleEndian(Bytes, Width, 2);
		AppendLittleEndian(Bytes, Height, 2);
		// 32 bits per pixel, then a descriptor with eight alpha bits and the top-origin bit clear,
		// so the rows go bottom-up here too.
		Bytes.Append({32, 8});
		for (int32 Y = Height - 1; Y >= 0; --Y)
		{
			for (int32 X = 0; X < Width; ++X)
			{
				const FColor Pixel = PixelAt(X, Y);
				Bytes.Append({Pixel.B, Pixel.G, Pixel.R, Pixel.A});
			}
		}
		return Bytes;
	}
}

IImageWrapperModule& GetImageWrapper()
{
	return FModuleManager::LoadModuleChecked<IImageWrapperModule>(FName(TEXT("ImageWrapper")));
}

bool WriteImage(const FString& Path, EImageFile Kind, int32 Width, int32 Height, const FPixelAt& PixelAt)
{
	if (Kind == EImageFile::Bmp || Kind == EImageFile::Tga)
	{
		const TArray<uint8> Bytes =
			Kind == EImageFile::Bmp ? MakeBmp(Width, Height, PixelAt) : MakeTga(Width, Height, PixelAt);
		return FFileHelper::SaveArrayToFile(Bytes, *Path);
	}
	FImage Image(Width, Height, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
	TArray64<uint8>& Raw = Image.RawData;
	for (int32 Y = 0; Y < Height; ++Y)
	{
		for (int32 X = 0; X < Width; ++X)
		{
			const FColor Pixel = PixelAt(X, Y);
			// Widened to 64 bits before multiplying, so a large image does not overflow. At width
			// 4, pixel (1, 2) starts at byte 36.
			const int64 At = 4 * (int64(Y) * Width + X);
			Raw[At] = Pixel.B;
			Raw[At + 1] = Pixel.G;
			Raw[At + 2] = Pixel.R;
			Raw[At + 3] = Pixel.A;
		}
	}
	TArray64<uint8> Encoded;
	// JPEG has no alpha, so the A values are lost there. When encoding fails, no file is written.
	return GetImageWrapper().CompressImage(Encoded, Kind == EImageFile::Png ? EImageFormat::PNG : EImageFormat::JPEG,
			   Image)
		&& FFileHelper::SaveArrayToFile(Encoded, *Path);
}

#endif
