/*
 * Bundles the delegates behind a menu entry or button: what it runs, whether it may run, its check
 * state and its visibility. A query whose delegate is unbound falls back to a default: can run,
 * visible, unchecked. Each constructor fills only the delegates it is given, and a yes/no check
 * query is wrapped into the ECheckBoxState form, so readers deal with one form.
 */
#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateTypes.h"

DECLARE_DELEGATE(FExecuteAction);
DECLARE_DELEGATE_RetVal(bool, FCanExecuteAction);
DECLARE_DELEGATE_RetVal(bool, FIsActionChecked);
DECLARE_DELEGATE_RetVal(ECheckBoxState, FGetActionCheckState);
DECLARE_DELEGATE_RetVal(bool, FIsActionButtonVisible);

enum class EUserInterfaceActionType : uint8
{
	None,
	Button,
	ToggleButton,
	RadioButton,
	Check,
	CollapsedButton,
};

/** What a menu entry or toolbar button does, and whether it can now. */
struct SLATE_API FUIAction
{
	FUIAction() = default;
	FUIAction(FExecuteAction InitExecuteAction) : ExecuteAction(MoveTemp(InitExecuteAction)) {}
	FUIAction(FExecuteAction InitExecuteAction, FCanExecuteAction InitCanExecuteAction)
		: ExecuteAction(MoveTemp(InitExecuteAction)), CanExecuteAction(MoveTemp(InitCanExecuteAction))
	{
	}
	FUIAction(FExecuteAction InitExecuteAction, FCanExecuteAction InitCanExecuteAction,
		FIsActionChecked InitIsCheckedDelegate)
		: ExecuteAction(MoveTemp(InitExecuteAction)), CanExecuteAction(MoveTemp(InitCanExecuteAction))
	{
		/* An unbound query gets no wrapper, so GetActionCheckState stays unbound as well. */
		if (InitIsCheckedDelegate.IsBound())
		{
			/* The lambda takes ownership of the delegate, because the parameter is gone once the
			   constructor returns. */
			GetActionCheckState = FGetActionCheckState::CreateLambda([IsChecked = MoveTemp(InitIsCheckedDelegate)]()
			{
				/* Bound state is tested on each call, since the object behind the delegate may
				   have been destroyed in the meantime; that reads as Unchecked. */
				return IsChecked.IsBound() && IsChecked.Execute() ? ECheckBoxState::Checked : ECheckBoxState::Unchecked;
			});
		}
	}
	FUIAction(FExecuteAction InitExecuteAction, FCanExecuteAction InitCanExecuteAction,
		FGetActionCheckState InitGetActionCheckState)
		: ExecuteAction(MoveTemp(InitExecuteAction))
		, CanExecuteAction(MoveTemp(InitCanExecuteAction))
		, GetActionCheckState(MoveTemp(InitGetActionCheckState))
	{
	}

	/** An action that cannot say otherwise can run. */
	bool CanExecute() const { return !CanExecuteAction.IsBound() || CanExecuteAction.Execute(); }
	/** Runs the action when it is bound and can run; reports whether it ran. */
	bool Execute() const;
	ECheckBoxState GetCheckState() const
	{
		return GetActionCheckState.IsBound() ? GetActionCheckState.Execute() : ECheckBoxState::Unchecked;
	}
	bool IsVisible() const { return !IsActionVisibleDelegate.IsBound() || IsActionVisibleDelegate.Execute(); }
	/* Looks at ExecuteAction alone; the other delegates do not make an action bound. */
	bool IsBound() const { return ExecuteAction.IsBound(); }

	FExecuteAction ExecuteAction;
	FCanExecuteAction CanExecuteAction;
	FGetActionCheckState GetActionCheckState;
	/* No constructor takes this one; assign it after construction. */
	FIsActionButtonVisible IsActionVisibleDelegate;
};
