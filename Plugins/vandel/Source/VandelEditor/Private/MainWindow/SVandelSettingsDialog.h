#pragma once

#include "CoreMinimal.h"

class SWidget;

/**
 * The plug-in's settings dialog: the client and asset folders of the packaging panel, and the project maintenance
 * actions (client shader and renderer configuration with an editor restart, DDC clearing, Zen clearing), each of
 * which ends with the editor quitting while a batch file carries on.
 */
namespace VandelSettingsDialog
{
	/** Builds the dialog and shows it as a modal window over Parent; returns when it has closed. */
	void Show(const TSharedRef<const SWidget>& Parent);
}
