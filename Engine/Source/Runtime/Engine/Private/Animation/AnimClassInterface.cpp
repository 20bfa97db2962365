#include "Animation/AnimClassInterface.h"

#include "Animation/AnimInstance.h"
#include "Animation/AnimNodeBase.h"
#include "Misc/ScopeLock.h"
#include "UObject/UnrealType.h"

namespace
{
	/** The node properties of one native anim instance class. */
	class FNativeAnimClassNodes final : public IAnimClassInterface
	{
	public:
		explicit FNativeAnimClassNodes(TArray<FStructProperty*> InProperties) : Properties(MoveTemp(InProperties)) {}

		virtual const TArray<FStructProperty*>& GetAnimNodeProperties() const override { return Properties; }

	private:
		TArray<FStructProperty*> Properties;
	};

	struct FAnimClassCache
	{
		FCriticalSection Lock;
		TMap<const UClass*, TUniquePtr<FNativeAnimClassNodes>> Classes;
	};

	FAnimClassCache& GetAnimClassCache()
	{
		static FAnimClassCache Cache;
		return Cache;
	}
}

IAnimClassInterface* IAnimClassInterface::GetFromClass(const UClass* InClass)
{
	if (!InClass || !InClass->IsChildOf(UAnimInstance::StaticClass()))
	{
		return nullptr;
	}
	FAnimClassCache& Cache = GetAnimClassCache();
	FScopeLock Lock(&Cache.Lock);
	if (const TUniquePtr<FNativeAnimClassNodes>* Found = Cache.Classes.Find(InClass))
	{
		return Found->Get();
	}
	TArray<FStructProperty*> Properties;
	for (TFieldIterator<FStructProperty> It(InClass); It; ++It)
	{
		if (It->Struct && It->Struct->IsChildOf(FAnimNode_Base::StaticStruct()))
		{
			Properties.Add(*It);
		}
	}
	TUniquePtr<FNativeAnimClassNodes>& Entry = Cache.Classes.Add(InClass);
	if (!Properties.IsEmpty())
	{
		Entry = MakeUnique<FNativeAnimClassNodes>(MoveTemp(Properties));
	}
	return Entry.Get();
}
