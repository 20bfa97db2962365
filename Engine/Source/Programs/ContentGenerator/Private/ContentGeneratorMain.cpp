// Build step: writes the package of one asset from its text description, so content that code loads by name exists
// as a package where its mount point says.
#include "ContentDescription.h"

#include <cstdio>

int main(int ArgC, char** ArgV)
{
	if (ArgC != 4)
	{
		std::fprintf(stderr, "Usage: ContentGenerator DESCRIPTION.uasset.json /Root/Path/AssetName OUTPUT.uasset\n");
		return 2;
	}
	const FString DescriptionFile = UTF8_TO_TCHAR(ArgV[1]);
	FString Error;
	if (!GeneratePackageFromDescription(DescriptionFile, UTF8_TO_TCHAR(ArgV[2]), UTF8_TO_TCHAR(ArgV[3]), Error))
	{
		std::fprintf(stderr, "%s: error: %s\n", ArgV[1], TCHAR_TO_UTF8(*Error));
		return 1;
	}
	return 0;
}
