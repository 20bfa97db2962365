/*
 * Keeps a log category's name together with its current verbosity threshold, which logging code
 * tests before it builds a line. The threshold is a relaxed atomic: threads can read and change it
 * without a lock, but doing so orders no other memory. The template layer supplies the starting
 * threshold as a compile-time argument.
 */
#pragma once

#include "CoreTypes.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

#include <atomic>

class CORE_API FLogCategoryBase
{
public:
	FLogCategoryBase(const TCHAR* InCategoryName, ELogVerbosity::Type InDefaultVerbosity);

	const FName& GetCategoryName() const { return CategoryName; }
	bool IsSuppressed(ELogVerbosity::Type Verbosity) const
	{
		/* Higher values are chattier: with the threshold at Log (5), Verbose (6) is suppressed and
		   Warning (3) passes. */
		return Verbosity > Verbosity_.load(std::memory_order_relaxed);
	}
	ELogVerbosity::Type GetVerbosity() const { return Verbosity_.load(std::memory_order_relaxed); }
	void SetVerbosity(ELogVerbosity::Type NewVerbosity) { Verbosity_.store(NewVerbosity, std::memory_order_relaxed); }

private:
	FName CategoryName;
	std::atomic<ELogVerbosity::Type> Verbosity_;
};

template <ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity>
struct FLogCategory : public FLogCategoryBase
{
	static constexpr ELogVerbosity::Type CompileTimeVerbosity = InCompileTimeVerbosity;
	explicit FLogCategory(const TCHAR* InCategoryName) : FLogCategoryBase(InCategoryName, InDefaultVerbosity) {}
};
