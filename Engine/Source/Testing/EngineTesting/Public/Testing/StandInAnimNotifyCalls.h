#pragma once

// Not part of the engine: how often the base handlers of a notify ran, so tests can tell whether an override called
// them.

#include "Animation/AnimNotifies/AnimNotify.h"
#include "Animation/AnimNotifies/AnimNotifyState.h"

struct FStandInAnimNotifyCalls
{
	static int32 GetNumBaseNotifyCalls(const UAnimNotify& Notify) { return Notify.StandInNumBaseNotifyCalls; }
	static int32 GetNumBaseBeginCalls(const UAnimNotifyState& State) { return State.StandInNumBaseBeginCalls; }
	static int32 GetNumBaseTickCalls(const UAnimNotifyState& State) { return State.StandInNumBaseTickCalls; }
	static int32 GetNumBaseEndCalls(const UAnimNotifyState& State) { return State.StandInNumBaseEndCalls; }
};
