#pragma once

#include "CoreMinimal.h"

namespace UE::Http::Private
{
	/** Queues Work for the game thread's next pump; callable from any thread. */
	void PostToGameThread(TUniqueFunction<void()> Work);
}
