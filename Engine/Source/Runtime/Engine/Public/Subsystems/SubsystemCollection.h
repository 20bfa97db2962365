#pragma once

#include "CoreMinimal.h"
#include "Templates/Function.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"

class USubsystem;

/** The subsystems of one owner, one instance per class. */
class ENGINE_API FSubsystemCollectionBase
{
public:
	FSubsystemCollectionBase() = default;
	UE_NONCOPYABLE(FSubsystemCollectionBase);

	/**
	 * Creates (unless it exists) and initialises every subsystem class derived from the base class that wants to exist
	 * for Outer. Classes from modules loaded later are not picked up.
	 */
	void Initialize(UObject* NewOuter);
	// Deinitialises the subsystems in the reverse of their creation order and lets them go.
	void Deinitialize();

	// From a subsystem's Initialize: makes sure another subsystem exists and is initialised first.
	USubsystem* InitializeDependency(TSubclassOf<USubsystem> SubsystemClass);
	template <typename TSubsystemClass>
	TSubsystemClass* InitializeDependency()
	{
		return Cast<TSubsystemClass>(InitializeDependency(TSubsystemClass::StaticClass()));
	}

	// The instance of exactly this class, or of a class derived from it.
	USubsystem* GetSubsystemInternal(UClass* SubsystemClass) const;
	UObject* GetOuter() const { return Outer; }
	// In creation order.
	void ForEachSubsystem(TFunctionRef<void(USubsystem*)> Operation) const;

protected:
	explicit FSubsystemCollectionBase(UClass* InBaseType) : BaseType(InBaseType) {}

private:
	USubsystem* AddAndInitializeSubsystem(UClass* SubsystemClass);

	UClass* BaseType = nullptr;
	UObject* Outer = nullptr;
	TArray<USubsystem*> Subsystems;
	bool bPopulating = false;
};

template <typename TBaseType>
class FSubsystemCollection : public FSubsystemCollectionBase
{
public:
	FSubsystemCollection() : FSubsystemCollectionBase(TBaseType::StaticClass()) {}

	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem(const TSubclassOf<TSubsystemClass>& SubsystemClass) const
	{
		return static_cast<TSubsystemClass*>(GetSubsystemInternal(SubsystemClass));
	}
};
