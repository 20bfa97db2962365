/*
 * Creates the one global tab manager on first use and keeps it.
 */
#include "Framework/Docking/TabManager.h"

#include "Widgets/SWindow.h"

const TSharedRef<FGlobalTabmanager>& FGlobalTabmanager::Get()
{
	static const TSharedRef<FGlobalTabmanager> Instance = MakeShared<FGlobalTabmanager>();
	return Instance;
}
