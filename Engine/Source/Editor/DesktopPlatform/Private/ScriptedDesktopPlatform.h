/*
 * Declares the concrete dialog provider behind IDesktopPlatform, overriding its four dialog
 * functions. Callers reach it through the interface, so they run unchanged against scripted
 * answers. The dialogs draw on one shared sequence of answers, which means the order of dialog
 * calls must match the order in which the script was filled.
 */
#pragma once

#include "CoreMinimal.h"
#include "IDesktopPlatform.h"

/** The desktop platform of the headless editor: each dialog takes the next scripted answer. */
class FScriptedDesktopPlatform : public IDesktopPlatform
{
public:
	/* Static, so availability can be asked without a platform object. */
	static bool IsDesktopAvailable();

	virtual bool OpenFileDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath,
		const FString& DefaultFile, const FString& FileTypes, uint32 Flags, TArray<FString>& OutFilenames) override;
	virtual bool OpenFileDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath,
		const FString& DefaultFile, const FString& FileTypes, uint32 Flags, TArray<FString>& OutFilenames,
		int32& OutFilterIndex) override;
	virtual bool SaveFileDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath,
		const FString& DefaultFile, const FString& FileTypes, uint32 Flags, TArray<FString>& OutFilenames) override;
	virtual bool OpenDirectoryDialog(const void* ParentWindowHandle, const FString& DialogTitle,
		const FString& DefaultPath, FString& OutFolderName) override;
};
