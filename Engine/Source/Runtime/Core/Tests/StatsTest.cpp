/*
 * Checks the stat macros against FStandInStats, which reads counters back by their stat name. The
 * declarations below create the stats, the macros change them, and GetCounterValue reports whether
 * a counter is known and what it holds. Counter state is shared by the whole process, so the tests
 * use separate counter names and reset them at the end.
 */
#include "CoreMinimal.h"
#include "Stats/Stats.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

DECLARE_STATS_GROUP(TEXT("Test"), STATGROUP_StandInTest, STATCAT_Advanced);
DECLARE_CYCLE_STAT(TEXT("Test_Eval"), STAT_Test_Eval, STATGROUP_StandInTest);
DECLARE_DWORD_COUNTER_STAT(TEXT("Test_NumBones"), STAT_Test_NumBones, STATGROUP_StandInTest);
DECLARE_MEMORY_STAT(TEXT("Test_Memory"), STAT_Test_Memory, STATGROUP_StandInTest);
DECLARE_DWORD_COUNTER_STAT(TEXT("Test_Threads"), STAT_Test_Threads, STATGROUP_StandInTest);

namespace
{
	TStatId GetStatId()
	{
		RETURN_QUICK_DECLARE_CYCLE_STAT(FStandInTestTickable, STATGROUP_Tickables);
	}
}

TEST(Stats, CountersKeepTheirLastValueByName)
{
	SCOPE_CYCLE_COUNTER(STAT_Test_Eval);
	QUICK_SCOPE_CYCLE_COUNTER(STAT_Test_Quick);
	// The cycle stat macros must compile and run here, but they yield an empty id that equals a
	// default TStatId.
	EXPECT_FALSE(GetStatId().IsValidStat());
	EXPECT_EQ(GET_STATID(STAT_Test_Eval), TStatId());

	int64 Value = -1;
	EXPECT_FALSE(FStandInStats::GetCounterValue(TEXT("STAT_Test_Unused"), Value));
	SET_DWORD_STAT(STAT_Test_NumBones, 12);
	SET_DWORD_STAT(STAT_Test_NumBones, 7);
	INC_DWORD_STAT_BY(STAT_Test_NumBones, 3);
	// The value goes 12, then 7 because setting replaces, then 10 after adding 3, and 9 after this
	// decrement.
	DEC_DWORD_STAT(STAT_Test_NumBones);
	SET_MEMORY_STAT(STAT_Test_Memory, int64(1) << 40);
	ASSERT_TRUE(FStandInStats::GetCounterValue(TEXT("STAT_Test_NumBones"), Value));
	EXPECT_EQ(Value, 9);
	ASSERT_TRUE(FStandInStats::GetCounterValue(TEXT("STAT_Test_Memory"), Value));
	EXPECT_EQ(Value, int64(1) << 40);

	FStandInStats::ResetCounters();
	// A reset sets the value to 0 but keeps the counter known, unlike the counter that was never
	// touched above.
	ASSERT_TRUE(FStandInStats::GetCounterValue(TEXT("STAT_Test_NumBones"), Value));
	EXPECT_EQ(Value, 0);
}

// Each thread keeps its own value, as the engine's per-thread stats do; a reader sees the latest change on any thread,
// also after that thread has ended, and additions from several threads add up.
TEST(Stats, CountersSetOnSeveralThreadsReadAsTheirLatestChange)
{
	const auto ReadThreads = []()
	{
		int64 Value = -1;
		// EXPECT is used because the fatal ASSERT form needs a function that returns void. If the
		// lookup fails, the -1 makes the caller's comparison fail too.
		EXPECT_TRUE(FStandInStats::GetCounterValue(TEXT("STAT_Test_Threads"), Value));
		return Value;
	};
	const auto OnThread = [](auto Work)
	{
		std::thread Thread(Work);
		Thread.join();
	};

	SET_DWORD_STAT(STAT_Test_Threads, 5);
	OnThread([]() { SET_DWORD_STAT(STAT_Test_Threads, 8); });
	EXPECT_EQ(ReadThreads(), 8);
	SET_DWORD_STAT(STAT_Test_Threads, 6);
	EXPECT_EQ(ReadThreads(), 6);

	std::vector<std::thread> Adders;
	for (int32 Thread = 0; Thread < 4; ++Thread)
	{
		Adders.emplace_back([]()
		{
			for (int32 Step = 0; Step < 100; ++Step)
			{
				INC_DWORD_STAT(STAT_Test_Threads);
			}
		});
	}
	for (std::thread& Adder : Adders)
	{
		Adder.join();
	}
	// Four threads add 100 each to the 6 set before. The joins above must come first, or the read
	// could miss additions.
	EXPECT_EQ(ReadThreads(), 406);

	FStandInStats::ResetCounters();
	EXPECT_EQ(ReadThreads(), 0);
	OnThread([]() { SET_DWORD_STAT(STAT_Test_Threads, 8); });
	EXPECT_EQ(ReadThreads(), 8);
}
