// The hashing of a chunk's files for the status check and the syncs: on every core, as a chunk holds gigabytes.
#include "Async/ParallelFor.h"
#include "VandelBackgroundWork.h"
#include "VandelUploader.h"

TOptional<TArray<FString>> Vandel::HashFilesMd5(const TArray<FString>& Paths, uint32 CancelCount)
{
	const FCheckGenerations& Generations = GetCheckGenerations();
	TArray<FString> Hashes;
	Hashes.SetNum(Paths.Num());
	// Each file is one index: the files of a chunk differ in size by orders of magnitude.
	ParallelFor(Paths.Num(), [&Paths, &Hashes, &Generations, CancelCount](int32 Index)
	{
		if (Generations.GetCancelCount() == CancelCount)
		{
			Hashes[Index] = FVandelUploader::HashFileMd5(Paths[Index]);
		}
	}, EParallelForFlags::Unbalanced);
	if (Generations.GetCancelCount() != CancelCount)
	{
		return {};
	}
	return Hashes;
}
