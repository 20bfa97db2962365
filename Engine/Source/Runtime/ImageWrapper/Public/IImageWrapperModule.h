#pragma once

#include "CoreMinimal.h"
#include "IImageWrapper.h"
#include "ImageCore.h"
#include "Modules/ModuleInterface.h"

/** Finds the format of image files and makes the wrappers that read and write them. */
class IImageWrapperModule : public IModuleInterface
{
public:
	/** Decodes a file of any known format into OutImage. */
	virtual bool DecompressImage(const void* InCompressedData, int64 InCompressedSize, FImage& OutImage) = 0;
	/** Encodes InImage as a file of ToFormat; Quality 0 is the format's default. */
	virtual bool CompressImage(TArray64<uint8>& OutData, EImageFormat ToFormat, const FImageView& InImage,
		int32 Quality = 0) = 0;
	/** The format the bytes start like; Invalid when none. */
	virtual EImageFormat DetectImageFormat(const void* InCompressedData, int64 InCompressedSize) = 0;
	/** A wrapper for one format; null for a format this build cannot handle. */
	virtual TSharedPtr<IImageWrapper> CreateImageWrapper(const EImageFormat InFormat,
		const TCHAR* InOptionalDebugImageName = nullptr) = 0;

	virtual ~IImageWrapperModule() {}
};
