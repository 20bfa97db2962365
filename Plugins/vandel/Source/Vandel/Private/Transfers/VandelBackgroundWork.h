// Hashing and the parse of large replies leave the game thread; their results come back to it.
#pragma once

#include "CoreMinimal.h"
#include "Async/Async.h"

#include <atomic>

namespace Vandel
{
	/**
	 * Runs Work on a background thread and hands its result to OnDone on the game thread, in the order the works
	 * finish. Work must touch no game-thread state; OnDone decides whether the result still matters.
	 */
	template <typename ResultType>
	void RunOffGameThread(TUniqueFunction<ResultType()> Work, TUniqueFunction<void(ResultType&&)> OnDone)
	{
		AsyncTask(ENamedThreads::AnyBackgroundThreadNormalTask,
			[Work = MoveTemp(Work), OnDone = MoveTemp(OnDone)]() mutable
		{
			ResultType Result = Work();
			AsyncTask(ENamedThreads::GameThread,
				[Result = MoveTemp(Result), OnDone = MoveTemp(OnDone)]() mutable { OnDone(MoveTemp(Result)); });
		});
	}

	/**
	 * The generation of the one-shot checks (status, plug-in content): a newer check of the same key, or a cancel of
	 * all transfers, leaves an older check's result without effect. A check started with a cancel handler hears of a
	 * cancel through it at once, so that its caller does not wait for a result that will never come. The count of
	 * cancels is also read by background work, which stops early when it changed.
	 */
	class FCheckGenerations
	{
	public:
		/** Starts a check of Key and returns its ticket; OnCancelled, when set, runs if all checks are cancelled. */
		int32 Start(const FString& Key, TFunction<void()> OnCancelled = nullptr)
		{
			const int32 Ticket = ++LastTicket;
			Latest.Add(Key, {Ticket, MoveTemp(OnCancelled)});
			return Ticket;
		}

		/** Whether the check of Key with Ticket is still the one that may report. */
		bool IsLatest(const FString& Key, int32 Ticket) const
		{
			const FCheck* Found = Latest.Find(Key);
			return Found && Found->Ticket == Ticket;
		}

		/** Whether the check of Key with Ticket may report; if so it is over, and a later cancel leaves it alone. */
		bool Finish(const FString& Key, int32 Ticket)
		{
			if (!IsLatest(Key, Ticket))
			{
				return false;
			}
			Latest.Remove(Key);
			return true;
		}

		/** Every check running now ends without a result; those with a cancel handler are told. */
		void CancelAll()
		{
			TMap<FString, FCheck> Cancelled = MoveTemp(Latest);
			Latest.Reset();
			++Cancels;
			// The handlers may start new checks: they go into the emptied table.
			for (TPair<FString, FCheck>& Check : Cancelled)
			{
				if (Check.Value.OnCancelled)
				{
					Check.Value.OnCancelled();
				}
			}
		}

		/** How many times everything was cancelled; any thread. */
		uint32 GetCancelCount() const { return Cancels.load(); }

	private:
		struct FCheck
		{
			int32 Ticket = 0;
			TFunction<void()> OnCancelled;
		};

		int32 LastTicket = 0;
		TMap<FString, FCheck> Latest;
		std::atomic<uint32> Cancels{0};
	};

	/** The generations of the status and plug-in content checks, game thread only but for GetCancelCount. */
	FCheckGenerations& GetCheckGenerations();

	/**
	 * The MD5 text of each of Paths (empty for a file that cannot be read), hashed across the worker threads; unset
	 * when all transfers were cancelled after the cancel count was CancelCount, in which case every worker stops at
	 * the end of the file it is reading.
	 */
	TOptional<TArray<FString>> HashFilesMd5(const TArray<FString>& Paths, uint32 CancelCount);
}
