/*
 * Numbers key handles from one shared atomic counter, starting at 1.
 */
#include "Curves/KeyHandle.h"

#include <atomic>

namespace
{
	std::atomic<uint32> GLastKeyHandleIndex{0};
}

FKeyHandle::FKeyHandle() : Index(++GLastKeyHandleIndex)
{
}
