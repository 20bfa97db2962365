#include "JsonRelease.h"

namespace
{
	/** The work list of the release running on this thread; null when none runs. */
	thread_local TArray<TSharedPtr<FJsonValue>>* PendingRelease = nullptr;
}

void UE::Json::Private::ReleaseWithoutRecursion(TArray<TSharedPtr<FJsonValue>>& Values)
{
	if (PendingRelease)
	{
		// Called from a destructor inside a running release: the outer loop lets go of these later.
		for (TSharedPtr<FJsonValue>& Value : Values)
		{
			PendingRelease->Add(MoveTemp(Value));
		}
		Values.Empty();
		return;
	}
	TArray<TSharedPtr<FJsonValue>> Work = MoveTemp(Values);
	Values.Empty();
	PendingRelease = &Work;
	while (Work.Num() > 0)
	{
		TSharedPtr<FJsonValue> Last = Work.Pop(EAllowShrinking::No);
		Last.Reset();
	}
	PendingRelease = nullptr;
}
