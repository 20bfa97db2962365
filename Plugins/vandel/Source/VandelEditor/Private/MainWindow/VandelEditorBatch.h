#pragma once

#include "CoreMinimal.h"

/**
 * The maintenance batch files of the settings dialog: written into the project's "vandelcache" folder and started
 * through the command processor, each waits until the editor has quit before it acts.
 */
namespace VandelEditorBatch
{
	const TCHAR* const RestartEditorFile = TEXT("restart_editor.bat");
	const TCHAR* const ClearDdcCacheFile = TEXT("clear_ddc_cache.bat");
	const TCHAR* const ClearZenCacheFile = TEXT("clear_zen_cache.bat");

	/** The lines of each batch file; unset when a path it names cannot be written safely into a batch file. */
	TOptional<TArray<FString>> ComposeRestartEditor();
	TOptional<TArray<FString>> ComposeClearDdcCache();
	TOptional<TArray<FString>> ComposeClearZenCache();

	/** The batch file's full path in the project's "vandelcache" folder. */
	FString GetBatchPath(const FString& FileName);

	/**
	 * Writes the lines, each ended by CR LF, one byte per character, replacing the whole file. False when the file or
	 * its folder cannot be written, or when its own path cannot be passed safely to the command processor.
	 */
	bool WriteBatch(const FString& FileName, const TArray<FString>& Lines);

	/** Starts the batch file in a console window of its own, not waited for; false when the start failed. */
	bool StartBatch(const FString& FileName);
}
