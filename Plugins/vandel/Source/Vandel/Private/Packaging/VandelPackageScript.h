#pragma once

#include "CoreMinimal.h"

namespace Vandel
{
	/** The automation tool's command line for cooking one chunk of ProjectFile. */
	FString MakeAutomationArguments(const FString& ProjectFile, const FString& ChunkId, bool bIterate, bool bCookAll);

	/**
	 * The packaging batch file, to be saved as UTF-8: switches the console to UTF-8, dumps the environment into
	 * EnvFile, clears the editor's variables that disturb the automation tool, runs RunUAT with Arguments into LogFile
	 * and, when it fails, shows the log's tail and waits for a key. Paths are written as given (with backslashes);
	 * every line ends with CR LF.
	 */
	FString MakePackageScript(const FString& EnvFile, const FString& RunUAT, const FString& Arguments,
		const FString& LogFile);

	/**
	 * Whether Text can stand in the batch file: any printable text (Chinese included, the file being UTF-8), without
	 * the characters that quoting cannot hold there (% " !).
	 */
	bool CanBatchFileHold(const FString& Text);
}
