#pragma once

#include "CoreMinimal.h"

/** What an event handler tells Slate: whether it handled the event. */
class FReply
{
public:
	static FReply Handled() { return FReply(true); }
	static FReply Unhandled() { return FReply(false); }

	bool IsEventHandled() const { return bIsHandled; }

private:
	explicit FReply(bool bInIsHandled) : bIsHandled(bInIsHandled) {}

	bool bIsHandled;
};

DECLARE_DELEGATE_RetVal(FReply, FOnClicked);
