#pragma once

// Not part of the engine: the requests of the HTTP module that have not settled yet, so that a test can run frames
// until a reply it expects (late, cancelled or refused) has come back and its completion delegate has run.

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

struct HTTP_API FHttpRequestsInFlight
{
	/**
	 * Requests started (ProcessRequest, or CancelRequest before it) whose completion delegate has not run yet; only
	 * those whose URL contains UrlPart (case-sensitive) when it is not empty. A request counts from its start until its
	 * delegate has returned.
	 */
	static int32 GetNum(const FString& UrlPart = FString());
	/** Requests whose completion delegate has returned since start-up; only those whose URL contains UrlPart. */
	static int32 GetNumCompleted(const FString& UrlPart = FString());
};
