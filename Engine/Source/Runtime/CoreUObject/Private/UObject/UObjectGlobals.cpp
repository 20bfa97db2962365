/*
 * Creates, finds, loads, copies and destroys objects, with FUObjectRegistry as the shared index.
 * StaticConstructObject_Internal allocates memory for the full class, publishes its arguments
 * through a thread-local FObjectInitializer while the native constructor runs, then fills in
 * script properties and template values. Lookups go through the registry by outer and name;
 * loading tries such a lookup before and after bringing in the package. CollectGarbage destroys
 * marked objects that nothing keeps, together with their contents and instances, in a computed
 * order. The intrinsic classes underlie all of this and are built on the first StaticClass call.
 */
#include "UObject/UObjectGlobals.h"

#include "Misc/PackageName.h"
#include "UObject/Class.h"
#include "UObject/GCObject.h"
#include "UObject/Interface.h"
#include "UObject/ObjectRegistry.h"
#include "UObject/Package.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"
#include "Serialization/ObjectReader.h"
#include "Serialization/ObjectWriter.h"

#include <atomic>
#include <new>
#include <set>

DEFINE_LOG_CATEGORY_STATIC(LogUObjectGlobals, Log, All);

namespace
{
	thread_local FObjectInitializer* GCurrentInitializer = nullptr;
	std::atomic<bool> GIsCollecting = false;

	// The classes of the object system itself, made in one go so that none of them needs another to exist first.
	struct FIntrinsicClasses
	{
		UClass* Object;
		UClass* Field;
		UClass* Struct;
		UClass* ScriptStruct;
		UClass* Class;
		UClass* Enum;
		UClass* Function;
		UClass* Package;
		UClass* Interface;
	};

	// Makes a class object for the C++ type T, taking size, alignment and constructor from T
	// itself. Super must already be made, since its ClassWithin is read here.
	template <typename T>
	UClass* MakeIntrinsicClass(const TCHAR* Name, UClass* Super, EClassFlags Flags)
	{
		// Class and outer are null because neither UClass's own class object nor the core package
		// can be relied on yet; MakeIntrinsicClasses fills them in later.
		UClass* Class = UE::CoreUObject::Private::NewInternalObject<UClass>(nullptr, nullptr, FName(Name),
			EObjectFlags(RF_Public | RF_MarkAsNative));
		Class->SetSuperStruct(Super);
		Class->SetPropertiesSize(sizeof(T));
		Class->SetMinAlignment(alignof(T));
		Class->ClassConstructor = &T::__DefaultConstructor;
		Class->ClassFlags = EClassFlags(Flags | CLASS_Native | CLASS_Intrinsic);
		// The root points at itself and the others inherit that, so ClassWithin ends up as Object
		// for the whole set.
		Class->ClassWithin = Super ? Super->ClassWithin : Class;
		return Class;
	}

	FIntrinsicClasses MakeIntrinsicClasses()
	{
		FIntrinsicClasses Classes;
		Classes.Object = MakeIntrinsicClass<UObject>(TEXT("Object"), nullptr, CLASS_None);
		Classes.Field = MakeIntrinsicClass<UField>(TEXT("Field"), Classes.Object, CLASS_Abstract);
		Classes.Struct = MakeIntrinsicClass<UStruct>(TEXT("Struct"), Classes.Field, CLASS_None);
		Classes.ScriptStruct = MakeIntrinsicClass<UScriptStruct>(TEXT("ScriptStruct"), Classes.Struct, CLASS_None);
		Classes.Class = MakeIntrinsicClass<UClass>(TEXT("Class"), Classes.Struct, CLASS_None);
		Classes.Enum = MakeIntrinsicClass<UEnum>(TEXT("Enum"), Classes.Field, CLASS_None);
		Classes.Function = MakeIntrinsicClass<UFunction>(TEXT("Function"), Classes.Struct, CLASS_None);
		Classes.Package = MakeIntrinsicClass<UPackage>(TEXT("Package"), Classes.Object, CLASS_None);
		Classes.Interface = MakeIntrinsicClass<UInterface>(TEXT("Interface"), Classes.Object,
			EClassFlags(CLASS_Abstract | CLASS_Interface));

		// Uses Classes.Package directly: UPackage::StaticClass() would re-enter the static
		// initialization that is still running in GetIntrinsicClasses.
		UPackage* CorePackage = UE::CoreUObject::Private::NewInternalObject<UPackage>(Classes.Package, nullptr,
			FName(TEXT("/Script/CoreUObject")), EObjectFlags(RF_Public | RF_MarkAsNative));
		for (UClass* Class : {Classes.Object, Classes.Field, Classes.Struct, Classes.ScriptStruct, Classes.Class,
				 Classes.Enum, Classes.Function, Classes.Package, Classes.Interface})
		{
			// UClass exists now, so every class here, UClass included, gets it as its class.
			// Rehash then files the object under the core package with the same name.
			FUObjectRegistry::SetIdentity(Class, Classes.Class, Class->GetOuter(), Class->GetFName());
			FUObjectRegistry::Get().Rehash(Class, CorePackage, Class->GetFName());
		}
		return Classes;
	}

	const FIntrinsicClasses& GetIntrinsicClasses()
	{
		static const FIntrinsicClasses Classes = MakeIntrinsicClasses();
		return Classes;
	}

	// Size and alignment come from Class, which may be a script class larger than its native part.
	// The zero fill covers that tail until its properties are initialized.
	void* AllocateObjectMemory(const UClass* Class)
	{
		const size_t Size = static_cast<size_t>(Class->GetPropertiesSize());
		void* Memory = ::operator new(Size, std::align_val_t(static_cast<size_t>(Class->GetMinAlignment())));
		std::memset(Memory, 0, Size);
		return Memory;
	}

	// Class must be the one used for the allocation, as aligned delete needs the same alignment
	// that was passed to new.
	void FreeObjectMemory(void* Memory, const UClass* Class)
	{
		::operator delete(Memory, std::align_val_t(static_cast<size_t>(Class->GetMinAlignment())));
	}

	// Properties that script classes add after the native part of the object.
	template <typename FunctionType>
	void ForEachScriptProperty(const UClass* Class, FunctionType&& Function)
	{
		const UClass* Native = Class->GetNativeClass();
		// Climbs from Class to just below its native class. ExcludeSuper keeps each step to the
		// struct's own properties, so none is visited twice.
		for (const UStruct* Struct = Class; Struct && Struct != Native; Struct = Struct->GetSuperStruct())
		{
			for (TFieldIterator<FProperty> It(Struct, EFieldIteratorFlags::ExcludeSuper); It; ++It)
			{
				Function(*It);
			}
		}
	}

	// 0 for a struct whose values hold no other struct's values; otherwise one more than the deepest struct they hold.
	int32 GetStructUseDepth(const UStruct* Struct, TMap<const UStruct*, int32>& Memo)
	{
		if (const int32* Known = Memo.Find(Struct))
		{
			return *Known;
		}
		// A struct that holds arrays of itself is counted once.
		Memo.Add(Struct, 0);
		// If A holds an array of B and B holds C, then C gets 0, B gets 1 and A gets 2.
		int32 Depth = 0;
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			const FProperty* Property = *It;
			if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
			{
				Property = Array->Inner;
			}
			if (const FStructProperty* Held = CastField<FStructProperty>(Property); Held && Held->Struct)
			{
				Depth = FMath::Max(Depth, 1 + GetStructUseDepth(Held->Struct, Memo));
			}
		}
		Memo.Add(Struct, Depth);
		return Depth;
	}

	// Runs the destroy notifications, then takes the object apart in the reverse of construction:
	// script properties first, then the C++ destructor, then the memory.
	void DestroyObject(UObject* Object)
	{
		// Class and bPlain are read up front, because the object cannot be asked once it is
		// destroyed.
		UClass* const Class = Object->GetClass();
		FUObjectRegistry::FItem* Item = FUObjectRegistry::Get().GetItem(Object);
		const bool bPlain = Item && Item->bPlainAllocation;
		Object->ConditionalBeginDestroy();
		Object->FinishDestroy();
		// The C++ destructor knows only native members, so values added by script classes are
		// destroyed by hand.
		ForEachScriptProperty(Class, [Object](FProperty* Property) { Property->DestroyValue_InContainer(Object); });
		if (bPlain)
		{
			delete Object;
			return;
		}
		Object->~UObject();
		FreeObjectMemory(Object, Class);
	}
}

// The first call to any of these accessors builds all the intrinsic classes; later calls read the
// finished table.
UClass* UObject::StaticClass()
{
	return GetIntrinsicClasses().Object;
}
UClass* UField::StaticClass()
{
	return GetIntrinsicClasses().Field;
}
UClass* UStruct::StaticClass()
{
	return GetIntrinsicClasses().Struct;
}
UClass* UScriptStruct::StaticClass()
{
	return GetIntrinsicClasses().ScriptStruct;
}
UClass* UClass::StaticClass()
{
	return GetIntrinsicClasses().Class;
}
UClass* UEnum::StaticClass()
{
	return GetIntrinsicClasses().Enum;
}
UClass* UFunction::StaticClass()
{
	return GetIntrinsicClasses().Function;
}
UClass* UPackage::StaticClass()
{
	return GetIntrinsicClasses().Package;
}
UClass* UInterface::StaticClass()
{
	return GetIntrinsicClasses().Interface;
}

// These specializations forward to the member functions, so StaticClass<UClass>() and
// UClass::StaticClass() give the same pointer.
template <>
UE_GENERATED_EXPORT UClass* StaticClass<UObject>()
{
	return UObject::StaticClass();
}
template <>
UE_GENERATED_EXPORT UClass* StaticClass<UField>()
{
	return UField::StaticClass();
}
template <>
UE_GENERATED_EXPORT UClass* StaticClass<UStruct>()
{
	return UStruct::StaticClass();
}
template <>
UE_GENERATED_EXPORT UClass* StaticClass<UScriptStruct>()
{
	return UScriptStruct::StaticClass();
}
template <>
UE_GENERATED_EXPORT UClass* StaticClass<UClass>()
{
	return UClass::StaticClass();
}
template <>
UE_GENERATED_EXPORT UClass* StaticClass<UEnum>()
{
	return UEnum::StaticClass();
}
template <>
UE_GENERATED_EXPORT UClass* StaticClass<UFunction>()
{
	return UFunction::StaticClass();
}
template <>
UE_GENERATED_EXPORT UClass* StaticClass<UPackage>()
{
	return UPackage::StaticClass();
}
template <>
UE_GENERATED_EXPORT UClass* StaticClass<UInterface>()
{
	return UInterface::StaticClass();
}

// Pushes this initializer. If the constructor of A creates B, Get returns B's initializer until
// B's constructor is done, then A's again. Initializers must therefore be destroyed in reverse
// order on the thread that made them.
FObjectInitializer::FObjectInitializer(void* InMemory, UClass* InClass, UObject* InOuter, FName InName,
	EObjectFlags InFlags)
	: Memory(InMemory), Class(InClass), Outer(InOuter), Name(InName), Flags(InFlags), Previous(GCurrentInitializer)
{
	GCurrentInitializer = this;
}

FObjectInitializer::~FObjectInitializer()
{
	GCurrentInitializer = Previous;
}

FObjectInitializer& FObjectInitializer::Get()
{
	checkf(GCurrentInitializer != nullptr, TEXT("No object is being constructed"));
	return *GCurrentInitializer;
}

FObjectInitializer* FObjectInitializer::GetCurrent()
{
	return GCurrentInitializer;
}

// The lock spans search and creation, so two threads asking for the same name cannot both create
// the package.
UPackage* UE::CoreUObject::Private::FindOrCreateScriptPackage(const FString& PackageName)
{
	std::lock_guard Lock(FUObjectRegistry::Get().GetMutex());
	if (UObject* Existing = FUObjectRegistry::Get().Find(nullptr, FName(*PackageName)))
	{
		return static_cast<UPackage*>(Existing);
	}
	return NewInternalObject<UPackage>(UPackage::StaticClass(), nullptr, FName(*PackageName),
		EObjectFlags(RF_Public | RF_MarkAsNative));
}

UPackage* GetTransientPackage()
{
	// Created once and rooted, so that it outlives collection and can serve as the default outer.
	static UPackage* const Package = []()
	{
		UPackage* Result = UE::CoreUObject::Private::NewInternalObject<UPackage>(UPackage::StaticClass(), nullptr,
			FName(TEXT("/Engine/Transient")), EObjectFlags(RF_Transient | RF_Public));
		Result->AddToRoot();
		return Result;
	}();
	return Package;
}

// Counter is shared by all names and never reset: if Foo gets Foo_7, the next request for Bar
// tries Bar_8. Taken names are skipped by trying the next number.
FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
	static std::atomic<int32> Counter = 0;
	const FString Base = BaseName.IsNone() ? (Class ? Class->GetName() : FString(TEXT("Object"))) : BaseName.ToString();
	while (true)
	{
		const FName Candidate(*FString::Printf(TEXT("%s_%d"), *Base, Counter++));
		if (!FUObjectRegistry::Get().Find(Outer, Candidate))
		{
			return Candidate;
		}
	}
}

// Builds an object in stages: check the class, settle outer and name, allocate, run the native
// constructor, initialize script properties, copy from the template, notify. Returns null for a
// missing class, an abstract class or a name clash with an unrelated class.
UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params)
{
	UClass* const Class = const_cast<UClass*>(Params.Class);
	if (!Class)
	{
		UE_LOG(LogUObjectGlobals, Error, TEXT("NewObject without a class"));
		return nullptr;
	}
	const bool bIsDefaultObject = (Params.SetFlags & RF_ClassDefaultObject) != 0;
	if (Class->HasAnyClassFlags(CLASS_Abstract) && !bIsDefaultObject)
	{
		UE_LOG(LogUObjectGlobals, Error, TEXT("Cannot create an object of the abstract class %s"), *Class->GetName());
		return nullptr;
	}
	// Packages are outermost; everything else without an outer goes into the transient package.
	UObject* const Outer =
		Params.Outer || Class->IsChildOf(UPackage::StaticClass()) ? Params.Outer : GetTransientPackage();
	FName Name = Params.Name;
	if (Name.IsNone())
	{
		Name = MakeUniqueObjectName(Outer, Class);
	}
	else if (UObject* Existing = FUObjectRegistry::Get().Find(Outer, Name))
	{
		// Either class may derive from the other; only unrelated classes clash.
		if (!Existing->IsA(Class) && !Class->IsChildOf(Existing->GetClass()))
		{
			UE_LOG(LogUObjectGlobals, Error, TEXT("Cannot create %s %s: an object of class %s has that name"),
				*Class->GetName(), *Existing->GetPathName(), *Existing->GetClass()->GetName());
			return nullptr;
		}
		// A new object of a compatible class replaces the old one, which is moved aside and marked as garbage.
		Existing->Rename(*MakeUniqueObjectName(GetTransientPackage(), Existing->GetClass(),
							 FName(*(TEXT("TRASH_") + Existing->GetName())))
							 .ToString(),
			GetTransientPackage(), REN_DoNotDirty);
		// Renaming has freed the outer and name for the new object; the mark makes the old one a
		// candidate for CollectGarbage.
		Existing->MarkAsGarbage();
	}

	UClass* const NativeClass = Class->GetNativeClass();
	// Sized for Class although the native constructor fills only the front part; the script
	// properties live behind it.
	void* const Memory = AllocateObjectMemory(Class);
	UObject* Object = nullptr;
	{
		// The block ends before script properties and PostInitProperties are handled, so this
		// initializer is current only during the native constructor.
		FObjectInitializer Initializer(Memory, Class, Outer, Name, Params.SetFlags);
		NativeClass->ClassConstructor(Initializer);
		Object = static_cast<UObject*>(Memory);
	}
	ForEachScriptProperty(Class, [Object](FProperty* Property) { Property->InitializeValue_InContainer(Object); });
	// An explicit template wins. A default object otherwise has none, because it is itself the
	// class default being made.
	UObject* const Template =
		Params.Template ? Params.Template : (bIsDefaultObject ? nullptr : Class->GetDefaultObject());
	if (Template && Template != Object)
	{
		// Native properties come from the constructor; what script classes add and config values come from the template.
		ForEachScriptProperty(Class,
			[Object, Template](FProperty* Property) { Property->CopyCompleteValue_InContainer(Object, Template); });
		UE::CoreUObject::Private::CopyConfigPropertiesFromDefaults(Object);
	}
	Object->PostInitProperties();
	return Object;
}

UObject* GetClassDefaultObject(const UClass* Class)
{
	return Class ? Class->GetDefaultObject() : nullptr;
}

namespace
{
	// Splits "/Pkg/Path.Outer:Inner.Leaf" into the package and the names inside it.
	UObject* FindByPath(const UClass* Class, UObject* Outer, const FString& Path, bool bExactClass)
	{
		FString Remaining = Path;
		if (!Outer)
		{
			int32 Dot = INDEX_NONE;
			// The first dot ends the package name: "/Game/A.B:C" looks up /Game/A, then B inside
			// it, then C inside B.
			Remaining.FindChar(TEXT('.'), Dot);
			const FString PackageName = Dot == INDEX_NONE ? Remaining : Remaining.Left(Dot);
			Outer = FUObjectRegistry::Get().Find(nullptr, FName(*PackageName));
			if (Dot == INDEX_NONE)
			{
				return Outer && (!Class || (bExactClass ? Outer->GetClass() == Class : Outer->IsA(Class))) ? Outer
																										   : nullptr;
			}
			if (!Outer)
			{
				return nullptr;
			}
			Remaining = Remaining.Mid(Dot + 1);
		}
		UObject* Current = Outer;
		// '.' and ':' separate alike here, and a missing part makes Current null and ends the
		// loop.
		while (Current && !Remaining.IsEmpty())
		{
			int32 Split = INDEX_NONE;
			for (int32 Index = 0; Index < Remaining.Len(); ++Index)
			{
				if (Remaining[Index] == TEXT('.') || Remaining[Index] == TEXT(':'))
				{
					Split = Index;
					break;
				}
			}
			const FString Part = Split == INDEX_NONE ? Remaining : Remaining.Left(Split);
			Remaining = Split == INDEX_NONE ? FString() : Remaining.Mid(Split + 1);
			Current = FUObjectRegistry::Get().Find(Current, FName(*Part));
		}
		if (!Current || (Class && !(bExactClass ? Current->GetClass() == Class : Current->IsA(Class))))
		{
			return nullptr;
		}
		return Current;
	}
}

// Without an outer, a name lacking a leading slash is not a path and matches the first object of
// that name anywhere.
UObject* StaticFindObject(const UClass* Class, UObject* InOuter, const TCHAR* Name, bool bExactClass)
{
	if (!Name || !*Name)
	{
		return nullptr;
	}
	const FString Path(Name);
	if (!InOuter && !Path.StartsWith(TEXT("/")))
	{
		return StaticFindFirstObject(Class, Name);
	}
	UObject* Found = FindByPath(Class, InOuter, Path, bExactClass);
	return IsValid(Found) ? Found : nullptr;
}

UObject* StaticFindObjectFast(const UClass* Class, UObject* InOuter, FName InName, bool bExactClass,
	EObjectFlags ExcludeFlags)
{
	UObject* Found = FUObjectRegistry::Get().Find(InOuter, InName);
	if (!IsValid(Found) || Found->HasAnyFlags(ExcludeFlags)
		|| (Class && !(bExactClass ? Found->GetClass() == Class : Found->IsA(Class))))
	{
		return nullptr;
	}
	return Found;
}

UObject* StaticFindFirstObject(const UClass* Class, const TCHAR* Name)
{
	UObject* Found = FUObjectRegistry::Get().FindFirst(FName(Name), Class);
	return IsValid(Found) ? Found : nullptr;
}

UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName)
{
	return static_cast<UPackage*>(StaticFindObjectFast(UPackage::StaticClass(), InOuter, FName(PackageName)));
}

// Finds before creating, so repeated calls with one name return the same package while it lives. A
// null or malformed name gives null.
UPackage* CreatePackage(const TCHAR* PackageName)
{
	const FString Name(PackageName ? PackageName : TEXT(""));
	if (!FPackageName::IsValidTextForLongPackageName(Name))
	{
		UE_LOG(LogUObjectGlobals, Warning, TEXT("CreatePackage: \"%s\" is not a valid package name"), *Name);
		return nullptr;
	}
	if (UPackage* Existing = FindPackage(nullptr, *Name))
	{
		return Existing;
	}
	return NewObject<UPackage>(nullptr, UPackage::StaticClass(), FName(*Name), RF_Public);
}

namespace
{
	// "/Pkg/Path/Name" (the asset named like the package) becomes "/Pkg/Path/Name.Name".
	FString ToObjectPath(const FString& Path)
	{
		int32 LastSlash = INDEX_NONE;
		Path.FindLastChar(TEXT('/'), LastSlash);
		if (Path.Mid(LastSlash + 1).Contains(TEXT(".")))
		{
			return Path;
		}
		return Path + TEXT(".") + Path.Mid(LastSlash + 1);
	}
}

// Searches memory first and loads the package only if nothing is there, then searches again. Given
// an outer or a name without a leading slash, it only searches.
UObject* StaticLoadObject(const UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename,
	uint32 LoadFlags, void* Sandbox, bool bAllowObjectReconciliation, const void* InstancingContext)
{
	if (!Name || !*Name)
	{
		return nullptr;
	}
	FString Path(Name);
	Path.TrimStartAndEndInline();
	// Accept the engine's quoted form Class'/Path.Name'.
	int32 Quote = INDEX_NONE;
	if (Path.FindChar(TEXT('\''), Quote) && Path.EndsWith(TEXT("'")))
	{
		Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
	}
	if (InOuter)
	{
		return StaticFindObject(Class, InOuter, *Path);
	}
	if (!Path.StartsWith(TEXT("/")))
	{
		return StaticFindFirstObject(Class, *Path);
	}
	const FString ObjectPath = ToObjectPath(Path);
	// Searched without a class so that an object of the wrong class, or garbage, ends in null here
	// instead of triggering a load.
	if (UObject* Found = FindByPath(nullptr, nullptr, ObjectPath, false))
	{
		return IsValid(Found) && (!Class || Found->IsA(Class)) ? Found : nullptr;
	}
	const FString PackageName = FPackageName::ObjectPathToPackageName(ObjectPath);
	if (FPackageName::IsScriptPackage(PackageName) || !LoadPackage(nullptr, *PackageName, LoadFlags))
	{
		return nullptr;
	}
	UObject* Found = FindByPath(nullptr, nullptr, ObjectPath, false);
	return IsValid(Found) && (!Class || Found->IsA(Class)) ? Found : nullptr;
}

UClass* StaticLoadClass(const UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename,
	uint32 LoadFlags, void* Sandbox)
{
	UClass* Class =
		static_cast<UClass*>(StaticLoadObject(UClass::StaticClass(), InOuter, Name, Filename, LoadFlags, Sandbox));
	return Class && (!BaseClass || Class->IsChildOf(BaseClass)) ? Class : nullptr;
}

UObject* StaticDuplicateObject(const UObject* SourceObject, UObject* DestOuter, const FName DestName,
	EObjectFlags FlagMask, UClass* DestClass)
{
	if (!SourceObject)
	{
		return nullptr;
	}
	UClass* const Class = DestClass ? DestClass : SourceObject->GetClass();
	// The garbage mark is stripped whatever FlagMask says, so a copy of a garbage object does not
	// inherit it.
	UObject* Copy = NewObject<UObject>(DestOuter, Class, DestName,
		EObjectFlags(SourceObject->GetFlags() & FlagMask & ~RF_MirroredGarbage));
	if (!Copy)
	{
		return nullptr;
	}
	TArray<uint8> Bytes;
	FObjectWriter Writer(Bytes);
	// A copy starts its transient values afresh, as a loaded object does.
	Writer.SetIsPersistent(true);
	// State travels as bytes: the source writes into Bytes and the copy reads them back over its
	// defaults, so Serialize must read values in the order it writes them.
	const_cast<UObject*>(SourceObject)->Serialize(Writer);
	FObjectReader Reader(Bytes);
	Copy->Serialize(Reader);
	Copy->PostDuplicate(false);
	return Copy;
}

// Only objects marked as garbage start the collection; an unreferenced object without the mark
// stays. Marked ones are not picked while rooted, strongly referenced, flagged with KeepFlags or
// reported by an FGCObject.
void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	GIsCollecting = true;
	// What non-UObject holders report lives on.
	struct FKeepCollector : FReferenceCollector
	{
		std::set<UObject*> Kept;
		void HandleObjectReference(UObject*& InObject, const UObject*, const FProperty*) override
		{
			Kept.insert(InObject);
		}
	} Reported;
	FGCObject::CollectAllReferences(Reported);
	FUObjectRegistry& Registry = FUObjectRegistry::Get();
	std::set<UObject*> Doomed;
	{
		std::lock_guard Lock(Registry.GetMutex());
		for (UObject* Object : Registry.GetAllObjects())
		{
			const FUObjectRegistry::FItem* Item = Registry.GetItem(Object);
			const bool bKept = Item->bRooted || Item->StrongReferences > 0 || Object->HasAnyFlags(KeepFlags)
				|| Reported.Kept.count(Object) > 0;
			if (Object->HasAnyFlags(RF_MirroredGarbage) && !bKept)
			{
				Doomed.insert(Object);
			}
		}
		// What lives inside a doomed object goes with it, and then what is made of a doomed class (the engine would
		// collect such an object once nothing refers to it; here it would be left with no class).
		for (UObject* Object : Registry.GetAllObjects())
		{
			// Checks the whole outer chain, so the order in which the registry lists objects does
			// not matter. A kept object inside a doomed outer is doomed too.
			for (UObject* Outer = Object->GetOuter(); Outer; Outer = Outer->GetOuter())
			{
				if (Doomed.count(Outer))
				{
					Doomed.insert(Object);
					break;
				}
			}
		}
		for (UObject* Object : Registry.GetAllObjects())
		{
			// Runs after the pass above so that classes doomed through their package take their
			// instances along.
			if (Doomed.count(Object->GetClass()))
			{
				Doomed.insert(Object);
			}
		}
	}
	// Instances before the types they are made of, a type before the structs its values hold, and inner objects before
	// their outers, so that what an object needs while it is destroyed is still there.
	TMap<const UStruct*, int32> UseDepths;
	auto Rank = [&UseDepths](UObject* Object)
	{
		int32 Depth = 0;
		for (UObject* Outer = Object->GetOuter(); Outer; Outer = Outer->GetOuter())
		{
			++Depth;
		}
		const UStruct* Struct = Cast<UStruct>(Object);
		// Lower ranks are destroyed first. An ordinary object two outers deep gets -2, ahead of
		// all types. A type one outer deep that holds a plain struct gets 100000 - 100 - 1 =
		// 99899, ahead of 99999 for that struct at the same depth. Steps of 100 let use depth
		// outweigh nesting below 100 levels.
		return Struct ? 100000 - 100 * GetStructUseDepth(Struct, UseDepths) - Depth : -Depth;
	};
	TArray<UObject*> Ordered;
	for (UObject* Object : Doomed)
	{
		Ordered.Add(Object);
	}
	Ordered.Sort([&Rank](UObject* A, UObject* B) { return Rank(A) < Rank(B); });
	for (UObject* Object : Ordered)
	{
		DestroyObject(Object);
	}
	GIsCollecting = false;
}

bool IsGarbageCollecting()
{
	return GIsCollecting;
}

int32 UE::CoreUObject::GetNumLiveObjects()
{
	return FUObjectRegistry::Get().GetNumLive();
}

// A count above zero keeps a marked object from being picked by CollectGarbage. Objects without a
// registry item are ignored.
void UE::CoreUObject::Private::AddStrongReference(const UObject* Object)
{
	std::lock_guard Lock(FUObjectRegistry::Get().GetMutex());
	if (FUObjectRegistry::FItem* Item = FUObjectRegistry::Get().GetItem(Object))
	{
		++Item->StrongReferences;
	}
}

// Each call undoes one AddStrongReference, so the two must be balanced.
void UE::CoreUObject::Private::ReleaseStrongReference(const UObject* Object)
{
	std::lock_guard Lock(FUObjectRegistry::Get().GetMutex());
	if (FUObjectRegistry::FItem* Item = FUObjectRegistry::Get().GetItem(Object))
	{
		--Item->StrongReferences;
	}
}

UClass* UE::CoreUObject::Private::AsSubclassOf(UObject* Object, const UClass* Base)
{
	UClass* Class = Cast<UClass>(Object);
	return Class && Class->IsChildOf(Base) ? Class : nullptr;
}

TArray<UObject*> UE::CoreUObject::Private::GetObjectsOfClassSnapshot(const UClass* Class, bool bIncludeDerived,
	EObjectFlags ExclusionFlags)
{
	TArray<UObject*> Result;
	for (UObject* Object : FUObjectRegistry::Get().GetAllObjects())
	{
		const bool bMatches = bIncludeDerived ? Object->IsA(Class) : Object->GetClass() == Class;
		if (bMatches && !Object->HasAnyFlags(ExclusionFlags) && IsValid(Object))
		{
			Result.Add(Object);
		}
	}
	return Result;
}

// Stores index and serial number rather than the address, so a later object in the same slot is
// not taken for this one. An object without an index resets the pointer.
FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
	if (!Object || Object->GetUniqueID() == static_cast<uint32>(INDEX_NONE))
	{
		Reset();
		return *this;
	}
	ObjectIndex = static_cast<int32>(Object->GetUniqueID());
	ObjectSerialNumber = FUObjectRegistry::Get().GetSerialNumber(ObjectIndex);
	return *this;
}

UObject* FWeakObjectPtr::Get(bool bEvenIfPendingKill) const
{
	if (ObjectIndex == INDEX_NONE)
	{
		return nullptr;
	}
	UObject* Object = FUObjectRegistry::Get().GetObject(ObjectIndex, ObjectSerialNumber);
	return Object && (bEvenIfPendingKill || ::IsValid(Object)) ? Object : nullptr;
}

// A pointer that holds no index is not stale. With bIncludingIfPendingKill, garbage counts as
// gone.
bool FWeakObjectPtr::IsStale(bool bIncludingIfPendingKill) const
{
	return ObjectIndex != INDEX_NONE && Get(!bIncludingIfPendingKill) == nullptr;
}

// Two pointers that resolve to nothing are equal whatever they once held; garbage still resolves
// here, so it compares by index and serial number.
bool FWeakObjectPtr::operator==(const FWeakObjectPtr& Other) const
{
	const bool bBothNull = Get(true) == nullptr && Other.Get(true) == nullptr;
	return bBothNull || (ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber);
}

void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects,
	EObjectFlags ExclusionFlags)
{
	ForEachObjectWithOuter(Outer, [&Results](UObject* Object) { Results.Add(Object); }, bIncludeNestedObjects,
		ExclusionFlags);
}

// Visits an object before its contents. A garbage or excluded object also hides what lies inside
// it, as continue skips the recursion.
void ForEachObjectWithOuter(const UObject* Outer, TFunctionRef<void(UObject*)> Operation, bool bIncludeNestedObjects,
	EObjectFlags ExclusionFlags)
{
	for (UObject* Object : FUObjectRegistry::Get().GetObjectsWithOuter(Outer))
	{
		if (!IsValid(Object) || Object->HasAnyFlags(ExclusionFlags))
		{
			continue;
		}
		Operation(Object);
		if (bIncludeNestedObjects)
		{
			ForEachObjectWithOuter(Object, Operation, true, ExclusionFlags);
		}
	}
}

void GetObjectsWithPackage(const UPackage* Package, TArray<UObject*>& Results, bool bIncludeNestedObjects,
	EObjectFlags ExclusionFlags)
{
	GetObjectsWithOuter(Package, Results, bIncludeNestedObjects, ExclusionFlags);
}

void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses,
	EObjectFlags ExcludeFlags)
{
	Results.Append(
		UE::CoreUObject::Private::GetObjectsOfClassSnapshot(ClassToLookFor, bIncludeDerivedClasses, ExcludeFlags));
}

// Recursive mode takes descendants at any depth but not the class itself, which IsChildOf would
// accept; otherwise only direct children match. Matches are added to what Results already holds.
void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive)
{
	for (UObject* Object : UE::CoreUObject::Private::GetObjectsOfClassSnapshot(UClass::StaticClass(), true, RF_NoFlags))
	{
		UClass* Class = static_cast<UClass*>(Object);
		const bool bMatches = bRecursive ? (Class != ClassToLookFor && Class->IsChildOf(ClassToLookFor))
										 : Class->GetSuperClass() == ClassToLookFor;
		if (bMatches)
		{
			Results.Add(Class);
		}
	}
}
