#include "Stats/Stats.h"
#include "Containers/UnrealString.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace
{
	struct FCounterRegistry
	{
		std::mutex Mutex;
		std::map<std::u16string, std::unique_ptr<FStandInStatCounter>> Counters;
	};

	FCounterRegistry& GetRegistry()
	{
		// Never destroyed: counters are cached by modules whose static data may outlive Core's.
		static FCounterRegistry* Registry = new FCounterRegistry();
		return *Registry;
	}
}

FStandInStatCounter& FStandInStats::FindOrAddCounter(const TCHAR* StatName)
{
	FCounterRegistry& Registry = GetRegistry();
	const std::lock_guard<std::mutex> Lock(Registry.Mutex);
	std::unique_ptr<FStandInStatCounter>& Counter = Registry.Counters[StatName];
	if (!Counter)
	{
		Counter = std::make_unique<FStandInStatCounter>();
	}
	return *Counter;
}

bool FStandInStats::GetCounterValue(const TCHAR* StatName, int64& OutValue)
{
	FCounterRegistry& Registry = GetRegistry();
	const std::lock_guard<std::mutex> Lock(Registry.Mutex);
	const auto Found = Registry.Counters.find(StatName);
	if (Found == Registry.Counters.end())
	{
		return false;
	}
	OutValue = Found->second->Get();
	return true;
}

void FStandInStats::ResetCounters()
{
	FCounterRegistry& Registry = GetRegistry();
	const std::lock_guard<std::mutex> Lock(Registry.Mutex);
	for (const auto& Entry : Registry.Counters)
	{
		Entry.second->Set(0);
	}
}
