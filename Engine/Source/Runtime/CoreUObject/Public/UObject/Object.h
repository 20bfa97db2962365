#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectFwd.h"
#include "UObject/ObjectMacros.h"
#include "UObject/UObjectGlobals.h"
#include "Serialization/StructuredArchive.h"

// Declares a class registered by hand rather than by the header tool (the classes of the object system itself).
#define DECLARE_CLASS_INTRINSIC(TClass, TSuperClass)              \
public:                                                           \
	using ThisClass = TClass;                                     \
	using Super = TSuperClass;                                    \
	static UClass* StaticClass();                                 \
	static void __DefaultConstructor(const FObjectInitializer& X) \
	{                                                             \
		new (X.GetObjMemory()) TClass();                          \
	}

/**
 * The base of every reflected object: a name inside an outer, a class, flags and a slot in the object table that weak
 * pointers refer to. Objects are created through NewObject and live until they are marked as garbage and collected.
 */
class COREUOBJECT_API UObject
{
	DECLARE_CLASS_INTRINSIC(UObject, UObject)

public:
	UObject();
	explicit UObject(const FObjectInitializer& ObjectInitializer);
	virtual ~UObject();

	UObject(const UObject&) = delete;
	UObject& operator=(const UObject&) = delete;

	static const TCHAR* StaticConfigName() { return TEXT("Engine"); }

	UClass* GetClass() const { return ClassPrivate; }
	FName GetFName() const { return NamePrivate; }
	FString GetName() const { return NamePrivate.ToString(); }
	UObject* GetOuter() const { return OuterPrivate; }
	UPackage* GetOutermost() const;
	UPackage* GetPackage() const { return GetOutermost(); }
	UObject* GetOutermostObject() const;
	FString GetPathName(const UObject* StopOuter = nullptr) const;
	FString GetFullName(const UObject* StopOuter = nullptr) const;
	uint32 GetUniqueID() const { return static_cast<uint32>(InternalIndex); }
	bool IsIn(const UObject* SomeOuter) const;
	UObject* GetTypedOuter(const UClass* Target) const;
	template <typename T>
	T* GetTypedOuter() const
	{
		return static_cast<T*>(GetTypedOuter(T::StaticClass()));
	}
	// Gives the object another name and/or outer; fails (returns false) when the name is taken there.
	bool Rename(const TCHAR* NewName = nullptr, UObject* NewOuter = nullptr, uint32 Flags = REN_None);

	EObjectFlags GetFlags() const { return ObjectFlags; }
	void SetFlags(EObjectFlags Flags) { ObjectFlags |= Flags; }
	void ClearFlags(EObjectFlags Flags) { ObjectFlags &= ~Flags; }
	bool HasAnyFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) != 0; }
	bool HasAllFlags(EObjectFlags Flags) const { return (ObjectFlags & Flags) == Flags; }
	bool IsTemplate(EObjectFlags TemplateTypes = EObjectFlags(RF_ArchetypeObject | RF_ClassDefaultObject)) const;
	bool IsA(const UClass* SomeBase) const;
	template <typename T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}
	UObject* GetArchetype() const;

	// Lifetime: rooted objects are never collected; garbage objects read as invalid and are deleted by CollectGarbage.
	void AddToRoot();
	void RemoveFromRoot();
	bool IsRooted() const;
	void MarkAsGarbage();
	void ClearGarbage();
	bool IsPendingKill() const { return HasAnyFlags(RF_MirroredGarbage); }
	bool IsUnreachable() const { return false; }
	bool IsValidLowLevel() const;
	bool IsValidLowLevelFast(bool bRecursive = true) const { return IsValidLowLevel(); }
	bool ConditionalBeginDestroy();
	bool HasAnyMarks(uint32) const { return false; }

	virtual void PostInitProperties();
	virtual void PostLoad();
	virtual void BeginDestroy();
	virtual void FinishDestroy();
	virtual bool IsReadyForFinishDestroy() { return true; }
	// Writes or reads the object's reflected properties by name; subclasses add their own data after calling this.
	virtual void Serialize(FArchive& Ar);
	// The same through a structured archive's record.
	virtual void Serialize(FStructuredArchive::FRecord Record);
	virtual void PreSave(FObjectPreSaveContext SaveContext);
	virtual void PostRename(UObject* OldOuter, const FName OldName) {}
	virtual void PostDuplicate(bool bDuplicateForPIE) {}
	// Records the object in the open transaction, if any, and marks its package dirty.
	virtual bool Modify(bool bAlwaysMarkDirty = true);
	virtual UWorld* GetWorld() const { return nullptr; }
	virtual bool IsAsset() const;
	virtual FPrimaryAssetId GetPrimaryAssetId() const;
	virtual FString GetDesc() { return FString(); }
	virtual bool IsEditorOnly() const { return false; }
	virtual bool IsPostLoadThreadSafe() const { return false; }

#if WITH_EDITOR
	virtual void PreEditChange(FProperty* PropertyAboutToChange);
	virtual void PreEditChange(FEditPropertyChain& PropertyAboutToChange);
	virtual void PostEditChange();
	virtual void PostEditChangeProperty(FPropertyChangedEvent& PropertyChangedEvent);
	virtual void PostEditChangeChainProperty(FPropertyChangedChainEvent& PropertyChangedEvent);
	virtual bool CanEditChange(const FProperty* InProperty) const;
	// After an undo or redo restored the object: by default the same notification as after an edit.
	virtual void PostEditUndo();
#endif

	UFunction* FindFunction(FName InName) const;
	UFunction* FindFunctionChecked(FName InName) const;
	// Calls a reflected function with its arguments in a parameter block (a script override runs instead of native code).
	virtual void ProcessEvent(UFunction* Function, void* Parms);

	// Config properties, read from and written to the class's ini file (see UE::CoreUObject::GetConfigFilename).
	void LoadConfig(UClass* ConfigClass = nullptr, const TCHAR* Filename = nullptr);
	void SaveConfig(uint64 RequiredPropertyFlags = CPF_Config, const TCHAR* Filename = nullptr);
	bool TryUpdateDefaultConfigFile(const FString& SpecificFileLocation = FString(), bool bWarnIfFail = true);
	void UpdateDefaultConfigFile(const FString& SpecificFileLocation = FString())
	{
		TryUpdateDefaultConfigFile(SpecificFileLocation);
	}
	FString GetDefaultConfigFilename() const;

	// The version of a custom version key that the object's package was saved with; -1 when the package did not use it.
	int32 GetLinkerCustomVersion(const FGuid& CustomVersionKey) const;
	bool MarkPackageDirty() const;

	UObject* CreateDefaultSubobject(FName SubobjectName, UClass* ReturnType, UClass* ClassToCreateByDefault,
		bool bIsRequired, bool bIsTransient);
	template <typename T>
	T* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		return static_cast<T*>(
			CreateDefaultSubobject(SubobjectName, T::StaticClass(), T::StaticClass(), true, bTransient));
	}
	template <typename TReturnType, typename TClassToConstructByDefault>
	TReturnType* CreateDefaultSubobject(FName SubobjectName, bool bTransient = false)
	{
		return static_cast<TReturnType*>(CreateDefaultSubobject(SubobjectName, TReturnType::StaticClass(),
			TClassToConstructByDefault::StaticClass(), true, bTransient));
	}

private:
	friend class FUObjectRegistry;

	void InitializeFrom(const FObjectInitializer& ObjectInitializer);

	UClass* ClassPrivate = nullptr;
	FName NamePrivate;
	UObject* OuterPrivate = nullptr;
	EObjectFlags ObjectFlags = RF_NoFlags;
	int32 InternalIndex = INDEX_NONE;
};

// True for a live object that is not marked as garbage.
COREUOBJECT_API bool IsValid(const UObject* Test);

// The object's name, or "None" for no object.
inline FString GetNameSafe(const UObject* Object)
{
	return Object ? Object->GetName() : FString(TEXT("None"));
}

// Delegates bound to a UObject stop firing once the object is gone.
COREUOBJECT_API class FWeakObjectPtr MakeDelegateObjectGuard(const UObject* Owner);

#include "UObject/Casts.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/ScriptDelegates.h"
