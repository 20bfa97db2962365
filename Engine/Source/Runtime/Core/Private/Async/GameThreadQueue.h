#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/Function.h"

#include <deque>
#include <mutex>

namespace UE::Core::Private
{
	/** The game thread's FIFO of tasks: posted from any thread, run on the game thread when pumped. */
	class FGameThreadQueue
	{
	public:
		static FGameThreadQueue& Get();

		void Post(TUniqueFunction<void()> Task);
		// Runs the tasks posted before this call, in order. A call made from inside a task runs nothing.
		int32 Pump();
		int32 Num() const;

	private:
		mutable std::mutex Mutex;
		std::deque<TUniqueFunction<void()>> Tasks;
		bool bPumping = false;
	};
}
