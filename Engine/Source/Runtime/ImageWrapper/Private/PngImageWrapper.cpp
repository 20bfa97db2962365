// PNG through libpng's simplified interface, which reports damaged data as an error instead of jumping out.
#include "ImageWrapperBase.h"

#include <png.h>

#include <cstdlib>

bool FPngImageWrapper::Decode(const uint8* Data, int64 Size, FDecodedPixels& Out)
{
	png_image Image = {};
	Image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_memory(&Image, Data, size_t(Size)))
	{
		return false;
	}
	// Checked before the pixel buffer is allocated. As png_image_finish_read is not reached on
	// this path, the read state has to be released by hand.
	if (!FitsDecodeLimits(Image.width, Image.height))
	{
		png_image_free(&Image);
		return KeepDeclaredSize(Image.width, Image.height, Out);
	}
	// Grey output is chosen when the file has neither colour nor alpha; grey with alpha becomes
	// BGRA, as the single-channel layout would lose the alpha.
	const bool bGray = (Image.format & (PNG_FORMAT_FLAG_COLOR | PNG_FORMAT_FLAG_ALPHA)) == 0;
	Image.format = bGray ? PNG_FORMAT_GRAY : PNG_FORMAT_BGRA;
	TArray64<uint8> Pixels;
	Pixels.SetNumUninitialized(int32(PNG_IMAGE_SIZE(Image)));
	if (!png_image_finish_read(&Image, nullptr, Pixels.GetData(), 0, nullptr))
	{
		png_image_free(&Image);
		return false;
	}
	Out.Width = int32(Image.width);
	Out.Height = int32(Image.height);
	Out.bGray = bGray;
	Out.Data = MoveTemp(Pixels);
	return true;
}

// PNG is lossless and Quality is not used here.
bool FPngImageWrapper::Encode(const FDecodedPixels& In, int32 Quality, TArray64<uint8>& Out)
{
	png_image Image = {};
	Image.version = PNG_IMAGE_VERSION;
	Image.width = png_uint_32(In.Width);
	Image.height = png_uint_32(In.Height);
	Image.format = In.bGray ? PNG_FORMAT_GRAY : PNG_FORMAT_BGRA;
	png_alloc_size_t NeededSize = 0;
	// This first pass measures the encoded size without storing the file, so the second can write
	// into a buffer of that size.
	if (!png_image_write_get_memory_size(Image, NeededSize, 0, In.Data.GetData(), 0, nullptr))
	{
		return false;
	}
	TArray64<uint8> Bytes;
	Bytes.SetNumUninitialized(int32(NeededSize));
	// WrittenSize goes in as the buffer's capacity and comes back as the number of bytes written,
	// to which the array is then trimmed.
	png_alloc_size_t WrittenSize = NeededSize;
	if (!png_image_write_to_memory(&Image, Bytes.GetData(), &WrittenSize, 0, In.Data.GetData(), 0, nullptr))
	{
		return false;
	}
	Bytes.SetNum(int32(WrittenSize));
	Out = MoveTemp(Bytes);
	return true;
}
