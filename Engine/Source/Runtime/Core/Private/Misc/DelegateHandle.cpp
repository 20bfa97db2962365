/*
 * Numbers delegate handles from one atomic counter starting at 1, so concurrent callers get
 * different IDs.
 */
#include "Delegates/Delegate.h"

#include <atomic>

FDelegateHandle::FDelegateHandle(EGenerateNewHandleType)
{
	static std::atomic<uint64> NextID{1};
	ID = NextID.fetch_add(1);
}
