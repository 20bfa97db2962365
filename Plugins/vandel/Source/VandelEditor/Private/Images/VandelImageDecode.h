// Decoding of pictures that come from outside (the content server, files the user picks).
#pragma once

#include "CoreMinimal.h"
#include "ImageCore.h"

struct FVandelImageDecode
{
	// The largest picture decoded, as the image wrapper's own decoders allow: a side of 16384 and 64 Mi pixels.
	static constexpr int64 MaxSide = 16384;
	static constexpr int64 MaxPixels = 64ll * 1024 * 1024;

	enum class EResult : uint8
	{
		Decoded,
		NotAnImage,
		TooLarge,
	};

	/**
	 * Decodes Bytes to 8-bit BGRA. The size the picture's header declares is read before anything is decoded, and a
	 * picture over the limits is refused: its bytes may come from anywhere, and a small file can declare billions of
	 * pixels. OutWidth and OutHeight are the declared size when the bytes are a picture at all.
	 */
	static EResult Decode(const void* Bytes, int64 NumBytes, FImage& OutImage, int64& OutWidth, int64& OutHeight);
};
