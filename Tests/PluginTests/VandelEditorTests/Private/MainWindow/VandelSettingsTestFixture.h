// What the settings dialog's tests share: the dialog opened by its button in the main window, the batch files'
// expected bytes, and programs that stand in for the editor, the Zen server and the desktop's file viewers.
#pragma once

#include "CoreMinimal.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/PlatformProcess.h"
#include "Templates/Function.h"

class FVandelMainWindowUnderTest;
class SWindow;

/** The settings button's tooltip, by which the user finds it. */
extern const TCHAR* const VandelSettingsButtonTip;

/** Clicks the settings button of Window and runs Steps in the modal dialog it opens. False when it did not open. */
bool WorkSettingsDialog(FVandelMainWindowUnderTest& Window, TFunction<void(const TSharedRef<SWindow>&)> Steps);

/** The commands queued for the engine since the last call (the quit of an action), taken out of the queue. */
TArray<FString> TakeDeferredCommands();

/**
 * The bytes the plug-in must write for the expected batch file Name: its lines with "{KEY}" filled in from Values,
 * each character one byte ("?" beyond ASCII) and each line ended by CR LF.
 */
TArray<uint8> ExpectedBatchBytes(const FString& Name, const TMap<FString, FString>& Values);

/** A folder the Windows way, as the batch files name it: absolute, without a trailing separator, with "\". */
FString ToBatchFolder(const FString& Folder);

/** A process started as Name from Dir (a waiting fixture program), beside the batch runner; ended when this goes. */
class FVandelRunningProgram
{
public:
	FVandelRunningProgram(const FString& Dir, const FString& Name);
	~FVandelRunningProgram();

	FVandelRunningProgram(const FVandelRunningProgram&) = delete;
	FVandelRunningProgram& operator=(const FVandelRunningProgram&) = delete;

	bool IsRunning();
	void End();

private:
	FProcHandle Process;
};

#endif
