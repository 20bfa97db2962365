/*
 * Runs a bound action that may execute, and reports whether it ran.
 */
#include "Framework/Commands/UIAction.h"

bool FUIAction::Execute() const
{
	if (!ExecuteAction.IsBound() || !CanExecute())
	{
		return false;
	}
	ExecuteAction.Execute();
	return true;
}
