#pragma once

#include "CoreMinimal.h"

namespace Vandel
{
	/**
	 * Writes a minimal "<Project>Editor.target" receipt under the project's Binaries/Win64 when it is missing: without
	 * it the automation tool takes the project for one it must compile and quits at once. A failed write is logged only.
	 */
	void EnsureEditorTargetReceipt(const FString& ProjectFilePath);
}
