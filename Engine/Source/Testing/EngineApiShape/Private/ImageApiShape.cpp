// ImageCore, ImageWrapper, the engine's image utilities, textures, brushes and viewports, in the engine's form.
#include "EngineApiShape.h"

#include "CoreMinimal.h"
#include "Engine/Engine.h"
#include "Engine/GameViewportClient.h"
#include "Engine/Texture2D.h"
#include "IImageWrapper.h"
#include "IImageWrapperModule.h"
#include "ImageCore.h"
#include "ImageUtils.h"
#include "Styling/SlateBrush.h"
#include "UnrealClient.h"

namespace
{
	// This overload reads from memory, with the length in bytes as an int64, and decides the
	// format from the data.
	UE_API_SHAPE(bool (*)(const void*, int64, FImage&), &FImageUtils::DecompressImage);
	// The format is chosen by a file extension string, and the last number is the quality.
	UE_API_SHAPE(bool (*)(TArray64<uint8>&, const TCHAR*, const FImageView&, int32), &FImageUtils::CompressImage);
	// The cast selects the overload with two sizes; the engine's other one has a slice count
	// before the format.
	UE_API_SHAPE(void (FImage::*)(int32, int32, ERawImageFormat::Type, EGammaSpace), &FImage::Init);
	UE_API_SHAPE(void (FImage::*)(FImage&, ERawImageFormat::Type, EGammaSpace) const, &FImage::CopyTo);
	UE_API_SHAPE(void (FImage::*)(FImage&, int32, int32, ERawImageFormat::Type, EGammaSpace) const, &FImage::ResizeTo);
	// A view only borrows the pixels, so the colour array has to outlive it.
	static_assert(std::is_constructible_v<FImageView, const FColor*, int32, int32>);
	// is_convertible asks for an implicit conversion, which is what lets an FImage be passed
	// directly where a view is expected.
	static_assert(std::is_convertible_v<const FImage&, FImageView>);
	// The two format enums are signed because their invalid value is -1.
	static_assert(std::is_same_v<std::underlying_type_t<EImageFormat>, int8>
		&& std::is_same_v<std::underlying_type_t<ERGBFormat>, int8>
		&& std::is_same_v<std::underlying_type_t<EGammaSpace>, uint8>);

	UE_API_SHAPE(bool (IImageWrapperModule::*)(const void*, int64, FImage&), &IImageWrapperModule::DecompressImage);
	UE_API_SHAPE(bool (IImageWrapperModule::*)(TArray64<uint8>&, EImageFormat, const FImageView&, int32),
		&IImageWrapperModule::CompressImage);
	UE_API_SHAPE(EImageFormat (IImageWrapperModule::*)(const void*, int64), &IImageWrapperModule::DetectImageFormat);
	// A const on a by-value parameter is not part of a function's type, so it makes no difference
	// to this match.
	UE_API_SHAPE(TSharedPtr<IImageWrapper> (IImageWrapperModule::*)(const EImageFormat, const TCHAR*),
		&IImageWrapperModule::CreateImageWrapper);
	UE_API_SHAPE(bool (IImageWrapper::*)(const void*, int64), &IImageWrapper::SetCompressed);
	// After the data and its size come width, height, format, bit depth and bytes per row.
	UE_API_SHAPE(bool (IImageWrapper::*)(const void*, int64, const int32, const int32, const ERGBFormat, const int32,
					 const int32),
		&IImageWrapper::SetRaw);
	UE_API_SHAPE(TArray64<uint8> (IImageWrapper::*)(int32), &IImageWrapper::GetCompressed);
	UE_API_SHAPE(bool (IImageWrapper::*)(const ERGBFormat, int32, TArray64<uint8>&), &IImageWrapper::GetRaw);
	// Width and height are 64-bit, so callers that need an int32 have to narrow them.
	UE_API_SHAPE(int64 (IImageWrapper::*)() const, &IImageWrapper::GetWidth);
	UE_API_SHAPE(int64 (IImageWrapper::*)() const, &IImageWrapper::GetHeight);

	// The new texture is returned as a raw pointer, and the garbage collector takes it unless the
	// caller stores it in a reference it can see.
	UE_API_SHAPE(UTexture2D* (*)(const FImageView&), &FImageUtils::CreateTexture2DFromImage);
	UE_API_SHAPE(UTexture2D* (*)(const FImage*, const FName), &UTexture2D::CreateTransientFromImage);
	UE_API_SHAPE(void (FSlateBrush::*)(UObject*), &FSlateBrush::SetResourceObject);
	// The left side is an lvalue reference because a brush's size is assigned in place, here from
	// a vector of doubles.
	static_assert(std::is_same_v<decltype(FSlateBrush::ImageSize), FDeprecateSlateVector2D>
		&& std::is_assignable_v<FDeprecateSlateVector2D&, FVector2D>);

	UE_API_SHAPE_VIRTUAL(FRenderTarget,
		bool ReadPixels(TArray<FColor>& OutImageData, FReadSurfaceDataFlags InFlags, FIntRect InSrcRect));
	UE_API_SHAPE_VIRTUAL(FRenderTarget, FIntPoint GetSizeXY() const);
	// This is what allows ReadPixels and GetSizeXY to be called on a viewport.
	static_assert(std::is_base_of_v<FRenderTarget, FViewport>);
	static_assert(std::is_same_v<decltype(UGameViewportClient::Viewport), FViewport*>
		&& std::is_same_v<decltype(UEngine::GameViewport), TObjectPtr<UGameViewportClient>>);
}
