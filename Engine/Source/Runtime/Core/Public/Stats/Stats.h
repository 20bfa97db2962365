#pragma once

#include "CoreTypes.h"

#include <atomic>

// The stand-in collects no timings: cycle stats and their scopes compile to nothing beyond a check that the stat was
// declared. Counter and memory stats keep their last value, so that tests can read them by the stat's name.

struct TStatId
{
	constexpr TStatId() = default;
	constexpr bool IsValidStat() const { return false; }
	friend constexpr bool operator==(TStatId, TStatId) { return true; }
	friend constexpr bool operator!=(TStatId, TStatId) { return false; }
};

/**
 * Stand-in only: the value of one counter or memory stat. As in the engine, whose stats are gathered per thread, each
 * thread that sets the stat keeps a value of its own, so that animation workers setting it for different nodes write
 * no line that another worker writes. The stat reads as the value of its latest change, on whichever thread, plus what
 * was added since.
 */
class CORE_API FStandInStatCounter
{
public:
	explicit FStandInStatCounter(int32 InIndex) : Index(InIndex) {}

	// Writes only the calling thread's value, and only when it changes. Most sets repeat the value the thread set
	// last: inline, they only compare it with the thread's note of that set.
	void Set(int64 InValue);
	// Additions from several threads add up.
	void Add(int64 Amount);
	int64 Get() const;
	void Reset();

private:
	void SetChanged(int64 InValue);

	const int32 Index;
	std::atomic<int64> Added{0};
	// Counts the resets, which void every thread's note of its last set.
	std::atomic<int64> Resets{0};
};

/** Stand-in only: a thread's note of the last value it set on a counter, by the counter's index. */
struct FStandInStatLastSet
{
	const FStandInStatCounter* Counter;
	int64 Value;
	int64 Resets;
};
inline constexpr int32 StandInStatLastSetSlots = 64;
// The program links Core: its thread-local block is reached directly from every module.
extern CORE_API __thread FStandInStatLastSet GStandInStatLastSets[StandInStatLastSetSlots]
	__attribute__((tls_model("initial-exec")));

FORCEINLINE void FStandInStatCounter::Set(int64 InValue)
{
	const FStandInStatLastSet& Last = GStandInStatLastSets[static_cast<uint32>(Index) % StandInStatLastSetSlots];
	if (Last.Counter == this && Last.Value == InValue && Last.Resets == Resets.load(std::memory_order_relaxed)
		&& Added.load(std::memory_order_relaxed) == 0)
	{
		return;
	}
	SetChanged(InValue);
}

/** Stand-in only: the counters, one per stat name, shared by every module that declares the stat. */
struct CORE_API FStandInStats
{
	// Created on first use; lives until the process ends.
	static FStandInStatCounter& FindOrAddCounter(const TCHAR* StatName);
	// The last value of the counter or memory stat named like its declaration ("STAT_NumBones"); false when no
	// code has touched it yet.
	static bool GetCounterValue(const TCHAR* StatName, int64& OutValue);
	static void ResetCounters();
};

// A stat names its group, which must be declared before it, as the engine's stat macros require with stats on.
#define UE_STANDIN_DECLARE_SCOPE_STAT(StatId, GroupId) \
	struct FStat_##StatId                              \
	{                                                  \
		using FGroup = FStatGroup_##GroupId;           \
	};
#define UE_STANDIN_DECLARE_COUNTER_STAT(StatId, GroupId)                                          \
	struct FStat_##StatId                                                                         \
	{                                                                                             \
		using FGroup = FStatGroup_##GroupId;                                                      \
		static FStandInStatCounter& Get()                                                         \
		{                                                                                         \
			static FStandInStatCounter& Counter = FStandInStats::FindOrAddCounter(TEXT(#StatId)); \
			return Counter;                                                                       \
		}                                                                                         \
	};

// As in the engine, a group is declared once.
#define DECLARE_STATS_GROUP(GroupDesc, GroupId, GroupCat) \
	struct FStatGroup_##GroupId                           \
	{                                                     \
	};
#define DECLARE_STATS_GROUP_VERBOSE(GroupDesc, GroupId, GroupCat) DECLARE_STATS_GROUP(GroupDesc, GroupId, GroupCat)

#define DECLARE_CYCLE_STAT(CounterName, StatId, GroupId) UE_STANDIN_DECLARE_SCOPE_STAT(StatId, GroupId)
#define DECLARE_CYCLE_STAT_EXTERN(CounterName, StatId, GroupId, API) UE_STANDIN_DECLARE_SCOPE_STAT(StatId, GroupId)
#define DECLARE_DWORD_COUNTER_STAT(CounterName, StatId, GroupId) UE_STANDIN_DECLARE_COUNTER_STAT(StatId, GroupId)
#define DECLARE_DWORD_COUNTER_STAT_EXTERN(CounterName, StatId, GroupId, API) \
	UE_STANDIN_DECLARE_COUNTER_STAT(StatId, GroupId)
#define DECLARE_DWORD_ACCUMULATOR_STAT(CounterName, StatId, GroupId) UE_STANDIN_DECLARE_COUNTER_STAT(StatId, GroupId)
#define DECLARE_DWORD_ACCUMULATOR_STAT_EXTERN(CounterName, StatId, GroupId, API) \
	UE_STANDIN_DECLARE_COUNTER_STAT(StatId, GroupId)
#define DECLARE_MEMORY_STAT(CounterName, StatId, GroupId) UE_STANDIN_DECLARE_COUNTER_STAT(StatId, GroupId)
#define DECLARE_MEMORY_STAT_EXTERN(CounterName, StatId, GroupId, API) UE_STANDIN_DECLARE_COUNTER_STAT(StatId, GroupId)
#define DEFINE_STAT(StatId)

#define SCOPE_CYCLE_COUNTER(StatId) static_cast<void>(sizeof(FStat_##StatId))
#define CONDITIONAL_SCOPE_CYCLE_COUNTER(StatId, bCondition) static_cast<void>(sizeof(FStat_##StatId))
#define DECLARE_SCOPE_CYCLE_COUNTER(CounterName, StatId, GroupId) static_cast<void>(sizeof(FStatGroup_##GroupId*))
#define QUICK_SCOPE_CYCLE_COUNTER(StatId) static_cast<void>(0)
#define GET_STATID(StatId) (static_cast<void>(sizeof(FStat_##StatId)), TStatId())
#define RETURN_QUICK_DECLARE_CYCLE_STAT(StatId, GroupId) \
	return (static_cast<void>(sizeof(FStatGroup_##GroupId*)), TStatId())

#define SET_DWORD_STAT(StatId, Value) FStat_##StatId::Get().Set(static_cast<int64>(Value))
#define INC_DWORD_STAT(StatId) FStat_##StatId::Get().Add(1)
#define INC_DWORD_STAT_BY(StatId, Amount) FStat_##StatId::Get().Add(static_cast<int64>(Amount))
#define DEC_DWORD_STAT(StatId) FStat_##StatId::Get().Add(-1)
#define DEC_DWORD_STAT_BY(StatId, Amount) FStat_##StatId::Get().Add(-static_cast<int64>(Amount))
#define SET_MEMORY_STAT(StatId, Value) FStat_##StatId::Get().Set(static_cast<int64>(Value))
#define INC_MEMORY_STAT_BY(StatId, Amount) FStat_##StatId::Get().Add(static_cast<int64>(Amount))
#define DEC_MEMORY_STAT_BY(StatId, Amount) FStat_##StatId::Get().Add(-static_cast<int64>(Amount))

// The engine's common groups.
DECLARE_STATS_GROUP(TEXT("Anim"), STATGROUP_Anim, STATCAT_Advanced);
DECLARE_STATS_GROUP(TEXT("Tickables"), STATGROUP_Tickables, STATCAT_Advanced);
