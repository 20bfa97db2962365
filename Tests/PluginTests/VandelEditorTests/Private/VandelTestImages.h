// Picture files for the tests of what reads pictures from outside.
#pragma once

#include "CoreMinimal.h"

namespace VandelTestImages
{
	/**
	 * A 24-bit BMP of a few bytes whose header declares Width x Height pixels: what a hostile server or file may send,
	 * a small body that would decode to gigabytes.
	 */
	inline TArray<uint8> BmpDeclaring(int32 Width, int32 Height)
	{
		TArray<uint8> Bytes;
		const auto Put = [&Bytes](uint32 Value, int32 Size)
		{
			for (int32 Byte = 0; Byte < Size; ++Byte)
			{
				Bytes.Add(uint8(Value >> (8 * Byte)));
			}
		};
		constexpr uint32 HeadersSize = 14 + 40;
		Bytes.Add('B');
		Bytes.Add('M');
		Put(HeadersSize + 12, 4);
		Put(0, 4);
		Put(HeadersSize, 4);
		Put(40, 4);
		Put(uint32(Width), 4);
		Put(uint32(Height), 4);
		Put(1, 2);
		Put(24, 2);
		for (int32 Field = 0; Field < 6; ++Field)
		{
			Put(0, 4);
		}
		Bytes.AddZeroed(12);
		return Bytes;
	}
}
