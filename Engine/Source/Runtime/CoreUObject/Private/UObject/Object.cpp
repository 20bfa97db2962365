/*
 * Implements the base object: its identity, its place in the outer tree, its life cycle, and its
 * hooks for saving, editing and calling functions. An initializer supplies class, outer, name and
 * flags, and the object then enters the global registry, which serves lookups by outer and name
 * and holds the root marks. Paths, packages and template checks are worked out by walking the
 * outer chain. Edits go through Modify before the change, which marks the package dirty and may
 * record the object for undo, and through the PostEditChange functions after it.
 */
#include "UObject/Object.h"

#include "Misc/ITransaction.h"

#include "UObject/Class.h"
#include "UObject/ObjectRegistry.h"
#include "UObject/Package.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtr.h"
#include "Serialization/Archive.h"

DEFINE_LOG_CATEGORY_STATIC(LogObject, Log, All);

UObject::UObject()
{
	// A constructor without arguments has no other way to learn its class, outer and name, so an
	// initializer must be current while it runs.
	FObjectInitializer* Initializer = FObjectInitializer::GetCurrent();
	checkf(Initializer != nullptr, TEXT("UObjects are created with NewObject, not with new or on the stack"));
	InitializeFrom(*Initializer);
}

UObject::UObject(const FObjectInitializer& ObjectInitializer)
{
	InitializeFrom(ObjectInitializer);
}

void UObject::InitializeFrom(const FObjectInitializer& ObjectInitializer)
{
	ClassPrivate = ObjectInitializer.GetClass();
	OuterPrivate = ObjectInitializer.GetOuter();
	NamePrivate = ObjectInitializer.GetName();
	ObjectFlags = ObjectInitializer.GetFlags();
	// Registration comes last because the registry finds objects by outer and name, which must be
	// set by then.
	FUObjectRegistry::Get().Register(this, ObjectInitializer.GetObjMemory() == nullptr);
}

UObject::~UObject()
{
	if (InternalIndex != INDEX_NONE)
	{
		FUObjectRegistry::Get().Unregister(this);
	}
}

UPackage* UObject::GetOutermost() const
{
	const UObject* Top = this;
	while (Top->GetOuter())
	{
		Top = Top->GetOuter();
	}
	// The top of the chain may be something other than a package, for example an object created
	// without an outer; the result is then null.
	return Top->IsA(UPackage::StaticClass()) ? static_cast<UPackage*>(const_cast<UObject*>(Top)) : nullptr;
}

UObject* UObject::GetOutermostObject() const
{
	UObject* Top = const_cast<UObject*>(this);
	// Stops one step below the package. A package, or an object without an outer, returns itself.
	while (Top->GetOuter() && !Top->GetOuter()->IsA(UPackage::StaticClass()))
	{
		Top = Top->GetOuter();
	}
	return Top;
}

FString UObject::GetPathName(const UObject* StopOuter) const
{
	if (this == StopOuter)
	{
		return TEXT("None");
	}
	if (!OuterPrivate || OuterPrivate == StopOuter)
	{
		return GetName();
	}
	// Builds the path from the outside in. For package /Game/Map holding Map, which holds Level,
	// which holds Actor, the result is /Game/Map.Map:Level.Actor: the colon appears once, at the
	// step from the package's direct child to its sub-object, and deeper steps use dots again.
	FString Path = OuterPrivate->GetPathName(StopOuter);
	// An object inside a non-package object that is itself directly inside a package uses ':' (a sub-object).
	const bool bSubObject = OuterPrivate->GetClass() != UPackage::StaticClass() && OuterPrivate->GetOuter()
		&& OuterPrivate->GetOuter()->GetClass() == UPackage::StaticClass();
	Path += bSubObject ? TEXT(":") : TEXT(".");
	Path += GetName();
	return Path;
}

FString UObject::GetFullName(const UObject* StopOuter) const
{
	return (ClassPrivate ? ClassPrivate->GetName() : FString(TEXT("None"))) + TEXT(" ") + GetPathName(StopOuter);
}

bool UObject::IsIn(const UObject* SomeOuter) const
{
	// Starts at the outer, so an object is not inside itself.
	for (const UObject* Outer = OuterPrivate; Outer; Outer = Outer->GetOuter())
	{
		if (Outer == SomeOuter)
		{
			return true;
		}
	}
	return false;
}

UObject* UObject::GetTypedOuter(const UClass* Target) const
{
	for (UObject* Outer = OuterPrivate; Outer; Outer = Outer->GetOuter())
	{
		if (Outer->IsA(Target))
		{
			return Outer;
		}
	}
	return nullptr;
}

// A null NewOuter keeps the outer and a null NewName asks for a unique one. It fails without
// changing anything if another object already has that name in the target outer; finding itself
// there is no conflict.
bool UObject::Rename(const TCHAR* NewName, UObject* NewOuter, uint32 Flags)
{
	UObject* const TargetOuter = NewOuter ? NewOuter : OuterPrivate;
	const FName TargetName = NewName ? FName(NewName) : MakeUniqueObjectName(TargetOuter, GetClass());
	UObject* Existing = FUObjectRegistry::Get().Find(TargetOuter, TargetName);
	if (Existing && Existing != this)
	{
		return false;
	}
	// A test run ends after the conflict check and before the first change.
	if (Flags & REN_Test)
	{
		return true;
	}
	// The old place is noted before Rehash moves the object, because PostRename has to be told
	// about it.
	UObject* const OldOuter = OuterPrivate;
	const FName OldName = NamePrivate;
	FUObjectRegistry::Get().Rehash(this, TargetOuter, TargetName);
	if (!(Flags & REN_DoNotDirty))
	{
		MarkPackageDirty();
	}
	PostRename(OldOuter, OldName);
	return true;
}

bool UObject::IsTemplate(EObjectFlags TemplateTypes) const
{
	// The outers count too, so a sub-object of a class default object is a template even without
	// the flag itself.
	for (const UObject* Object = this; Object; Object = Object->GetOuter())
	{
		if (Object->HasAnyFlags(TemplateTypes))
		{
			return true;
		}
	}
	return false;
}

bool UObject::IsA(const UClass* SomeBase) const
{
	return ClassPrivate && ClassPrivate->IsChildOf(SomeBase);
}

UObject* UObject::GetArchetype() const
{
	// A class default object has no archetype, so Serialize passes null defaults for it instead of
	// comparing it with itself.
	return HasAnyFlags(RF_ClassDefaultObject) || !ClassPrivate ? nullptr : ClassPrivate->GetDefaultObject();
}

void UObject::AddToRoot()
{
	// The lock covers both the lookup and the change of the item. An object without a registry
	// item is left alone.
	std::lock_guard Lock(FUObjectRegistry::Get().GetMutex());
	if (FUObjectRegistry::FItem* Item = FUObjectRegistry::Get().GetItem(this))
	{
		Item->bRooted = true;
	}
}

void UObject::RemoveFromRoot()
{
	std::lock_guard Lock(FUObjectRegistry::Get().GetMutex());
	if (FUObjectRegistry::FItem* Item = FUObjectRegistry::Get().GetItem(this))
	{
		Item->bRooted = false;
	}
}

bool UObject::IsRooted() const
{
	std::lock_guard Lock(FUObjectRegistry::Get().GetMutex());
	const FUObjectRegistry::FItem* Item = FUObjectRegistry::Get().GetItem(this);
	return Item && Item->bRooted;
}

void UObject::MarkAsGarbage()
{
	// Only sets a flag: the object stays in memory and registered, but IsValid turns false and
	// Modify no longer records it.
	SetFlags(RF_MirroredGarbage);
}

void UObject::ClearGarbage()
{
	ClearFlags(RF_MirroredGarbage);
}

bool UObject::IsValidLowLevel() const
{
	return InternalIndex != INDEX_NONE && ClassPrivate != nullptr;
}

bool UObject::ConditionalBeginDestroy()
{
	if (HasAnyFlags(RF_BeginDestroyed))
	{
		return false;
	}
	// The flag is set before the virtual call, so a nested call from within BeginDestroy returns
	// false instead of starting again.
	SetFlags(RF_BeginDestroyed);
	BeginDestroy();
	return true;
}

void UObject::PostInitProperties()
{
}

void UObject::PostLoad()
{
}

void UObject::BeginDestroy()
{
}

void UObject::FinishDestroy()
{
	SetFlags(RF_FinishDestroyed);
}

void UObject::Serialize(FArchive& Ar)
{
	// The archetype supplies the default values the properties are serialized against, and its
	// class tells how to read them.
	const UObject* Archetype = GetArchetype();
	GetClass()->SerializeTaggedProperties(Ar, reinterpret_cast<uint8*>(this),
		Archetype ? Archetype->GetClass() : nullptr, reinterpret_cast<const uint8*>(Archetype));
}

void UObject::Serialize(FStructuredArchive::FRecord Record)
{
	Serialize(Record.GetUnderlyingArchive());
}

void UObject::PreSave(FObjectPreSaveContext SaveContext)
{
}

// The result says whether the object was recorded for undo, not whether the package was marked
// dirty: without an open transaction it is false even if the package was marked.
bool UObject::Modify(bool bAlwaysMarkDirty)
{
	if (bAlwaysMarkDirty)
	{
		MarkPackageDirty();
	}
	// Only objects made undoable (assets as the editor creates them) are recorded in the open transaction.
	if (!GUndo || !HasAnyFlags(RF_Transactional) || HasAnyFlags(EObjectFlags(RF_BeginDestroyed | RF_MirroredGarbage)))
	{
		return false;
	}
	return GUndo->SaveObject(this);
}

bool UObject::IsAsset() const
{
	// An asset is a public object directly inside a package other than the transient one.
	// Sub-objects fail the package test, and templates and transient objects fail the flag test.
	return HasAnyFlags(RF_Public)
		&& !HasAnyFlags(EObjectFlags(RF_ClassDefaultObject | RF_Transient | RF_ArchetypeObject)) && OuterPrivate
		&& OuterPrivate->IsA(UPackage::StaticClass()) && OuterPrivate != GetTransientPackage();
}

FPrimaryAssetId UObject::GetPrimaryAssetId() const
{
	return FPrimaryAssetId();
}

#if WITH_EDITOR
void UObject::PreEditChange(FProperty* PropertyAboutToChange)
{
	// Runs before the new value is written, so an open transaction can record the old state.
	Modify();
}

void UObject::PreEditChange(FEditPropertyChain& PropertyAboutToChange)
{
	PreEditChange(PropertyAboutToChange.GetActiveNode() ? PropertyAboutToChange.GetActiveNode()->GetValue() : nullptr);
}

void UObject::PostEditChange()
{
	// A null property means that no particular property is named, so overrides must be prepared
	// for null.
	FPropertyChangedEvent Event(nullptr);
	PostEditChangeProperty(Event);
}

void UObject::PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent)
{
}

void UObject::PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent)
{
	// The engine forwards a chain event to the single-property handler with the member property made active.
	FPropertyChangedEvent Event(PropertyChangedEvent.Property, PropertyChangedEvent.ChangeType);
	Event.SetActiveMemberProperty(PropertyChangedEvent.MemberProperty);
	PostEditChangeProperty(Event);
}

void UObject::PostEditUndo()
{
	// Undo can change several properties at once, so it is reported as a change without a named
	// property.
	PostEditChange();
}

bool UObject::CanEditChange(const FProperty* InProperty) const
{
	return InProperty && InProperty->HasAnyPropertyFlags(CPF_Edit) && !InProperty->HasAnyPropertyFlags(CPF_EditConst);
}
#endif

UFunction* UObject::FindFunction(FName InName) const
{
	return ClassPrivate ? ClassPrivate->FindFunctionByName(InName) : nullptr;
}

UFunction* UObject::FindFunctionChecked(FName InName) const
{
	UFunction* Function = FindFunction(InName);
	checkf(Function != nullptr, TEXT("Failed to find function %s in %s"), *InName.ToString(), *GetFullName());
	return Function;
}

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	check(Function != nullptr);
	Function->Invoke(this, Parms);
}

int32 UObject::GetLinkerCustomVersion(const FGuid& CustomVersionKey) const
{
	// A package with a linker answers with the version stored for it, and -1 means it has none for
	// this key. Without such a package the object is taken as current, so the version registered
	// in the running code is returned.
	const UPackage* Package = GetOutermost();
	if (Package && Package->HasLinker())
	{
		const FCustomVersion* Version = Package->GetLinkerCustomVersions().GetVersion(CustomVersionKey);
		return Version ? Version->Version : -1;
	}
	const TOptional<FCustomVersion> Current = FCurrentCustomVersions::Get(CustomVersionKey);
	return Current.IsSet() ? Current.GetValue().Version : -1;
}

bool UObject::MarkPackageDirty() const
{
	UPackage* Package = GetOutermost();
	// Transient objects and those in the transient package or in none mark nothing, and false
	// tells the caller so.
	if (!Package || Package == GetTransientPackage() || HasAnyFlags(RF_Transient))
	{
		return false;
	}
	Package->SetDirtyFlag(true);
	return true;
}

UObject* UObject::CreateDefaultSubobject(FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault,
	bool bIsRequired, bool bIsTransient)
{
	const EObjectFlags Inherited =
		EObjectFlags(ObjectFlags & (RF_ClassDefaultObject | RF_ArchetypeObject | RF_Transient | RF_Public));
	// The class default flag is turned into the archetype flag, since the sub-object is a template
	// but not the default object of its own class. An owner with RF_ClassDefaultObject and
	// RF_Public thus yields RF_DefaultSubObject, RF_ArchetypeObject and RF_Public. The transient
	// flag comes from the owner or from bIsTransient.
	const EObjectFlags SubFlags = EObjectFlags(RF_DefaultSubObject | (bIsTransient ? RF_Transient : RF_NoFlags)
		| (Inherited & ~RF_ClassDefaultObject)
		| ((Inherited & RF_ClassDefaultObject) ? RF_ArchetypeObject : RF_NoFlags));
	return NewObject<UObject>(this, ClassToCreateByDefault, SubobjectName, SubFlags);
}

// Accepts null, so callers need no check of their own before it.
bool IsValid(const UObject* Test)
{
	return Test != nullptr && !Test->HasAnyFlags(RF_MirroredGarbage);
}

FWeakObjectPtr MakeDelegateObjectGuard(const UObject* Owner)
{
	// A weak pointer lets a delegate notice that its owner is gone without keeping the owner
	// alive.
	return FWeakObjectPtr(Owner);
}
