#pragma once

#include "CoreTypes.h"
#include "Delegates/Delegate.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"

#include <atomic>
#include <mutex>

// Called with the frame's delta time; returning false removes the ticker.
DECLARE_DELEGATE_RetVal_OneParam(bool, FTickerDelegate, float);

/**
 * The thread-safe ticker: tickers can be added and removed from any thread and are called on the thread that ticks
 * (the game thread for the core ticker). A ticker added during a tick is first called on the next one; a ticker with
 * a delay is called once that much ticked time has passed, and then after each further delay.
 */
class CORE_API FTSTicker
{
public:
	struct FElement
	{
		double FireTime = 0.0;
		float DelayTime = 0.0f;
		FTickerDelegate Delegate;
		std::atomic<bool> bRemoved{false};
	};
	// Valid while the ticker is registered.
	typedef TWeakPtr<FElement> FDelegateHandle;

	// The engine loop ticks this one once per frame.
	static FTSTicker& GetCoreTicker();

	FTSTicker();
	~FTSTicker();
	FTSTicker(const FTSTicker&) = delete;
	FTSTicker& operator=(const FTSTicker&) = delete;

	FDelegateHandle AddTicker(const FTickerDelegate& InDelegate, float InDelay = 0.0f);
	FDelegateHandle AddTicker(const TCHAR* InName, float InDelay, TUniqueFunction<bool(float)> Function);
	// Safe from any thread and from inside a ticker; a removed ticker is not called again.
	static void RemoveTicker(FDelegateHandle Handle);

	void Tick(float DeltaTime);
	void Reset();

private:
	std::mutex Mutex;
	TArray<TSharedPtr<FElement>> Elements;
	double CurrentTime = 0.0;
};
