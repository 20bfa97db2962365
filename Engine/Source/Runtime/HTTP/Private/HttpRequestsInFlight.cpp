/*
 * Keeps process-wide tallies of HTTP requests per URL, one for running and one for finished
 * requests. A start raises the first; settling lowers it and raises the second under one lock, so
 * a query from another thread sees neither step half done.
 */
#include "Testing/HttpRequestsInFlight.h"
#include "HttpRequestsInFlightRecord.h"

#include "Misc/ScopeLock.h"

namespace
{
	/** Counts by URL: few distinct URLs, and tests ask by a part of them. */
	struct FRequestCounts
	{
		FCriticalSection Lock;
		TMap<FString, int32> InFlight;
		TMap<FString, int32> Completed;
	};

	FRequestCounts& GetCounts()
	{
		static FRequestCounts Counts;
		return Counts;
	}

	int32 Sum(const TMap<FString, int32>& Counts, const FString& UrlPart)
	{
		int32 Total = 0;
		for (const TPair<FString, int32>& Count : Counts)
		{
			Total += UrlPart.IsEmpty() || Count.Key.Contains(UrlPart, ESearchCase::CaseSensitive) ? Count.Value : 0;
		}
		return Total;
	}
}

void UE::Http::Private::NoteRequestStarted(const FString& Url)
{
	FRequestCounts& Counts = GetCounts();
	FScopeLock Guard(&Counts.Lock);
	++Counts.InFlight.FindOrAdd(Url);
}

void UE::Http::Private::NoteRequestSettled(const FString& Url)
{
	FRequestCounts& Counts = GetCounts();
	FScopeLock Guard(&Counts.Lock);
	// A URL is dropped when its count reaches zero, so InFlight holds just the URLs still running.
	// Settling a URL with no start on record still raises Completed.
	if (int32* const InFlight = Counts.InFlight.Find(Url); InFlight && --*InFlight == 0)
	{
		Counts.InFlight.Remove(Url);
	}
	++Counts.Completed.FindOrAdd(Url);
}

int32 FHttpRequestsInFlight::GetNum(const FString& UrlPart)
{
	FRequestCounts& Counts = GetCounts();
	FScopeLock Guard(&Counts.Lock);
	return Sum(Counts.InFlight, UrlPart);
}

int32 FHttpRequestsInFlight::GetNumCompleted(const FString& UrlPart)
{
	FRequestCounts& Counts = GetCounts();
	FScopeLock Guard(&Counts.Lock);
	return Sum(Counts.Completed, UrlPart);
}
