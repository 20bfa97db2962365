#include "Stats/Stats.h"
#include "Containers/UnrealString.h"
#include "Misc/AssertionMacros.h"

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
	constexpr int32 SlotsPerChunk = 64;
	constexpr int32 MaxChunks = 64;

	// One thread's value of one stat; Stamp is when that thread last changed it (0: never).
	struct FThreadSlot
	{
		std::atomic<int64> Value{0};
		std::atomic<int64> Stamp{0};
	};

	struct alignas(64) FSlotChunk
	{
		FThreadSlot Slots[SlotsPerChunk];
	};

	// The values one thread has set, by stat index. Only its thread writes them (a reset aside), so neighbouring
	// threads' blocks never share a line; chunks are added as more stats are used.
	struct alignas(64) FThreadValues
	{
		std::atomic<FSlotChunk*> Chunks[MaxChunks] = {};

		// Indices are never negative: unsigned, the chunk and slot are a shift and a mask.
		FThreadSlot* Find(int32 Index) const
		{
			const uint32 Position = static_cast<uint32>(Index);
			FSlotChunk* Chunk = Chunks[Position / SlotsPerChunk].load(std::memory_order_acquire);
			return Chunk ? &Chunk->Slots[Position % SlotsPerChunk] : nullptr;
		}

		FThreadSlot& FindOrAdd(int32 Index)
		{
			if (FThreadSlot* Slot = Find(Index))
			{
				return *Slot;
			}
			const uint32 Position = static_cast<uint32>(Index);
			FSlotChunk* Chunk = new FSlotChunk();
			Chunks[Position / SlotsPerChunk].store(Chunk, std::memory_order_release);
			return Chunk->Slots[Position % SlotsPerChunk];
		}
	};

	struct FCounterRegistry
	{
		std::mutex Mutex;
		std::map<std::u16string, std::unique_ptr<FStandInStatCounter>> Counters;
		// Every thread's values, kept after the thread ends so that what it set can still be read.
		std::vector<FThreadValues*> Threads;
	};

	FCounterRegistry& GetRegistry()
	{
		// Never destroyed: counters are cached by modules whose static data may outlive Core's.
		static FCounterRegistry* Registry = new FCounterRegistry();
		return *Registry;
	}

	// The calling thread's values (null until it sets a stat). Core is loaded with the program, so the variable sits in
	// the static thread-local block and is read without a call into the loader.
	thread_local FThreadValues* ThreadValues __attribute__((tls_model("initial-exec"))) = nullptr;

	FThreadValues& GetThreadValues()
	{
		if (!ThreadValues)
		{
			ThreadValues = new FThreadValues();
			FCounterRegistry& Registry = GetRegistry();
			const std::lock_guard<std::mutex> Lock(Registry.Mutex);
			Registry.Threads.push_back(ThreadValues);
		}
		return *ThreadValues;
	}

	int64 Now()
	{
		return std::chrono::steady_clock::now().time_since_epoch().count();
	}

	FORCENOINLINE void StoreThreadValue(int32 Index, int64 Value)
	{
		FThreadSlot& Slot = GetThreadValues().FindOrAdd(Index);
		Slot.Value.store(Value, std::memory_order_relaxed);
		Slot.Stamp.store(Now(), std::memory_order_relaxed);
	}

	// The value of the thread that changed the stat last; the registry's lock is held.
	int64 GetLatestValue(const FCounterRegistry& Registry, int32 Index)
	{
		int64 Latest = 0;
		int64 Value = 0;
		for (const FThreadValues* Thread : Registry.Threads)
		{
			const FThreadSlot* Slot = Thread->Find(Index);
			if (Slot && Slot->Stamp.load(std::memory_order_relaxed) > Latest)
			{
				Latest = Slot->Stamp.load(std::memory_order_relaxed);
				Value = Slot->Value.load(std::memory_order_relaxed);
			}
		}
		return Value;
	}
}

__thread FStandInStatLastSet GStandInStatLastSets[StandInStatLastSetSlots] = {};

void FStandInStatCounter::SetChanged(int64 InValue)
{
	// Read only while nothing was added, so threads that keep setting share the line instead of taking it in turn.
	if (Added.load(std::memory_order_relaxed) != 0)
	{
		Added.store(0, std::memory_order_relaxed);
	}
	// The resets are read before the value: a reset after that voids the note written below.
	const int64 ResetsBefore = Resets.load(std::memory_order_acquire);
	const FThreadSlot* Slot = ThreadValues ? ThreadValues->Find(Index) : nullptr;
	if (!Slot || Slot->Stamp.load(std::memory_order_relaxed) == 0
		|| Slot->Value.load(std::memory_order_relaxed) != InValue)
	{
		StoreThreadValue(Index, InValue);
	}
	GStandInStatLastSets[static_cast<uint32>(Index) % StandInStatLastSetSlots] = {this, InValue, ResetsBefore};
}

void FStandInStatCounter::Add(int64 Amount)
{
	Added.fetch_add(Amount, std::memory_order_relaxed);
}

int64 FStandInStatCounter::Get() const
{
	FCounterRegistry& Registry = GetRegistry();
	const std::lock_guard<std::mutex> Lock(Registry.Mutex);
	return GetLatestValue(Registry, Index) + Added.load(std::memory_order_relaxed);
}

void FStandInStatCounter::Reset()
{
	{
		FCounterRegistry& Registry = GetRegistry();
		const std::lock_guard<std::mutex> Lock(Registry.Mutex);
		for (FThreadValues* Thread : Registry.Threads)
		{
			if (FThreadSlot* Slot = Thread->Find(Index))
			{
				Slot->Value.store(0, std::memory_order_relaxed);
			}
		}
	}
	Added.store(0, std::memory_order_relaxed);
	Resets.fetch_add(1, std::memory_order_release);
}

FStandInStatCounter& FStandInStats::FindOrAddCounter(const TCHAR* StatName)
{
	FCounterRegistry& Registry = GetRegistry();
	const std::lock_guard<std::mutex> Lock(Registry.Mutex);
	std::unique_ptr<FStandInStatCounter>& Counter = Registry.Counters[StatName];
	if (!Counter)
	{
		const int32 Index = static_cast<int32>(Registry.Counters.size()) - 1;
		check(Index < SlotsPerChunk * MaxChunks);
		Counter = std::make_unique<FStandInStatCounter>(Index);
	}
	return *Counter;
}

bool FStandInStats::GetCounterValue(const TCHAR* StatName, int64& OutValue)
{
	FStandInStatCounter* Counter = nullptr;
	{
		FCounterRegistry& Registry = GetRegistry();
		const std::lock_guard<std::mutex> Lock(Registry.Mutex);
		const auto Found = Registry.Counters.find(StatName);
		if (Found == Registry.Counters.end())
		{
			return false;
		}
		Counter = Found->second.get();
	}
	OutValue = Counter->Get();
	return true;
}

void FStandInStats::ResetCounters()
{
	std::vector<FStandInStatCounter*> Counters;
	{
		FCounterRegistry& Registry = GetRegistry();
		const std::lock_guard<std::mutex> Lock(Registry.Mutex);
		for (const auto& Entry : Registry.Counters)
		{
			Counters.push_back(Entry.second.get());
		}
	}
	for (FStandInStatCounter* Counter : Counters)
	{
		Counter->Reset();
	}
}
