/*
 * Defines the interface through which editor code asks for files and folders, independent of who
 * answers. Results come back in two parts: the bool says whether something was chosen, and the out
 * parameter carries the paths, so callers test the bool first.
 */
#pragma once

#include "CoreMinimal.h"

namespace EFileDialogFlags
{
	/* Flags are bit values, passed to the dialogs as a plain uint32. */
	enum Type
	{
		None = 0x00,
		Multiple = 0x01,
	};
}

/**
 * The desktop's file and folder dialogs. FileTypes reads "Description|*.png;*.jpg|All files|*.*". A dialog
 * returns false when the user cancels or picks nothing.
 */
class IDesktopPlatform
{
public:
	/* Virtual because FDesktopPlatformModule deletes the implementation through a TUniquePtr to
	   this interface. */
	virtual ~IDesktopPlatform() = default;

	virtual bool OpenFileDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath,
		const FString& DefaultFile, const FString& FileTypes, uint32 Flags, TArray<FString>& OutFilenames) = 0;
	virtual bool OpenFileDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath,
		const FString& DefaultFile, const FString& FileTypes, uint32 Flags, TArray<FString>& OutFilenames,
		int32& OutFilterIndex) = 0;
	virtual bool SaveFileDialog(const void* ParentWindowHandle, const FString& DialogTitle, const FString& DefaultPath,
		const FString& DefaultFile, const FString& FileTypes, uint32 Flags, TArray<FString>& OutFilenames) = 0;
	virtual bool OpenDirectoryDialog(const void* ParentWindowHandle, const FString& DialogTitle,
		const FString& DefaultPath, FString& OutFolderName) = 0;
};
