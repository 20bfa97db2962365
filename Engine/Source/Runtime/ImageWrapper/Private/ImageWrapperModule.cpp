/*
 * Turns compressed image bytes into pixels and back by choosing a wrapper for the format and
 * leaving the coding to it. Decoding runs from signature detection through wrapper creation to
 * SetCompressed and GetImage; encoding runs from a layout check to SetRaw and GetCompressed. An
 * unsupported format becomes a null wrapper, which both paths turn into false. The module class
 * adds no fields, so the calls share no state through it.
 */
#include "IImageWrapperModule.h"
#include "ImageWrapperBase.h"
#include "Modules/ModuleManager.h"

#include <cstring>

namespace
{
	bool StartsWith(const uint8* Data, int64 Size, const uint8* Signature, int64 SignatureSize)
	{
		// The size test must come first, because memcmp would otherwise read past the end of a
		// file shorter than the signature.
		return Size >= SignatureSize && std::memcmp(Data, Signature, size_t(SignatureSize)) == 0;
	}

	/** What a wrapper takes as raw pixels for an image of this layout; Invalid when none fits. */
	ERGBFormat RawFormatOf(const FImageView& Image)
	{
		if (Image.NumSlices != 1 || Image.RawData == nullptr)
		{
			return ERGBFormat::Invalid;
		}
		switch (Image.Format)
		{
		case ERawImageFormat::G8:
			return ERGBFormat::Gray;
		case ERawImageFormat::BGRA8:
			return ERGBFormat::BGRA;
		default:
			return ERGBFormat::Invalid;
		}
	}
}

class FImageWrapperModule : public IImageWrapperModule
{
public:
	virtual bool DecompressImage(const void* InCompressedData, int64 InCompressedSize, FImage& OutImage) override
	{
		const TSharedPtr<IImageWrapper> Wrapper =
			CreateImageWrapper(DetectImageFormat(InCompressedData, InCompressedSize));
		return Wrapper.IsValid() && Wrapper->SetCompressed(InCompressedData, InCompressedSize)
			&& Wrapper->GetImage(OutImage);
	}

	virtual bool CompressImage(TArray64<uint8>& OutData, EImageFormat ToFormat, const FImageView& InImage,
		int32 Quality = 0) override
	{
		const ERGBFormat RawFormat = RawFormatOf(InImage);
		const TSharedPtr<IImageWrapper> Wrapper = CreateImageWrapper(ToFormat);
		if (!Wrapper.IsValid() || RawFormat == ERGBFormat::Invalid
			|| !Wrapper->SetRaw(InImage.RawData, InImage.GetImageSizeBytes(), InImage.SizeX, InImage.SizeY, RawFormat,
				8))
		{
			return false;
		}
		// The result goes into a local first, so OutData keeps its old contents when encoding
		// yields nothing.
		TArray64<uint8> Compressed = Wrapper->GetCompressed(Quality);
		if (Compressed.Num() == 0)
		{
			return false;
		}
		OutData = MoveTemp(Compressed);
		return true;
	}

	virtual EImageFormat DetectImageFormat(const void* InCompressedData, int64 InCompressedSize) override
	{
		static const uint8 Png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
		static const uint8 Jpeg[] = {0xFF, 0xD8, 0xFF};
		static const uint8 Bmp[] = {'B', 'M'};
		const uint8* Data = static_cast<const uint8*>(InCompressedData);
		if (Data == nullptr || InCompressedSize <= 0)
		{
			return EImageFormat::Invalid;
		}
		if (StartsWith(Data, InCompressedSize, Png, sizeof(Png)))
		{
			return EImageFormat::PNG;
		}
		if (StartsWith(Data, InCompressedSize, Jpeg, sizeof(Jpeg)))
		{
			return EImageFormat::JPEG;
		}
		if (StartsWith(Data, InCompressedSize, Bmp, sizeof(Bmp)))
		{
			return EImageFormat::BMP;
		}
		// TGA is tried last because its header has no signature, just plausible field values; the
		// exact signatures must have their turn first.
		return LooksLikeTga(Data, InCompressedSize) ? EImageFormat::TGA : EImageFormat::Invalid;
	}

	virtual TSharedPtr<IImageWrapper> CreateImageWrapper(const EImageFormat InFormat,
		const TCHAR* InOptionalDebugImageName = nullptr) override
	{
		switch (InFormat)
		{
		case EImageFormat::PNG:
			return MakeShared<FPngImageWrapper>();
		case EImageFormat::JPEG:
		// Both JPEG formats share one wrapper, since its encoder picks grey or colour from the
		// pixels it is given.
		case EImageFormat::GrayscaleJPEG:
			return MakeShared<FJpegImageWrapper>();
		case EImageFormat::BMP:
			return MakeShared<FBmpImageWrapper>();
		case EImageFormat::TGA:
			return MakeShared<FTgaImageWrapper>();
		default:
			return nullptr;
		}
	}
};

IMPLEMENT_MODULE(FImageWrapperModule, ImageWrapper)
