// JPEG through libjpeg. The library reports errors through a callback that must not return; it jumps back to the
// entry point here, whose frames hold no C++ objects, and every buffer it may leave behind is released there.
#include "ImageWrapperBase.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace
{
	// Manager must stay the first member: the library hands back a pointer to it, and OnJpegError
	// casts that pointer to the whole struct to reach Jump.
	struct FJpegError
	{
		jpeg_error_mgr Manager;
		std::jmp_buf Jump;
	};

	// Jumping with 1 makes the setjmp in DecodeJpeg or EncodeJpeg return a second time, now
	// non-zero, which sends control into its cleanup branch.
	[[noreturn]] void OnJpegError(j_common_ptr Info)
	{
		std::longjmp(reinterpret_cast<FJpegError*>(Info->err)->Jump, 1);
	}

	// Left empty to drop the library's messages, which its default handler would print to stderr.
	void OnJpegMessage(j_common_ptr Info)
	{
	}

	constexpr int32 DefaultQuality = 85;

	/**
	 * Decodes into Pixels (malloc'd, Width * Height * Channels bytes); false on damaged data. Of an oversized picture
	 * only the size is read, and Pixels stays null.
	 */
	bool DecodeJpeg(const uint8* Data, int64 Size, uint8*& OutPixels, int32& OutWidth, int32& OutHeight, bool& bOutGray)
	{
		jpeg_decompress_struct Info;
		FJpegError Error;
		Info.err = jpeg_std_error(&Error.Manager);
		Error.Manager.error_exit = OnJpegError;
		Error.Manager.output_message = OnJpegMessage;
		// Pixels changes between setjmp and a possible longjmp. Without volatile its value after
		// the jump would be indeterminate, and the free below could get a stale pointer.
		uint8* volatile Pixels = nullptr;
		if (setjmp(Error.Jump))
		{
			jpeg_destroy_decompress(&Info);
			std::free(Pixels);
			return false;
		}
		jpeg_create_decompress(&Info);
		jpeg_mem_src(&Info, Data, static_cast<unsigned long>(Size));
		if (jpeg_read_header(&Info, TRUE) != JPEG_HEADER_OK)
		{
			jpeg_destroy_decompress(&Info);
			return false;
		}
		// The size is checked before decompression starts and before the pixel buffer is
		// allocated, so a huge declared size costs neither.
		if (!FImageWrapperBase::FitsDecodeLimits(Info.image_width, Info.image_height))
		{
			OutWidth = int32(Info.image_width);
			OutHeight = int32(Info.image_height);
			jpeg_destroy_decompress(&Info);
			return true;
		}
		const bool bGray = Info.jpeg_color_space == JCS_GRAYSCALE;
		Info.out_color_space = bGray ? JCS_GRAYSCALE : JCS_EXT_BGRA;
		jpeg_start_decompress(&Info);
		const size_t RowBytes = size_t(Info.output_width) * Info.output_components;
		// This is malloc because a longjmp would skip the destructor of a C++ container. A 3 x 2
		// colour picture has rows of 12 bytes and takes 24.
		Pixels = static_cast<uint8*>(std::malloc(RowBytes * Info.output_height));
		if (Pixels == nullptr)
		{
			jpeg_destroy_decompress(&Info);
			return false;
		}
		while (Info.output_scanline < Info.output_height)
		{
			JSAMPROW Row = Pixels + RowBytes * Info.output_scanline;
			jpeg_read_scanlines(&Info, &Row, 1);
		}
		jpeg_finish_decompress(&Info);
		// Ownership passes to the caller after jpeg_finish_decompress, which can still jump to the
		// error branch and free the buffer there.
		OutPixels = Pixels;
		OutWidth = int32(Info.output_width);
		OutHeight = int32(Info.output_height);
		bOutGray = bGray;
		jpeg_destroy_decompress(&Info);
		return true;
	}

	/** Encodes into OutBytes, which the library allocates with malloc (and which stays the caller's to free). */
	bool EncodeJpeg(const FDecodedPixels& In, int32 Quality, unsigned char*& OutBytes, unsigned long& OutSize)
	{
		jpeg_compress_struct Info;
		FJpegError Error;
		Info.err = jpeg_std_error(&Error.Manager);
		Error.Manager.error_exit = OnJpegError;
		Error.Manager.output_message = OnJpegMessage;
		// The error branch releases the library's state but leaves OutBytes alone, since the
		// caller frees it on success and failure alike.
		if (setjmp(Error.Jump))
		{
			jpeg_destroy_compress(&Info);
			return false;
		}
		jpeg_create_compress(&Info);
		jpeg_mem_dest(&Info, &OutBytes, &OutSize);
		Info.image_width = JDIMENSION(In.Width);
		Info.image_height = JDIMENSION(In.Height);
		Info.input_components = In.Channels();
		Info.in_color_space = In.bGray ? JCS_GRAYSCALE : JCS_EXT_BGRA;
		jpeg_set_defaults(&Info);
		// The defaults depend on in_color_space and would overwrite an earlier quality, hence this
		// order. Quality 0 or below gives 85, 95 stays 95, and 250 is cut to 100.
		jpeg_set_quality(&Info, Quality > 0 ? FMath::Min(Quality, 100) : DefaultQuality, TRUE);
		jpeg_start_compress(&Info, TRUE);
		const size_t RowBytes = size_t(In.Width) * In.Channels();
		while (Info.next_scanline < Info.image_height)
		{
			// The cast is needed because the library takes non-const rows; it just reads them when
			// compressing. next_scanline moves on with each row written, which ends the loop.
			JSAMPROW Row = const_cast<uint8*>(In.Data.GetData()) + RowBytes * Info.next_scanline;
			jpeg_write_scanlines(&Info, &Row, 1);
		}
		jpeg_finish_compress(&Info);
		jpeg_destroy_compress(&Info);
		return true;
	}
}

bool FJpegImageWrapper::Decode(const uint8* Data, int64 Size, FDecodedPixels& Out)
{
	uint8* Pixels = nullptr;
	int32 Width = 0;
	int32 Height = 0;
	bool bGray = false;
	if (!DecodeJpeg(Data, Size, Pixels, Width, Height, bGray))
	{
		return false;
	}
	// Success without pixels is how DecodeJpeg reports an oversized picture, so the declared size
	// is kept in place of an image.
	if (Pixels == nullptr)
	{
		return KeepDeclaredSize(Width, Height, Out);
	}
	Out.Width = Width;
	Out.Height = Height;
	Out.bGray = bGray;
	// The array takes its own copy, so the malloc'd buffer can be freed right after.
	Out.Data = TArray64<uint8>(Pixels, Width * Height * Out.Channels());
	std::free(Pixels);
	return true;
}

bool FJpegImageWrapper::Encode(const FDecodedPixels& In, int32 Quality, TArray64<uint8>& Out)
{
	unsigned char* Bytes = nullptr;
	unsigned long Size = 0;
	const bool bEncoded = EncodeJpeg(In, Quality, Bytes, Size);
	if (bEncoded)
	{
		Out = TArray64<uint8>(Bytes, int32(Size));
	}
	std::free(Bytes);
	return bEncoded;
}
