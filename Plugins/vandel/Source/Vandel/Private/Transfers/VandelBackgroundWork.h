// Hashing and the parse of large replies leave the game thread; their results come back to it.
#pragma once

#include "CoreMinimal.h"
#include "Async/Async.h"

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
	 * all transfers, leaves an older check's result without effect.
	 */
	class FCheckGenerations
	{
	public:
		/** Starts a check of Key and returns its ticket. */
		int32 Start(const FString& Key)
		{
			const int32 Ticket = ++LastTicket;
			Latest.Add(Key, Ticket);
			return Ticket;
		}

		/** Whether the check of Key with Ticket is still the one that may report. */
		bool IsLatest(const FString& Key, int32 Ticket) const
		{
			const int32* Found = Latest.Find(Key);
			return Found && *Found == Ticket;
		}

		/** Every check running now ends without a result. */
		void CancelAll() { Latest.Reset(); }

	private:
		int32 LastTicket = 0;
		TMap<FString, int32> Latest;
	};

	/** The generations of the status and plug-in content checks, game thread only. */
	FCheckGenerations& GetCheckGenerations();
}
