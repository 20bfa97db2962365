/*
 * Probes locks from short-lived second threads, since a recursive lock would let its own holder in
 * again and prove nothing. Each probe is joined before its result is read, so the plain bool needs
 * no synchronisation. The counter test then checks return values and concurrent increments.
 */
#include "CoreMinimal.h"
#include "HAL/CriticalSection.h"
#include "HAL/ThreadSafeCounter.h"
#include "Misc/ScopeLock.h"
#include "Misc/ScopeRWLock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(Locks, CriticalSectionIsRecursiveAndScopesRelease)
{
	FCriticalSection Section;
	{
		FScopeLock Outer(&Section);
		FScopeLock Inner(&Section);
		{
			// Two holds are active here, so this drops one and takes it back at the end of its
			// block; the section is never free in between.
			FScopeUnlock Unlocked(&Section);
		}
		bool bOtherThreadGotIt = true;
		std::thread([&]() { bOtherThreadGotIt = Section.TryLock(); }).join();
		EXPECT_FALSE(bOtherThreadGotIt);
	}
	bool bFreeAfterScopes = false;
	std::thread([&]()
	{
		bFreeAfterScopes = Section.TryLock();
		// The section belongs to the thread that locked it, so the release happens on that same
		// thread.
		Section.Unlock();
	}).join();
	EXPECT_TRUE(bFreeAfterScopes);
}

TEST(Locks, ReadersShareAndWritersExclude)
{
	FRWLock Lock;
	{
		FReadScopeLock Reader(Lock);
		FRWScopeLock SecondReader(Lock, SLT_ReadOnly);
		bool bWriterGotIt = true;
		std::thread([&]() { bWriterGotIt = Lock.TryWriteLock(); }).join();
		EXPECT_FALSE(bWriterGotIt);
	}
	FWriteScopeLock Writer(Lock);
	bool bReaderGotIt = true;
	std::thread([&]() { bReaderGotIt = Lock.TryReadLock(); }).join();
	EXPECT_FALSE(bReaderGotIt);
}

TEST(Locks, CounterCountsEveryThreadsChanges)
{
	FThreadSafeCounter Counter(5);
	EXPECT_EQ(Counter.Increment(), 6);
	// Increment returns the new value, whereas Add, Set and Reset return the previous one: 6
	// becomes 10, then 100, then 0.
	EXPECT_EQ(Counter.Add(4), 6);
	EXPECT_EQ(Counter.Set(100), 10);
	EXPECT_EQ(Counter.Reset(), 100);
	std::vector<std::thread> Threads;
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Threads.emplace_back([&Counter]()
		{
			for (int32 Step = 0; Step < 10000; ++Step)
			{
				Counter.Increment();
			}
		});
	}
	for (std::thread& Thread : Threads)
	{
		Thread.join();
	}
	EXPECT_EQ(Counter.GetValue(), 40000);
}
