#pragma once

#include "CoreMinimal.h"

namespace UE::Projects::Private
{
	// Absolute, normalised, with "/" and no trailing "/".
	FString MakeAbsoluteDir(const FString& Dir);
	FString GetParentDir(const FString& FileName);
	FString GetBaseFileName(const FString& FileName);
	// The .uplugin files below Dir. A folder that holds a descriptor is a plug-in: its subfolders are not searched.
	void FindPluginDescriptors(const FString& Dir, TArray<FString>& OutFileNames);
}
