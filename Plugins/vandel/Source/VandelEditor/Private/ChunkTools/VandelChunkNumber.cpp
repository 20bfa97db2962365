#include "ChunkTools/VandelChunkNumber.h"

int32 FVandelChunkNumber::Parse(const FString& ChunkId)
{
	int64 Number = 0;
	for (const TCHAR Char : ChunkId)
	{
		if (Char < TEXT('0') || Char > TEXT('9'))
		{
			break;
		}
		// An id of many digits must not wrap into another chunk's number.
		Number = FMath::Min<int64>(Number * 10 + (Char - TEXT('0')), MAX_int32);
	}
	return static_cast<int32>(Number);
}
