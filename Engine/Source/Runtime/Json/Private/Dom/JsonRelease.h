#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonValue.h"

namespace UE::Json::Private
{
	/**
	 * Lets go of Values (left empty) one by one from a work list of this thread instead of from inside the destructor
	 * that called, so that freeing a tree nested a million levels deep never runs out of stack.
	 */
	void ReleaseWithoutRecursion(TArray<TSharedPtr<FJsonValue>>& Values);
}
