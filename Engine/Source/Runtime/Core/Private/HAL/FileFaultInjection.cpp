/*
 * Keeps a process-wide table of simulated file faults, keyed by full path, and answers the file
 * layer's questions about them. The setters change one record through ChangeFaults and the queries
 * read one through ReadFaults, both under the table's mutex. Held reads use a second object with
 * its own mutex and condition variable, so a thread that waits there does not block the table.
 */
#include "HAL/FileFaultInjection.h"
#include "FileFaultInjectionState.h"
#include "Containers/Map.h"
#include "Misc/Paths.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace
{
	struct FFileFaults
	{
		bool bInUse = false;
		bool bUnreadable = false;
		bool bHoldReads = false;
		bool bNoDirectory = false;
		bool bFailNextMove = false;
		// Negative means no limit; 0 lets no byte through.
		int64 WriteLimit = -1;
		TOptional<FDateTime> CreationTime;
	};

	struct FFaultTable
	{
		std::mutex Mutex;
		// FString keys compare without case, as Windows compares paths.
		TMap<FString, FFileFaults> Faults;
		// Mirrors Faults.Num(). It is written under Mutex but read without it, hence atomic.
		std::atomic<int32> NumFaults{0};
	};

	FFaultTable& GetTable()
	{
		static FFaultTable Table;
		return Table;
	}

	/** The openings of held files: counted, and waiting until released. */
	struct FReadHolds
	{
		std::mutex Mutex;
		std::condition_variable Released;
		// Stays true after a release, so later openings of held files pass straight through until
		// ClearAll resets it.
		bool bReleased = false;
		// Counts openings that reached the hold, including those already released.
		int32 NumReads = 0;
	};

	FReadHolds& GetReadHolds()
	{
		static FReadHolds Holds;
		return Holds;
	}

	// Relative and full spellings, with or without a trailing slash, end up as one key.
	FString ToKey(const FString& Path)
	{
		FString Key = FPaths::ConvertRelativePathToFull(Path);
		FPaths::NormalizeDirectoryName(Key);
		return Key;
	}

	// Creates the record on first use. The count is taken from the map, so a second fault on the
	// same path does not raise it.
	template <typename ChangeType>
	void ChangeFaults(const FString& Path, ChangeType Change)
	{
		FFaultTable& Table = GetTable();
		std::lock_guard<std::mutex> Lock(Table.Mutex);
		Change(Table.Faults.FindOrAdd(ToKey(Path)));
		Table.NumFaults = Table.Faults.Num();
	}

	template <typename ResultType, typename ReadType>
	ResultType ReadFaults(const FString& FullPath, ResultType Default, ReadType Read)
	{
		FFaultTable& Table = GetTable();
		// With no faults set, file operations skip both the lock and the path conversion.
		if (Table.NumFaults == 0)
		{
			return Default;
		}
		std::lock_guard<std::mutex> Lock(Table.Mutex);
		const FFileFaults* Faults = Table.Faults.Find(ToKey(FullPath));
		return Faults ? Read(*Faults) : Default;
	}
}

void FFileFaultInjection::MarkInUse(const FString& Path)
{
	ChangeFaults(Path, [](FFileFaults& Faults) { Faults.bInUse = true; });
}

void FFileFaultInjection::MarkUnreadable(const FString& Path)
{
	ChangeFaults(Path, [](FFileFaults& Faults) { Faults.bUnreadable = true; });
}

void FFileFaultInjection::HoldReads(const FString& Path)
{
	ChangeFaults(Path, [](FFileFaults& Faults) { Faults.bHoldReads = true; });
}

int32 FFileFaultInjection::GetNumHeldFileReads()
{
	FReadHolds& Holds = GetReadHolds();
	const std::lock_guard<std::mutex> Lock(Holds.Mutex);
	return Holds.NumReads;
}

void FFileFaultInjection::ReleaseHeldReads()
{
	FReadHolds& Holds = GetReadHolds();
	{
		// The flag changes under the mutex so that a waiter cannot miss it between testing it and
		// going to sleep.
		const std::lock_guard<std::mutex> Lock(Holds.Mutex);
		Holds.bReleased = true;
	}
	Holds.Released.notify_all();
}

// A negative count becomes 0, because a stored negative value would mean that writes do not fail.
void FFileFaultInjection::FailWrites(const FString& Path, int64 BytesBeforeFailure)
{
	ChangeFaults(Path, [BytesBeforeFailure](FFileFaults& Faults)
	{ Faults.WriteLimit = BytesBeforeFailure < 0 ? 0 : BytesBeforeFailure; });
}

void FFileFaultInjection::FailMoveAfterRemoval(const FString& Path)
{
	ChangeFaults(Path, [](FFileFaults& Faults) { Faults.bFailNextMove = true; });
}

void FFileFaultInjection::FailDirectoryCreation(const FString& Path)
{
	ChangeFaults(Path, [](FFileFaults& Faults) { Faults.bNoDirectory = true; });
}

void FFileFaultInjection::SetCreationTime(const FString& Path, FDateTime CreationTime)
{
	ChangeFaults(Path, [CreationTime](FFileFaults& Faults) { Faults.CreationTime = CreationTime; });
}

void FFileFaultInjection::Clear(const FString& Path)
{
	FFaultTable& Table = GetTable();
	std::lock_guard<std::mutex> Lock(Table.Mutex);
	Table.Faults.Remove(ToKey(Path));
	Table.NumFaults = Table.Faults.Num();
}

void FFileFaultInjection::ClearAll()
{
	ReleaseHeldReads();
	FFaultTable& Table = GetTable();
	std::lock_guard<std::mutex> Lock(Table.Mutex);
	Table.Faults.Empty();
	Table.NumFaults = 0;
	FReadHolds& Holds = GetReadHolds();
	const std::lock_guard<std::mutex> HoldsLock(Holds.Mutex);
	Holds.bReleased = false;
	Holds.NumReads = 0;
}

namespace UE::FileFaultInjection
{
	bool IsInUse(const FString& FullPath)
	{
		return ReadFaults(FullPath, false, [](const FFileFaults& Faults) { return Faults.bInUse; });
	}

	bool IsUnreadable(const FString& FullPath)
	{
		return ReadFaults(FullPath, false, [](const FFileFaults& Faults) { return Faults.bUnreadable; });
	}

	void WaitIfReadsHeld(const FString& FullPath)
	{
		// ReadFaults has dropped the table's lock by the time it returns, so faults can still be
		// changed while openings wait below.
		if (!ReadFaults(FullPath, false, [](const FFileFaults& Faults) { return Faults.bHoldReads; }))
		{
			return;
		}
		FReadHolds& Holds = GetReadHolds();
		std::unique_lock<std::mutex> Lock(Holds.Mutex);
		++Holds.NumReads;
		Holds.Released.wait(Lock, [&Holds]() { return Holds.bReleased; });
	}

	int64 GetWriteLimit(const FString& FullPath)
	{
		// Climbs from the file to its folders, and the nearest limit wins: with 10 set on "/a", a
		// query for "/a/b/c.txt" tries that path, then "/a/b", then "/a", and returns 10.
		for (FString Path = FullPath; !Path.IsEmpty(); Path = FPaths::GetPath(Path))
		{
			const int64 Limit =
				ReadFaults(Path, int64(-1), [](const FFileFaults& Faults) { return Faults.WriteLimit; });
			if (Limit >= 0)
			{
				return Limit;
			}
		}
		return -1;
	}

	bool TakeMoveFailure(const FString& FullPath)
	{
		FFaultTable& Table = GetTable();
		if (Table.NumFaults == 0)
		{
			return false;
		}
		// Testing and resetting under one lock lets only one of two simultaneous moves take the
		// fault.
		std::lock_guard<std::mutex> Lock(Table.Mutex);
		FFileFaults* const Faults = Table.Faults.Find(ToKey(FullPath));
		if (!Faults || !Faults->bFailNextMove)
		{
			return false;
		}
		Faults->bFailNextMove = false;
		return true;
	}

	bool FailsDirectoryCreation(const FString& FullPath)
	{
		return ReadFaults(FullPath, false, [](const FFileFaults& Faults) { return Faults.bNoDirectory; });
	}

	TOptional<FDateTime> GetCreationTime(const FString& FullPath)
	{
		return ReadFaults(FullPath, TOptional<FDateTime>(),
			[](const FFileFaults& Faults) { return Faults.CreationTime; });
	}
}
