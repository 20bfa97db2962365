/*
 * Runs delegates repeatedly after a delay, on a clock that advances only by the DeltaTime given to
 * Tick. Adding a ticker puts a shared element in the list and returns a handle for removing it.
 * Removal just sets a flag, which Tick honours before each call and sweeps up at its end.
 */
#include "Containers/Ticker.h"

FTSTicker& FTSTicker::GetCoreTicker()
{
	// Never destroyed: tickers left at exit may hold code of modules that are unloaded already.
	static FTSTicker* CoreTicker = new FTSTicker();
	return *CoreTicker;
}

FTSTicker::FTSTicker() = default;
FTSTicker::~FTSTicker() = default;

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const FTickerDelegate& InDelegate, float InDelay)
{
	TSharedPtr<FElement> Element = MakeShared<FElement>();
	Element->Delegate = InDelegate;
	Element->DelayTime = InDelay;
	const std::lock_guard<std::mutex> Lock(Mutex);
	Element->FireTime = CurrentTime + InDelay;
	Elements.Add(Element);
	return FDelegateHandle(Element);
}

FTSTicker::FDelegateHandle FTSTicker::AddTicker(const TCHAR* InName, float InDelay,
	TUniqueFunction<bool(float)> Function)
{
	// A delegate is copied; the move-only function is shared by the copies.
	TSharedRef<TUniqueFunction<bool(float)>> Shared = MakeShared<TUniqueFunction<bool(float)>>(MoveTemp(Function));
	return AddTicker(FTickerDelegate::CreateLambda([Shared](float DeltaTime) { return (*Shared)(DeltaTime); }),
		InDelay);
}

void FTSTicker::RemoveTicker(FDelegateHandle Handle)
{
	if (const TSharedPtr<FElement> Element = Handle.Pin())
	{
		Element->bRemoved = true;
	}
}

// Delegates run on a snapshot with the mutex released, so they may add or remove tickers without
// deadlock; additions wait for a later Tick.
void FTSTicker::Tick(float DeltaTime)
{
	TArray<TSharedPtr<FElement>> Ticking;
	double Now;
	{
		const std::lock_guard<std::mutex> Lock(Mutex);
		CurrentTime += DeltaTime;
		Now = CurrentTime;
		Ticking = Elements;
	}
	for (const TSharedPtr<FElement>& Element : Ticking)
	{
		if (Element->bRemoved || Element->FireTime > Now)
		{
			continue;
		}
		// A weakly bound ticker whose owner is gone is removed.
		const bool bKeep = Element->Delegate.IsBound() && Element->Delegate.Execute(DeltaTime);
		if (!bKeep)
		{
			Element->bRemoved = true;
			continue;
		}
		// The next delay counts from this tick, not from the due time: with steps of 0.25 and a
		// delay of 0.375, calls come at 0.5 and 1.0.
		Element->FireTime = Now + Element->DelayTime;
	}
	const std::lock_guard<std::mutex> Lock(Mutex);
	Elements.RemoveAll([](const TSharedPtr<FElement>& Element) { return Element->bRemoved.load(); });
}

void FTSTicker::Reset()
{
	const std::lock_guard<std::mutex> Lock(Mutex);
	for (const TSharedPtr<FElement>& Element : Elements)
	{
		Element->bRemoved = true;
	}
	Elements.Empty();
}
