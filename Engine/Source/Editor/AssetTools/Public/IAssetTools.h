// What the editor does with assets as a whole.
#pragma once

#include "CoreMinimal.h"

class ASSETTOOLS_API IAssetTools
{
public:
	virtual ~IAssetTools() = default;

	/**
	 * The package and asset name of InBasePackageName with InSuffix appended; a number is appended as well when an
	 * object, a package in memory or a package file already has that name.
	 */
	virtual void CreateUniqueAssetName(const FString& InBasePackageName, const FString& InSuffix,
		FString& OutPackageName, FString& OutAssetName) = 0;
};
