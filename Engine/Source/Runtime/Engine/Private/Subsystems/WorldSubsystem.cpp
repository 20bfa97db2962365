/*
 * Ties subsystems to a world, which is their outer object, and guards the ticking kind with an
 * initialised flag. Creation needs a world outer, the parent class's consent and a supported world
 * type.
 */
#include "Subsystems/WorldSubsystem.h"

#include "Engine/World.h"
#include "UObject/Class.h"

UWorld* UWorldSubsystem::GetWorld() const
{
	return Cast<UWorld>(GetOuter());
}

bool UWorldSubsystem::ShouldCreateSubsystem(UObject* Outer) const
{
	const UWorld* World = Cast<UWorld>(Outer);
	return World && Super::ShouldCreateSubsystem(Outer) && DoesSupportWorldType(World->WorldType);
}

bool UWorldSubsystem::DoesSupportWorldType(const EWorldType::Type WorldType) const
{
	// Preview and GameRPC worlds get no subsystem from this default.
	return WorldType == EWorldType::Game || WorldType == EWorldType::Editor || WorldType == EWorldType::PIE;
}

ETickableTickType UTickableWorldSubsystem::GetTickableTickType() const
{
	// The class default object is never initialised, so it must not tick.
	return HasAnyFlags(RF_ClassDefaultObject) ? ETickableTickType::Never : ETickableTickType::Conditional;
}

void UTickableWorldSubsystem::Tick(float DeltaTime)
{
	checkf(bInitialized, TEXT("%s ticked before it was initialised"), *GetName());
}

TStatId UTickableWorldSubsystem::GetStatId() const
{
	// Concrete subclasses have to override this.
	checkf(false, TEXT("%s does not override GetStatId"), *GetClass()->GetName());
	return TStatId();
}

void UTickableWorldSubsystem::Initialize(FSubsystemCollectionBase& Collection)
{
	Super::Initialize(Collection);
	bInitialized = true;
}

void UTickableWorldSubsystem::Deinitialize()
{
	// Cleared before the parent shuts down, so a later Tick trips the check.
	bInitialized = false;
	Super::Deinitialize();
}
