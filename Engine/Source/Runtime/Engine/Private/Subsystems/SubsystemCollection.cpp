/*
 * Creates, finds and shuts down the subsystems that belong to one outer object. Initialize creates
 * an instance for each eligible class derived from BaseType, and a subsystem may pull in another
 * early through InitializeDependency. Both routes meet in AddAndInitializeSubsystem, which keeps
 * one instance per exact class.
 */
#include "Subsystems/SubsystemCollection.h"

#include "Subsystems/Subsystem.h"
#include "UObject/UObjectHash.h"

void FSubsystemCollectionBase::Initialize(UObject* NewOuter)
{
	// A second call does nothing until Deinitialize has cleared Outer.
	if (Outer)
	{
		return;
	}
	Outer = NewOuter;
	bPopulating = true;
	TArray<UClass*> Classes;
	GetDerivedClasses(BaseType, Classes, true);
	for (UClass* Class : Classes)
	{
		AddAndInitializeSubsystem(Class);
	}
	bPopulating = false;
}

void FSubsystemCollectionBase::Deinitialize()
{
	// Last created goes first.
	for (int32 Index = Subsystems.Num() - 1; Index >= 0; --Index)
	{
		Subsystems[Index]->Deinitialize();
		Subsystems[Index]->RemoveFromRoot();
		Subsystems[Index]->MarkAsGarbage();
	}
	Subsystems.Reset();
	Outer = nullptr;
}

USubsystem* FSubsystemCollectionBase::InitializeDependency(TSubclassOf<USubsystem> SubsystemClass)
{
	if (!ensureMsgf(bPopulating, TEXT("InitializeDependency is only valid while subsystems are being initialised")))
	{
		return nullptr;
	}
	return AddAndInitializeSubsystem(SubsystemClass);
}

USubsystem* FSubsystemCollectionBase::AddAndInitializeSubsystem(UClass* SubsystemClass)
{
	if (!SubsystemClass || SubsystemClass->HasAnyClassFlags(CLASS_Abstract) || !SubsystemClass->IsChildOf(BaseType))
	{
		return nullptr;
	}
	for (USubsystem* Existing : Subsystems)
	{
		if (Existing->GetClass() == SubsystemClass)
		{
			return Existing;
		}
	}
	// The class default object decides, so a refusal costs no instance.
	const USubsystem* Default = SubsystemClass->GetDefaultObject<USubsystem>();
	if (!Default->ShouldCreateSubsystem(Outer))
	{
		return nullptr;
	}
	USubsystem* Subsystem = NewObject<USubsystem>(Outer, SubsystemClass);
	Subsystem->AddToRoot();
	// Added before Initialize runs, so subsystems that depend on each other find the existing
	// entry instead of recursing forever.
	Subsystems.Add(Subsystem);
	Subsystem->Initialize(*this);
	return Subsystem;
}

USubsystem* FSubsystemCollectionBase::GetSubsystemInternal(UClass* SubsystemClass) const
{
	if (!SubsystemClass)
	{
		return nullptr;
	}
	for (USubsystem* Subsystem : Subsystems)
	{
		// IsA also accepts derived classes, so asking for a base class returns the first match in
		// creation order.
		if (Subsystem->IsA(SubsystemClass))
		{
			return Subsystem;
		}
	}
	return nullptr;
}

void FSubsystemCollectionBase::ForEachSubsystem(TFunctionRef<void(USubsystem*)> Operation) const
{
	// The copy keeps the loop steady if Operation changes the collection.
	const TArray<USubsystem*> Snapshot = Subsystems;
	for (USubsystem* Subsystem : Snapshot)
	{
		Operation(Subsystem);
	}
}
