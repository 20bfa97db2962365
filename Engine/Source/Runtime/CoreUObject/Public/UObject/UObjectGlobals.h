#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectFwd.h"
#include "UObject/ObjectMacros.h"

/**
 * What a constructor of a UObject class is being asked to build: the object's memory, class, outer, name and flags.
 * The innermost construction in progress on this thread is available through Get().
 */
class COREUOBJECT_API FObjectInitializer
{
public:
	FObjectInitializer(void* InMemory, UClass* InClass, UObject* InOuter, FName InName, EObjectFlags InFlags);
	~FObjectInitializer();

	FObjectInitializer(const FObjectInitializer&) = delete;
	FObjectInitializer& operator=(const FObjectInitializer&) = delete;

	static FObjectInitializer& Get();
	static FObjectInitializer* GetCurrent();

	UObject* GetObj() const { return static_cast<UObject*>(Memory); }
	void* GetObjMemory() const { return Memory; }
	UClass* GetClass() const { return Class; }
	UObject* GetOuter() const { return Outer; }
	FName GetName() const { return Name; }
	EObjectFlags GetFlags() const { return Flags; }

	template <typename T>
	T* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const;
	template <typename TReturnType, typename TClassToCreateByDefault>
	TReturnType* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const;

private:
	void* Memory;
	UClass* Class;
	UObject* Outer;
	FName Name;
	EObjectFlags Flags;
	FObjectInitializer* Previous;
};

struct FStaticConstructObjectParameters
{
	explicit FStaticConstructObjectParameters(const UClass* InClass) : Class(InClass) {}

	const UClass* Class;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags SetFlags = RF_NoFlags;
	UObject* Template = nullptr;
};

COREUOBJECT_API UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);
COREUOBJECT_API UPackage* GetTransientPackage();

template <typename T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags,
	UObject* Template = nullptr, bool bCopyTransientsFromClassDefaults = false, void* InInstanceGraph = nullptr)
{
	FStaticConstructObjectParameters Params(Class);
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = Flags;
	Params.Template = Template;
	return static_cast<T*>(StaticConstructObject_Internal(Params));
}

template <typename T>
T* NewObject(UObject* Outer = reinterpret_cast<UObject*>(GetTransientPackage()))
{
	return NewObject<T>(Outer, T::StaticClass());
}

template <typename T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr,
	bool bCopyTransientsFromClassDefaults = false, void* InInstanceGraph = nullptr)
{
	return NewObject<T>(Outer, T::StaticClass(), Name, Flags, Template);
}

// Finds an object by name: "Name" inside InOuter, or a path ("/Pkg/Path.Name", "/Pkg/Path.Outer:Inner") when InOuter is null.
COREUOBJECT_API UObject* StaticFindObject(const UClass* Class, UObject* InOuter, const TCHAR* Name,
	bool bExactClass = false);
COREUOBJECT_API UObject* StaticFindObjectFast(const UClass* Class, UObject* InOuter, FName InName,
	bool bExactClass = false, EObjectFlags ExcludeFlags = RF_NoFlags);
// The first object of the class with that short name, in any outer.
COREUOBJECT_API UObject* StaticFindFirstObject(const UClass* Class, const TCHAR* Name);
COREUOBJECT_API UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName);

template <typename T>
T* FindObject(UObject* Outer, const TCHAR* Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObject(T::StaticClass(), Outer, Name, bExactClass));
}

template <typename T>
T* FindObject(UObject* Outer, const FString& Name, bool bExactClass = false)
{
	return FindObject<T>(Outer, *Name, bExactClass);
}

template <typename T>
T* FindObjectFast(UObject* Outer, FName Name, bool bExactClass = false)
{
	return static_cast<T*>(StaticFindObjectFast(T::StaticClass(), Outer, Name, bExactClass));
}

template <typename T>
T* FindFirstObject(const TCHAR* Name, ...)
{
	return static_cast<T*>(StaticFindFirstObject(T::StaticClass(), Name));
}

/**
 * Finds or loads the object at a path. "/Pkg/Path/Asset.Asset" and the short "/Pkg/Path/Asset" (the asset named like its
 * package) both work. Loaded objects are found first, then the package file is read. Missing objects or objects of
 * another class give null.
 */
COREUOBJECT_API UObject* StaticLoadObject(const UClass* Class, UObject* InOuter, const TCHAR* Name,
	const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None, void* Sandbox = nullptr,
	bool bAllowObjectReconciliation = true, const void* InstancingContext = nullptr);
COREUOBJECT_API UClass* StaticLoadClass(const UClass* BaseClass, UObject* InOuter, const TCHAR* Name,
	const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None, void* Sandbox = nullptr);

template <typename T>
T* LoadObject(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None,
	void* Sandbox = nullptr, const void* InstancingContext = nullptr)
{
	return static_cast<T*>(
		StaticLoadObject(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox, true, InstancingContext));
}

template <typename T>
UClass* LoadClass(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = LOAD_None,
	void* Sandbox = nullptr)
{
	return StaticLoadClass(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox);
}

// Returns the loaded package of that long name or a new empty one; null for a name that is not a valid package name.
COREUOBJECT_API UPackage* CreatePackage(const TCHAR* PackageName);
COREUOBJECT_API UPackage* LoadPackage(UPackage* InOuter, const TCHAR* InLongPackageName, uint32 LoadFlags,
	FArchive* InReaderOverride = nullptr, const void* InstancingContext = nullptr);

COREUOBJECT_API FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None);
COREUOBJECT_API UObject* StaticDuplicateObject(const UObject* SourceObject, UObject* DestOuter,
	const FName DestName = NAME_None, EObjectFlags FlagMask = RF_AllFlags, UClass* DestClass = nullptr);

template <typename T>
T* DuplicateObject(const T* SourceObject, UObject* Outer, const FName Name = NAME_None)
{
	return static_cast<T*>(StaticDuplicateObject(SourceObject, Outer, Name));
}

template <typename T>
class TObjectPtr;

/** What the garbage collector hands to code that holds objects outside reflected properties, to report them. */
class COREUOBJECT_API FReferenceCollector
{
public:
	virtual ~FReferenceCollector() = default;

	template <class UObjectType>
	void AddReferencedObject(UObjectType*& Object, const UObject* ReferencingObject = nullptr,
		const FProperty* ReferencingProperty = nullptr)
	{
		HandleObjectReference(*reinterpret_cast<UObject**>(&Object), ReferencingObject, ReferencingProperty);
	}
	template <class UObjectType>
	void AddReferencedObject(TObjectPtr<UObjectType>& Object, const UObject* ReferencingObject = nullptr,
		const FProperty* ReferencingProperty = nullptr)
	{
		UObject* Raw = Object.Get();
		HandleObjectReference(Raw, ReferencingObject, ReferencingProperty);
		Object = static_cast<UObjectType*>(Raw);
	}

	virtual void HandleObjectReference(UObject*& InObject, const UObject* InReferencingObject,
		const FProperty* InReferencingProperty) = 0;
};

// Deletes every object marked as garbage that is not rooted, held by a strong pointer or reported by an FGCObject,
// with the objects inside it.
COREUOBJECT_API void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge = true);
COREUOBJECT_API bool IsGarbageCollecting();
inline void FlushAsyncLoading(int32 PackageID = INDEX_NONE)
{
}
inline bool IsAsyncLoading()
{
	return false;
}

COREUOBJECT_API UObject* GetClassDefaultObject(const UClass* Class);

template <typename T>
const T* GetDefault()
{
	return static_cast<const T*>(GetClassDefaultObject(T::StaticClass()));
}

template <typename T>
const T* GetDefault(const UClass* Class)
{
	return static_cast<const T*>(GetClassDefaultObject(Class));
}

template <typename T>
T* GetMutableDefault()
{
	return static_cast<T*>(GetClassDefaultObject(T::StaticClass()));
}

template <typename T>
T* GetMutableDefault(UClass* Class)
{
	return static_cast<T*>(GetClassDefaultObject(Class));
}

template <typename T>
T* FObjectInitializer::CreateDefaultSubobject(UObject* InOuter, FName SubobjectName, bool bTransient) const
{
	return NewObject<T>(InOuter, T::StaticClass(), SubobjectName,
		EObjectFlags(RF_DefaultSubObject | (bTransient ? RF_Transient : RF_NoFlags)));
}

template <typename TReturnType, typename TClassToCreateByDefault>
TReturnType* FObjectInitializer::CreateDefaultSubobject(UObject* InOuter, FName SubobjectName, bool bTransient) const
{
	return NewObject<TReturnType>(InOuter, TClassToCreateByDefault::StaticClass(), SubobjectName,
		EObjectFlags(RF_DefaultSubObject | (bTransient ? RF_Transient : RF_NoFlags)));
}

namespace UE::CoreUObject
{
	// Lets tests and the editor host drive what the engine loop otherwise does.
	COREUOBJECT_API int32 GetNumLiveObjects();
}
