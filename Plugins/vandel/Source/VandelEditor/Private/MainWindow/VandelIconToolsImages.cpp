// The image operations of the tool box's channel mix: read any image file, and write a PNG whose colour comes from
// one image and whose alpha from another image's red channel.
#include "MainWindow/VandelIconTools.h"

#include "Images/VandelImageDecode.h"
#include "IImageWrapperModule.h"
#include "ImageCore.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "VandelFileReplace.h"

namespace
{
	IImageWrapperModule& GetImageWrapper()
	{
		return FModuleManager::LoadModuleChecked<IImageWrapperModule>(FName(TEXT("ImageWrapper")));
	}

	constexpr int64 BytesPerBgraPixel = 4;
}

bool FVandelIconTools::LoadImageFile(const FString& Path, const TCHAR* Label, FImage& OutImage, FString& OutMessage)
{
	TArray64<uint8> Bytes;
	if (!FFileHelper::LoadFileToArray(Bytes, *Path))
	{
		OutMessage = FString::Printf(TEXT("%s读取失败: %s"), Label, *Path);
		return false;
	}
	int64 Width = 0;
	int64 Height = 0;
	const FVandelImageDecode::EResult Result =
		FVandelImageDecode::Decode(Bytes.GetData(), Bytes.Num(), OutImage, Width, Height);
	if (Result == FVandelImageDecode::EResult::Decoded)
	{
		return true;
	}
	if (Result == FVandelImageDecode::EResult::TooLarge)
	{
		OutMessage = FString::Printf(TEXT("%s过大 (%lld × %lld): %s"), Label, Width, Height, *Path);
		return false;
	}
	OutMessage = FString::Printf(TEXT("%s不是可识别的图片: %s"), Label, *Path);
	return false;
}

bool FVandelIconTools::CombineRgbAlpha(const FString& BasePath, const FString& ChannelPath, const FString& OutPath,
	FString& OutMessage)
{
	FImage Base;
	FImage Channel;
	if (!LoadImageFile(BasePath, TEXT("底图"), Base, OutMessage)
		|| !LoadImageFile(ChannelPath, TEXT("通道图"), Channel, OutMessage))
	{
		return false;
	}

	// The channel image always follows the base image's size.
	const int32 Width = Base.SizeX;
	const int32 Height = Base.SizeY;
	const int64 NumBytes = BytesPerBgraPixel * Width * Height;
	FImage BaseBgra;
	Base.CopyTo(BaseBgra, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
	FImage ChannelBgra;
	Channel.ResizeTo(ChannelBgra, Width, Height, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
	if (BaseBgra.RawData.Num() < NumBytes || ChannelBgra.RawData.Num() < NumBytes)
	{
		OutMessage = TEXT("图片转换失败(像素数据不完整)");
		return false;
	}
	FImage Mixed;
	Mixed.Init(Width, Height, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
	if (Mixed.RawData.Num() < NumBytes)
	{
		OutMessage = TEXT("创建输出图片失败");
		return false;
	}
	// Blue, green and red of the base; the base's own alpha is dropped for the channel image's red.
	for (int64 Pixel = 0; Pixel < NumBytes; Pixel += BytesPerBgraPixel)
	{
		Mixed.RawData[Pixel + 0] = BaseBgra.RawData[Pixel + 0];
		Mixed.RawData[Pixel + 1] = BaseBgra.RawData[Pixel + 1];
		Mixed.RawData[Pixel + 2] = BaseBgra.RawData[Pixel + 2];
		Mixed.RawData[Pixel + 3] = ChannelBgra.RawData[Pixel + 2];
	}

	TArray64<uint8> Png;
	if (!GetImageWrapper().CompressImage(Png, EImageFormat::PNG, Mixed) || Png.IsEmpty())
	{
		OutMessage = TEXT("PNG 编码失败");
		return false;
	}
	// The image the user chose to overwrite stays until the new one is whole.
	if (!VandelFileReplace::ReplaceFile(OutPath,
			[&Png](const FString& TempFile) { return FFileHelper::SaveArrayToFile(Png, *TempFile); }))
	{
		OutMessage = FString::Printf(TEXT("保存失败: %s"), *OutPath);
		return false;
	}
	OutMessage =
		FString::Printf(TEXT("已生成: %s\n尺寸 %d × %d\nRGB 来自底图, A 来自通道图的 R"), *OutPath, Width, Height);
	return true;
}
