// Image files to images and back, by way of the image wrapper module.
#pragma once

#include "CoreMinimal.h"
#include "ImageCore.h"

class UTexture2D;

class ENGINE_API FImageUtils
{
public:
	/** Decodes a file of any format the image wrappers know; false on unknown or damaged data. */
	static bool DecompressImage(const void* InCompressedData, int64 InCompressedSize, FImage& OutImage);
	/** Encodes InImage in the format that the file extension names ("png", ".jpg", ...); Quality 0 is the default. */
	static bool CompressImage(TArray64<uint8>& OutData, const TCHAR* ToFormatExtension, const FImageView& InImage,
		int32 Quality = 0);
	/** A transient texture of the image; null when it cannot be made. */
	static UTexture2D* CreateTexture2DFromImage(const FImageView& Image);
};
