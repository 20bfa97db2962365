#pragma once

#include "CoreMinimal.h"

/**
 * Turns the text description of an asset into its package file. A description is a JSON object:
 *   "Class":       the asset's class path, e.g. "/Script/Engine.Material" (required);
 *   "Description": what the asset is for (for the reader only);
 *   "Properties":  reflected property name -> value in the engine's text form, e.g. "(X=1,Y=2,Z=3)".
 * The asset is named like the package's last path component. Nothing is written when any part of the description
 * cannot be applied; the output file is replaced only by a complete package.
 */
bool GeneratePackageFromDescription(const FString& DescriptionFile, const FString& LongPackageName,
	const FString& OutputFile, FString& OutError);
