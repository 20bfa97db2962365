#include "CoreMinimal.h"
#include "Stats/Stats.h"

#include <gtest/gtest.h>

DECLARE_STATS_GROUP(TEXT("Test"), STATGROUP_StandInTest, STATCAT_Advanced);
DECLARE_STATS_GROUP(TEXT("Test"), STATGROUP_StandInTest, STATCAT_Advanced);
DECLARE_CYCLE_STAT(TEXT("Test_Eval"), STAT_Test_Eval, STATGROUP_StandInTest);
DECLARE_DWORD_COUNTER_STAT(TEXT("Test_NumBones"), STAT_Test_NumBones, STATGROUP_StandInTest);
DECLARE_MEMORY_STAT(TEXT("Test_Memory"), STAT_Test_Memory, STATGROUP_StandInTest);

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
	EXPECT_FALSE(GetStatId().IsValidStat());
	EXPECT_EQ(GET_STATID(STAT_Test_Eval), TStatId());

	int64 Value = -1;
	EXPECT_FALSE(FStandInStats::GetCounterValue(TEXT("STAT_Test_Unused"), Value));
	SET_DWORD_STAT(STAT_Test_NumBones, 12);
	SET_DWORD_STAT(STAT_Test_NumBones, 7);
	INC_DWORD_STAT_BY(STAT_Test_NumBones, 3);
	DEC_DWORD_STAT(STAT_Test_NumBones);
	SET_MEMORY_STAT(STAT_Test_Memory, int64(1) << 40);
	ASSERT_TRUE(FStandInStats::GetCounterValue(TEXT("STAT_Test_NumBones"), Value));
	EXPECT_EQ(Value, 9);
	ASSERT_TRUE(FStandInStats::GetCounterValue(TEXT("STAT_Test_Memory"), Value));
	EXPECT_EQ(Value, int64(1) << 40);

	FStandInStats::ResetCounters();
	ASSERT_TRUE(FStandInStats::GetCounterValue(TEXT("STAT_Test_NumBones"), Value));
	EXPECT_EQ(Value, 0);
}
