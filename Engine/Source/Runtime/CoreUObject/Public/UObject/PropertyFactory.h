/*
 * Maps a C++ type to a newly allocated reflection property at compile time. CreateProperty tests
 * the type against one branch after another and calls itself for the parts of arrays, enums and
 * containers, so nested types build a tree of properties. For containers it also supplies an
 * operations object, which lets code holding just a void* work on the real TArray, TMap or TSet.
 * The small traits in between recognise template types and extract their arguments.
 */
#pragma once

#include "UObject/UnrealType.h"
#include "Templates/SubclassOf.h"
#include "UObject/NoExportTypes.h"

// Matching the template by name needs no definition, so a declaration is enough here.
template <typename T>
class TEnumAsByte;

/** Builds the property of a member from its C++ type; used by the code that the header tool writes. */
namespace UECodeGen_Private
{
	// Array operations for callers that know the array just by address. Each void* must point to a
	// TArray<T> of exactly this element type, since the casts are unchecked. Construct expects raw
	// storage of at least GetStorageSize bytes, aligned to GetStorageAlignment, and Destruct ends
	// the array's life without freeing that storage.
	template <typename T>
	struct TNativeArrayOps final : FScriptArrayOps
	{
		using FArray = TArray<T>;
		void Construct(void* Array) const override { new (Array) FArray(); }
		void Destruct(void* Array) const override { static_cast<FArray*>(Array)->~FArray(); }
		int32 Num(const void* Array) const override { return static_cast<const FArray*>(Array)->Num(); }
		void* GetData(void* Array) const override { return static_cast<FArray*>(Array)->GetData(); }
		void SetNum(void* Array, int32 NewNum) const override { static_cast<FArray*>(Array)->SetNum(NewNum); }
		void Insert(void* Array, int32 Index, int32 Count) const override
		{
			// Inserting repeatedly at the same index pushes the earlier new elements along, so the
			// block ends up starting at Index: [A, B] with Index 1 and Count 2 becomes [A, new,
			// new, B]. A Count of zero or less does nothing.
			for (int32 Step = 0; Step < Count; ++Step)
			{
				static_cast<FArray*>(Array)->InsertDefaulted_GetRef(Index);
			}
		}
		void Remove(void* Array, int32 Index, int32 Count) const override
		{
			static_cast<FArray*>(Array)->RemoveAt(Index, Count);
		}
		int32 GetStorageSize() const override { return sizeof(FArray); }
		int32 GetStorageAlignment() const override { return alignof(FArray); }
	};

	// Map counterpart of the array operations, with the same unchecked casts and storage rules;
	// keys are also passed by address and must point to a real K.
	template <typename K, typename V>
	struct TNativeMapOps final : FScriptMapOps
	{
		using FMap = TMap<K, V>;
		void Construct(void* Map) const override { new (Map) FMap(); }
		void Destruct(void* Map) const override { static_cast<FMap*>(Map)->~FMap(); }
		void Copy(void* Dest, const void* Src) const override
		{
			*static_cast<FMap*>(Dest) = *static_cast<const FMap*>(Src);
		}
		int32 Num(const void* Map) const override { return static_cast<const FMap*>(Map)->Num(); }
		void GetPairs(const void* Map, TArray<TPair<void*, void*>>& OutPairs) const override
		{
			OutPairs.Reset();
			// The pairs point into the map's own storage, not to copies, so adding or removing
			// entries can leave them dangling. Values may be written through them, but changing a
			// key in place would leave it filed under its old hash.
			for (auto& Pair : *const_cast<FMap*>(static_cast<const FMap*>(Map)))
			{
				OutPairs.Add(TPair<void*, void*>(const_cast<void*>(static_cast<const void*>(&Pair.Key)),
					static_cast<void*>(&Pair.Value)));
			}
		}
		void* FindOrAdd(void* Map, const void* Key) const override
		{
			// A missing key is added with a default value, so the result is not null, unlike that
			// of Find.
			return &static_cast<FMap*>(Map)->FindOrAdd(*static_cast<const K*>(Key));
		}
		void* Find(const void* Map, const void* Key) const override
		{
			// Null when the key is absent; otherwise the address of the stored value, writable
			// although the map came in as const.
			return const_cast<V*>(static_cast<const FMap*>(Map)->Find(*static_cast<const K*>(Key)));
		}
		bool Remove(void* Map, const void* Key) const override
		{
			// The map returns how many entries it removed, which becomes true if there was at
			// least one.
			return static_cast<FMap*>(Map)->Remove(*static_cast<const K*>(Key)) > 0;
		}
		void Empty(void* Map) const override { static_cast<FMap*>(Map)->Empty(); }
		int32 GetStorageSize() const override { return sizeof(FMap); }
		int32 GetStorageAlignment() const override { return alignof(FMap); }
	};

	// Set counterpart of the map operations; elements go in and out by address.
	template <typename T>
	struct TNativeSetOps final : FScriptSetOps
	{
		using FSet = TSet<T>;
		void Construct(void* Set) const override { new (Set) FSet(); }
		void Destruct(void* Set) const override { static_cast<FSet*>(Set)->~FSet(); }
		void Copy(void* Dest, const void* Src) const override
		{
			*static_cast<FSet*>(Dest) = *static_cast<const FSet*>(Src);
		}
		int32 Num(const void* Set) const override { return static_cast<const FSet*>(Set)->Num(); }
		void GetElements(const void* Set, TArray<void*>& OutElements) const override
		{
			OutElements.Reset();
			for (const T& Element : *static_cast<const FSet*>(Set))
			{
				// Points at the stored element with const cast away; altering what its hash or
				// equality depends on would make later lookups miss it.
				OutElements.Add(const_cast<T*>(&Element));
			}
		}
		void Add(void* Set, const void* Element) const override
		{
			static_cast<FSet*>(Set)->Add(*static_cast<const T*>(Element));
		}
		bool Contains(const void* Set, const void* Element) const override
		{
			return static_cast<const FSet*>(Set)->Contains(*static_cast<const T*>(Element));
		}
		bool Remove(void* Set, const void* Element) const override
		{
			return static_cast<FSet*>(Set)->Remove(*static_cast<const T*>(Element)) > 0;
		}
		void Empty(void* Set) const override { static_cast<FSet*>(Set)->Empty(); }
		int32 GetStorageSize() const override { return sizeof(FSet); }
		int32 GetStorageAlignment() const override { return alignof(FSet); }
	};

	// The general case has no Element member, so Element may be named only in a branch where value
	// is true; the same holds for the map and set traits below.
	template <typename T>
	struct TIsTArray : std::false_type
	{
	};
	template <typename T, typename A>
	struct TIsTArray<TArray<T, A>> : std::true_type
	{
		using Element = T;
	};
	template <typename T>
	struct TIsTMap : std::false_type
	{
	};
	template <typename K, typename V>
	struct TIsTMap<TMap<K, V>> : std::true_type
	{
		using Key = K;
		using Value = V;
	};
	template <typename T>
	struct TIsTSet : std::false_type
	{
	};
	template <typename T>
	struct TIsTSet<TSet<T>> : std::true_type
	{
		using Element = T;
	};
	// Gives the class behind a raw pointer or a TObjectPtr: both AActor* and TObjectPtr<AActor>
	// yield AActor. Other types yield void.
	template <typename T>
	struct TPointee
	{
		using Type = void;
	};
	template <typename T>
	struct TPointee<T*>
	{
		using Type = T;
	};
	template <typename T>
	struct TPointee<TObjectPtr<T>>
	{
		using Type = T;
	};
	template <typename T>
	struct TTemplateArg
	{
		using Type = void;
	};
	template <template <typename> class TTemplate, typename T>
	struct TTemplateArg<TTemplate<T>>
	{
		using Type = T;
	};
	// True when T is made from the given one-argument template, so TSubclassOf<AActor> matches
	// TSubclassOf but not TSoftClassPtr.
	template <typename T, template <typename> class TTemplate>
	struct TIsInstanceOf : std::false_type
	{
	};
	template <typename T, template <typename> class TTemplate>
	struct TIsInstanceOf<TTemplate<T>, TTemplate> : std::true_type
	{
	};

	// Dynamic delegates and other carried-only C++ values declare this.
	template <typename T>
	concept COpaqueValue = requires { typename T::FDynamicDelegateTag; };

	// Strips const before the lookup, so a const AActor* member resolves to the same class as
	// AActor*. UObject takes its own path through its static member function.
	template <typename T>
	UClass* ClassOf()
	{
		if constexpr (std::is_same_v<std::remove_cv_t<T>, UObject>)
		{
			return UObject::StaticClass();
		}
		else
		{
			return StaticClass<std::remove_cv_t<T>>();
		}
	}

	// Offset is the member's position inside its owner. The first matching branch wins, so special
	// cases must stay ahead of general ones, and types must match exactly: a const-qualified int32
	// does not count as int32.
	template <typename T, typename OwnerType>
	FProperty* CreateProperty(OwnerType* Owner, FName Name, int32 Offset, EPropertyFlags Flags)
	{
		constexpr EObjectFlags ObjectFlags = RF_Public;
		if constexpr (std::is_array_v<T>)
		{
			// Builds the property of one element, then widens it: int32[4] becomes an FIntProperty
			// whose ArrayDim is 4.
			FProperty* Property = CreateProperty<std::remove_extent_t<T>>(Owner, Name, Offset, Flags);
			Property->ArrayDim = static_cast<int32>(std::extent_v<T>);
			return Property;
		}
		else if constexpr (std::is_same_v<T, bool>)
		{
			return new FBoolProperty(Owner, Name, ObjectFlags, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, int8>)
		{
			return new FInt8Property(Owner, Name, ObjectFlags, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, int16>)
		{
			return new FInt16Property(Owner, Name, ObjectFlags, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, int32>)
		{
			return new FIntProperty(Owner, Name, ObjectFlags, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, int64>)
		{
			return new FInt64Property(Owner, Name, ObjectFlags, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, uint8>)
		{
			return new FByteProperty(Owner, Name, ObjectFlags, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, uint16>)
		{
			return new FUInt16Property(Owner, Name, ObjectFlags, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, uint32>)
		{
			return new FUInt32Property(Owner, Name, ObjectFlags, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, uint64>)
		{
			return new FUInt64Property(Owner, Name, ObjectFlags, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, float>)
		{
			return new FFloatProperty(Owner, Name, ObjectFlags, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, double>)
		{
			return new FDoubleProperty(Owner, Name, ObjectFlags, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, FString>)
		{
			return new FStrProperty(Owner, Name, ObjectFlags, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, FName>)
		{
			return new FNameProperty(Owner, Name, ObjectFlags, Offset, Flags);
		}
		else if constexpr (std::is_same_v<T, FText>)
		{
			return new FTextProperty(Owner, Name, ObjectFlags, Offset, Flags);
		}
		else if constexpr (std::is_enum_v<T>)
		{
			FEnumProperty* Property = new FEnumProperty(Owner, Name, ObjectFlags, Offset, Flags, StaticEnum<T>());
			// The enum property gets a nested property for its integer storage, at offset 0
			// because it shares the enum's address. An enum based on uint8 gets an FByteProperty.
			// The unchecked cast relies on the underlying type being one of the numeric types
			// handled above.
			Property->AddCppProperty(static_cast<FNumericProperty*>(
				CreateProperty<std::underlying_type_t<T>>(Property, FName(TEXT("UnderlyingType")), 0, CPF_None)));
			return Property;
		}
		else if constexpr (TIsInstanceOf<T, TEnumAsByte>::value)
		{
			FByteProperty* Property = new FByteProperty(Owner, Name, ObjectFlags, Offset, Flags);
			// Stored as a plain byte, with the enum attached so that the value can still be tied
			// to its names.
			Property->Enum = StaticEnum<typename TTemplateArg<T>::Type>();
			return Property;
		}
		else if constexpr (std::is_same_v<T, UClass*> || std::is_same_v<T, TObjectPtr<UClass>>)
		{
			// Must precede the pointer branch, which would otherwise take UClass* as an ordinary
			// object reference. UObject as the base class admits any class.
			return new FClassProperty(Owner, Name, ObjectFlags, Offset, Flags, UObject::StaticClass());
		}
		else if constexpr (std::is_pointer_v<T> || TIsInstanceOf<T, TObjectPtr>::value)
		{
			return new FObjectProperty(Owner, Name, ObjectFlags, Offset, Flags, ClassOf<typename TPointee<T>::Type>());
		}
		else if constexpr (TIsInstanceOf<T, TSubclassOf>::value)
		{
			return new FClassProperty(Owner, Name, ObjectFlags, Offset, Flags,
				ClassOf<typename TTemplateArg<T>::Type>());
		}
		else if constexpr (TIsInstanceOf<T, TWeakObjectPtr>::value)
		{
			return new FWeakObjectProperty(Owner, Name, ObjectFlags, Offset, Flags,
				ClassOf<typename TTemplateArg<T>::Type>());
		}
		else if constexpr (TIsInstanceOf<T, TSoftObjectPtr>::value)
		{
			return new FSoftObjectProperty(Owner, Name, ObjectFlags, Offset, Flags,
				ClassOf<typename TTemplateArg<T>::Type>());
		}
		else if constexpr (TIsInstanceOf<T, TSoftClassPtr>::value)
		{
			return new FSoftClassProperty(Owner, Name, ObjectFlags, Offset, Flags,
				ClassOf<typename TTemplateArg<T>::Type>());
		}
		else if constexpr (TIsTArray<T>::value)
		{
			// Static because the property receives its address, which has to remain valid after
			// this function returns.
			static const TNativeArrayOps<typename TIsTArray<T>::Element> Ops;
			FArrayProperty* Property = new FArrayProperty(Owner, Name, ObjectFlags, Offset, Flags, &Ops);
			// The element property belongs to the array property, not to Owner. Its offset is 0,
			// relative to each element, since elements live in the array's separate allocation.
			Property->AddCppProperty(CreateProperty<typename TIsTArray<T>::Element>(Property, Name, 0, CPF_None));
			return Property;
		}
		else if constexpr (TIsTMap<T>::value)
		{
			static const TNativeMapOps<typename TIsTMap<T>::Key, typename TIsTMap<T>::Value> Ops;
			FMapProperty* Property = new FMapProperty(Owner, Name, ObjectFlags, Offset, Flags, &Ops);
			// Key first, then value: both go through the same call, so order is what tells them
			// apart. A map named Scores gets a key property Scores_Key and a value property
			// Scores.
			Property->AddCppProperty(CreateProperty<typename TIsTMap<T>::Key>(Property,
				FName(*(Name.ToString() + TEXT("_Key"))), 0, CPF_None));
			Property->AddCppProperty(CreateProperty<typename TIsTMap<T>::Value>(Property, Name, 0, CPF_None));
			return Property;
		}
		else if constexpr (TIsTSet<T>::value)
		{
			static const TNativeSetOps<typename TIsTSet<T>::Element> Ops;
			FSetProperty* Property = new FSetProperty(Owner, Name, ObjectFlags, Offset, Flags, &Ops);
			Property->AddCppProperty(CreateProperty<typename TIsTSet<T>::Element>(Property, Name, 0, CPF_None));
			return Property;
		}
		else if constexpr (COpaqueValue<T>)
		{
			// These values have no reflected members, so the property is given functions to
			// construct, destroy and copy them, plus their alignment; the size is passed
			// separately.
			static const FOpaqueProperty::FOps Ops = {
				[](void* Dest) { new (Dest) T(); },
				[](void* Dest) { static_cast<T*>(Dest)->~T(); },
				[](void* Dest, const void* Src) { *static_cast<T*>(Dest) = *static_cast<const T*>(Src); },
				alignof(T),
				TEXT("FDynamicDelegate"),
			};
			if constexpr (T::bIsMulticast)
			{
				return new FMulticastDelegateProperty(Owner, Name, ObjectFlags, Offset, Flags, sizeof(T), Ops);
			}
			else
			{
				return new FDelegateProperty(Owner, Name, ObjectFlags, Offset, Flags, sizeof(T), Ops);
			}
		}
		else
		{
			// Whatever no earlier branch claimed is treated as a struct, so a branch for another
			// kind of type must be placed above this one.
			return new FStructProperty(Owner, Name, ObjectFlags, Offset, Flags, GetBaseStructureOrStatic<T>());
		}
	}
}
