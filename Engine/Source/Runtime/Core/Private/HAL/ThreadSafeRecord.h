#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"

#include <mutex>

namespace UE::Platform::Private
{
	/** What the stand-in records of what it was asked (a launch, an exit request, a process start); any thread. */
	template <typename EntryType>
	class TThreadSafeRecord
	{
	public:
		void Add(EntryType Entry)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			Entries.Add(MoveTemp(Entry));
		}

		TArray<EntryType> Get() const
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return Entries;
		}

		void Reset()
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			Entries.Reset();
		}

	private:
		mutable std::mutex Mutex;
		TArray<EntryType> Entries;
	};
}
