/*
 * Describes reflected members at run time, so generic code can handle a value through an untyped
 * address. FProperty turns a container address into a value address, and its subclasses supply the
 * work for one kind of value: templates cover kinds with a plain C++ type, while containers go
 * through ops objects and inner properties. The helper classes give element access to array, map
 * and set values. TFieldIterator walks a struct's fields and then its supers'. The event and chain
 * types at the end carry the details of an edit.
 */
#pragma once

#include "UObject/Class.h"
#include "UObject/Field.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "UObject/SoftObjectPtr.h"
#include "Serialization/Archive.h"
#include "UObject/NoExportTypes.h"

class FProperty;

namespace UECodeGen_Private
{
	// Declared ahead of FProperty so that the class can name it as a friend; it needs that access
	// to reach the private ArrayDim.
	template <typename T, typename OwnerType>
	FProperty* CreateProperty(OwnerType* Owner, FName Name, int32 Offset, EPropertyFlags Flags);
}

/**
 * A reflected member: where it lives in its container (offset, element size, static array size), its flags and
 * metadata, and how to construct, copy, compare, serialize, export and import its value.
 */
class COREUOBJECT_API FProperty : public FField
{
	DECLARE_FIELD(FProperty, FField)

public:
	// Two constructors because the owner is either the struct that declares the member or another
	// field, as with the element property of an array.
	FProperty(UStruct* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
		int32 InElementSize);
	FProperty(FField* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
		int32 InElementSize);

private:
	// The static array size comes from the member's C++ type, which only the reflection code knows.
	template <typename T, typename OwnerType>
	friend FProperty* UECodeGen_Private::CreateProperty(OwnerType* Owner, FName Name, int32 Offset,
		EPropertyFlags Flags);

	// 1 for an ordinary member. For int32 Values[4] it is 4 with an ElementSize of 4, so GetSize()
	// gives 16.
	int32 ArrayDim = 1;
	// The bytes of one element and also the stride between the elements of a static array. Enum
	// and array properties pass 0 to the constructor, because their size is not known at that
	// point.
	int32 ElementSize = 0;

public:
	EPropertyFlags PropertyFlags = CPF_None;

	// The offset getters here return the same number under different names; it counts from the
	// start of the container, not from the value.
	int32 GetOffset_ForInternal() const { return Offset; }
	int32 GetOffset_ForUFunction() const { return Offset; }
	int32 GetOffset_ForDebug() const { return Offset; }
	int32 GetOffset_ReplaceWith_ContainerPtrToValuePtr() const { return Offset; }
	void SetOffset_Internal(int32 NewOffset) { Offset = NewOffset; }
	// INDEX_NONE marks a property that has not been given a place in a container, so no value
	// address can be computed from it yet.
	bool HasOffset() const { return Offset != INDEX_NONE; }
	int32 GetSize() const { return ArrayDim * ElementSize; }
	int32 GetArrayDim() const { return ArrayDim; }
	int32 GetElementSize() const { return ElementSize; }
	// A fallback of 1 for kinds that do not override it; code that lays out values needs the
	// override's answer to align them.
	virtual int32 GetMinAlignment() const { return 1; }

protected:
	// For subclasses that learn their element size after construction. Changing it moves elements
	// 1 and up of a static array, so it has to happen before values exist.
	void SetElementSize(int32 NewElementSize) { ElementSize = NewElementSize; }

public:
	// Takes the address of the container, not of the value. With Offset 16, ElementSize 4 and
	// ArrayIndex 2 the result is 24 bytes past Container. The index is not checked against
	// ArrayDim, and ValueType is a plain reinterpretation that the caller must get right.
	template <typename ValueType = void>
	ValueType* ContainerPtrToValuePtr(void* Container, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<ValueType*>(static_cast<uint8*>(Container) + Offset + ElementSize * ArrayIndex);
	}
	template <typename ValueType = void>
	const ValueType* ContainerPtrToValuePtr(const void* Container, int32 ArrayIndex = 0) const
	{
		return reinterpret_cast<const ValueType*>(
			static_cast<const uint8*>(Container) + Offset + ElementSize * ArrayIndex);
	}
	template <typename ValueType = void>
	const ValueType* ContainerPtrToValuePtrForDefaults(const UStruct* ContainerClass, const void* Container,
		int32 ArrayIndex = 0) const
	{
		return ContainerPtrToValuePtr<ValueType>(Container, ArrayIndex);
	}

	EPropertyFlags GetPropertyFlags() const { return PropertyFlags; }
	// With Flags 0 this is false, while HasAllPropertyFlags(0) is true, so an empty mask behaves
	// differently in the two.
	bool HasAnyPropertyFlags(uint64 Flags) const { return (PropertyFlags & Flags) != 0; }
	bool HasAllPropertyFlags(uint64 Flags) const { return (PropertyFlags & Flags) == Flags; }
	// Adds to the flags already set; use ClearPropertyFlags to take some away.
	void SetPropertyFlags(EPropertyFlags Flags) { PropertyFlags |= Flags; }
	void ClearPropertyFlags(EPropertyFlags Flags) { PropertyFlags &= ~Flags; }
	bool IsEditorOnlyProperty() const { return HasAnyPropertyFlags(CPF_EditorOnly); }
	// Whether tagged serialization writes it: not transient, not deprecated.
	bool ShouldSerializeValue(FArchive& Ar) const;

	// Construct, destroy and copy all ArrayDim elements at Dest (a value address, not a container).
	virtual void InitializeValue(void* Dest) const = 0;
	virtual void DestroyValue(void* Dest) const = 0;
	virtual void CopyValuesInternal(void* Dest, const void* Src, int32 Count) const = 0;
	virtual void ClearValue(void* Data) const;
	// Copies one element, so Dest and Src may be the addresses of elements inside a static array.
	// CopyCompleteValue copies ArrayDim elements and needs the address of the first one.
	void CopySingleValue(void* Dest, const void* Src) const { CopyValuesInternal(Dest, Src, 1); }
	void CopyCompleteValue(void* Dest, const void* Src) const { CopyValuesInternal(Dest, Src, ArrayDim); }
	void CopyCompleteValue_InContainer(void* Dest, const void* Src) const
	{
		// The same offset is applied to both sides, so Dest and Src must both be containers with
		// this property's layout.
		CopyCompleteValue(ContainerPtrToValuePtr(Dest), ContainerPtrToValuePtr(Src));
	}
	void CopySingleValueToScriptVM(void* Dest, const void* Src) const { CopySingleValue(Dest, Src); }
	// InitializeValue covers the whole static array, so one call per property is enough when a
	// container is being built. DestroyValue_InContainer is its counterpart.
	void InitializeValue_InContainer(void* Dest) const { InitializeValue(ContainerPtrToValuePtr(Dest)); }
	void DestroyValue_InContainer(void* Dest) const { DestroyValue(ContainerPtrToValuePtr(Dest)); }

	// Compares one element (B may be null: compared with a default value).
	virtual bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const = 0;
	bool Identical_InContainer(const void* A, const void* B, int32 ArrayIndex = 0, uint32 PortFlags = 0) const;

	// One element in the binary form of tagged serialization.
	virtual void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const = 0;

	// One element as text, in the engine's format ("1.500000", "True", "(X=1.000000,Y=2.000000)", "(1,2,3)", ...).
	virtual void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,
		UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const = 0;
	bool ExportText_Direct(FString& ValueStr, const void* Data, const void* Delta, UObject* Parent, int32 PortFlags,
		UObject* ExportRootScope = nullptr) const;
	bool ExportText_InContainer(int32 Index, FString& ValueStr, const void* Data, const void* Delta, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const;
	// Reads one element; returns where reading stopped, or null when the text is not a value of this property.
	const TCHAR* ImportText_Direct(const TCHAR* Buffer, void* PropertyPtr, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText = nullptr) const;
	const TCHAR* ImportText_InContainer(const TCHAR* Buffer, void* Container, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText = nullptr) const
	{
		// Uses the default ArrayIndex, so only element 0 of a static array is read from the text.
		return ImportText_Direct(Buffer, ContainerPtrToValuePtr(Container), OwnerObject, PortFlags, ErrorText);
	}

	virtual FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const = 0;
	// Same kind of value: same field class, and the same struct, class, enum or inner types.
	virtual bool SameType(const FProperty* Other) const;
	// Adds the objects this element refers to (hard, class, weak and soft references that are loaded), inner values included.
	virtual void CollectObjectReferences(const void* Value, TArray<UObject*>& OutObjects) const;
	// Adds the soft paths this element refers to, inner values included.
	virtual void CollectSoftObjectPaths(const void* Value, TArray<struct FSoftObjectPath>& OutPaths) const;
	// Calls Visit for each value held inside this element (container elements, map keys and values, struct members).
	virtual void ForEachInnerValue(const void* Value,
		TFunctionRef<void(const FProperty* Property, const void* Data)> Visit) const
	{
	}
	// The type written in tagged serialization; a value is read back only into a property with the same type.
	virtual FString GetTagTypeName() const { return GetClass()->GetName(); }

protected:
	// The parsing step for one kind of value. It returns the position after the text it used,
	// which lets a container's parser carry on from there, or null when the text does not fit.
	virtual const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText) const = 0;

	// Calls Visit with the address of each of Count values of this property stored one after another (a static array).
	template <typename VisitType>
	void ForEachValue(void* Values, int32 Count, VisitType&& Visit) const
	{
		// Steps by ElementSize, so three values of 24 bytes are visited at offsets 0, 24 and 48. A
		// Count of 0 visits nothing.
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Visit(static_cast<uint8*>(Values) + Index * ElementSize);
		}
	}
	// The same over a copy's destination and source side by side.
	template <typename VisitType>
	void ForEachValue(void* Dest, const void* Src, int32 Count, VisitType&& Visit) const
	{
		// Both sides use the same stride, so Src must hold values of this very property type.
		for (int32 Index = 0; Index < Count; ++Index)
		{
			Visit(static_cast<uint8*>(Dest) + Index * ElementSize,
				static_cast<const uint8*>(Src) + Index * ElementSize);
		}
	}

private:
	// Private, so subclasses read it through the getters; SetOffset_Internal is the way to place a
	// property after construction.
	int32 Offset = INDEX_NONE;
};

// The C++ type behind a property kind and the value accessors that go with it.
template <typename InTCppType>
class TPropertyTypeFundamentals
{
public:
	using TCppType = InTCppType;

	// The accessors below take the address of the value itself and trust that a TCppType lives
	// there; nothing is checked at run time.
	static const TCppType& GetPropertyValue(const void* A) { return *static_cast<const TCppType*>(A); }
	// TCppType() value-initializes, so numbers come out as 0 rather than undefined. P_GET_PROPERTY
	// starts its local variable from this.
	static TCppType GetDefaultPropertyValue() { return TCppType(); }
	static TCppType* GetPropertyValuePtr(void* A) { return static_cast<TCppType*>(A); }
	static const TCppType* GetPropertyValuePtr(const void* A) { return static_cast<const TCppType*>(A); }
	// Assigns to an existing value, so the memory must already be constructed; for raw memory
	// InitializePropertyValue comes first.
	static void SetPropertyValue(void* A, const TCppType& Value) { *GetPropertyValuePtr(A) = Value; }
	static TCppType* InitializePropertyValue(void* A) { return new (A) TCppType(); }
	// Ends the value's life without freeing its memory, which still belongs to whoever allocated
	// it.
	static void DestroyPropertyValue(void* A) { GetPropertyValuePtr(A)->~TCppType(); }
};

// Joins a property base class to a C++ type and derives construction, destruction, copying and
// alignment from that type. The base is a parameter so that numbers can sit under FNumericProperty
// and object references under FObjectPropertyBase while sharing this code.
template <typename InTCppType, typename TInPropertyBaseClass>
class TProperty : public TInPropertyBaseClass, public TPropertyTypeFundamentals<InTCppType>
{
public:
	using TTypeFundamentals = TPropertyTypeFundamentals<InTCppType>;
	using TCppType = InTCppType;

	// OwnerType is a template parameter so that one constructor serves both owner kinds of
	// FProperty. Passing sizeof(TCppType) as the element size keeps the byte stride equal to the
	// stride of a TCppType array.
	template <typename OwnerType>
	TProperty(OwnerType* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset = INDEX_NONE,
		EPropertyFlags InFlags = CPF_None)
		: TInPropertyBaseClass(InOwner, InName, InObjectFlags, InOffset, InFlags, sizeof(TCppType))
	{
	}

	int32 GetMinAlignment() const override { return alignof(TCppType); }

	void InitializeValue(void* Dest) const override
	{
		// Placement new does not destroy what was there before, so Dest must be raw memory. The
		// parentheses value-initialize, which makes a number start at 0.
		this->ForEachValue(Dest, this->GetArrayDim(), [](uint8* Value) { new (Value) TCppType(); });
	}
	void DestroyValue(void* Dest) const override
	{
		// Runs ArrayDim destructors and leaves the memory allocated; it has to match an earlier
		// InitializeValue, or strings and other owning types would leak or be released twice.
		this->ForEachValue(Dest, this->GetArrayDim(),
			[](uint8* Value) { reinterpret_cast<TCppType*>(Value)->~TCppType(); });
	}
	void CopyValuesInternal(void* Dest, const void* Src, int32 Count) const override
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			// Uses the type's own assignment, so elements on both sides must be constructed
			// already. A raw byte copy would make two strings share one buffer.
			static_cast<TCppType*>(Dest)[Index] = static_cast<const TCppType*>(Src)[Index];
		}
	}
	// Resets one element, not the whole static array, and leaves it constructed and ready for use.
	void ClearValue(void* Data) const override { *static_cast<TCppType*>(Data) = TCppType(); }

	// Returns a copy; GetPropertyValuePtr_InContainer gives the address instead, for changing the
	// value in place or avoiding the copy of a large one.
	TCppType GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const
	{
		return *this->template ContainerPtrToValuePtr<TCppType>(Container, ArrayIndex);
	}
	void SetPropertyValue_InContainer(void* Container, const TCppType& Value, int32 ArrayIndex = 0) const
	{
		*this->template ContainerPtrToValuePtr<TCppType>(Container, ArrayIndex) = Value;
	}
	TCppType* GetPropertyValuePtr_InContainer(void* Container, int32 ArrayIndex = 0) const
	{
		return this->template ContainerPtrToValuePtr<TCppType>(Container, ArrayIndex);
	}
	const TCppType* GetPropertyValuePtr_InContainer(const void* Container, int32 ArrayIndex = 0) const
	{
		return this->template ContainerPtrToValuePtr<TCppType>(Container, ArrayIndex);
	}
	using TTypeFundamentals::GetPropertyValue;
	using TTypeFundamentals::GetPropertyValuePtr;
	using TTypeFundamentals::SetPropertyValue;
};

// For types that have both operator== and an archive operator<<. A type that lacks one of them
// derives from TProperty directly and writes its own Identical and SerializeItem.
template <typename InTCppType, typename TInPropertyBaseClass>
class TProperty_WithEqualityAndSerializer : public TProperty<InTCppType, TInPropertyBaseClass>
{
public:
	using TProperty<InTCppType, TInPropertyBaseClass>::TProperty;
	using TCppType = InTCppType;

	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override
	{
		// A null B stands for a default value: an int32 of 0 is identical to null, an int32 of 5
		// is not.
		return *static_cast<const TCppType*>(A) == (B ? *static_cast<const TCppType*>(B) : TCppType());
	}
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override
	{
		// The same operator reads or writes depending on the archive's direction. Defaults is not
		// consulted, so the full value goes through even when it equals the default.
		Ar << *static_cast<TCppType*>(Value);
	}
};

/** A number: integer or floating point. */
class COREUOBJECT_API FNumericProperty : public FProperty
{
	DECLARE_FIELD(FNumericProperty, FProperty)

public:
	using FProperty::FProperty;

	// These answers describe a plain integer; TProperty_Numeric replaces the first two from its
	// C++ type and FByteProperty the enum ones.
	virtual bool IsFloatingPoint() const { return false; }
	virtual bool IsInteger() const { return true; }
	virtual bool IsEnum() const { return false; }
	virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
	// Overloaded on signedness. A plain int argument converts equally well to uint64 and int64 and
	// is ambiguous, so callers cast to the one they mean.
	virtual void SetIntPropertyValue(void* Data, uint64 Value) const = 0;
	virtual void SetIntPropertyValue(void* Data, int64 Value) const = 0;
	virtual void SetFloatingPointPropertyValue(void* Data, double Value) const = 0;
	virtual int64 GetSignedIntPropertyValue(const void* Data) const = 0;
	virtual uint64 GetUnsignedIntPropertyValue(const void* Data) const = 0;
	virtual double GetFloatingPointPropertyValue(const void* Data) const = 0;
	virtual FString GetNumericPropertyValueToString(const void* Data) const = 0;
	virtual void SetNumericPropertyValueFromString(void* Data, const TCHAR* Value) const;
	int64 GetSignedIntPropertyValue_InContainer(const void* Container) const
	{
		// Reads element 0 of a static array, as no index is passed on.
		return GetSignedIntPropertyValue(ContainerPtrToValuePtr(Container));
	}
	void SetIntPropertyValue_InContainer(void* Container, int64 Value) const
	{
		// Value is an int64, so the signed overload is chosen.
		SetIntPropertyValue(ContainerPtrToValuePtr(Container), Value);
	}

	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText) const override;
};

// Implements the numeric interface with static_casts between TCppType and the widest types.
// Callers can read or write a number without knowing its width, but the conversions follow C++
// rules and do not clamp.
template <typename InTCppType>
class TProperty_Numeric : public TProperty_WithEqualityAndSerializer<InTCppType, FNumericProperty>
{
public:
	using TProperty_WithEqualityAndSerializer<InTCppType, FNumericProperty>::TProperty_WithEqualityAndSerializer;
	using TCppType = InTCppType;

	bool IsFloatingPoint() const override { return std::is_floating_point_v<TCppType>; }
	bool IsInteger() const override { return std::is_integral_v<TCppType>; }
	// A value too large for an integer type keeps its low bits: storing 300 in a uint8 leaves 44,
	// which is 300 - 256.
	void SetIntPropertyValue(void* Data, uint64 Value) const override
	{
		*static_cast<TCppType*>(Data) = static_cast<TCppType>(Value);
	}
	void SetIntPropertyValue(void* Data, int64 Value) const override
	{
		*static_cast<TCppType*>(Data) = static_cast<TCppType>(Value);
	}
	// For an integer type the fraction is cut off toward zero, so 2.9 becomes 2 and -2.9 becomes
	// -2. The value must fit the type after that, because C++ leaves the result undefined
	// otherwise.
	void SetFloatingPointPropertyValue(void* Data, double Value) const override
	{
		*static_cast<TCppType*>(Data) = static_cast<TCppType>(Value);
	}
	int64 GetSignedIntPropertyValue(const void* Data) const override
	{
		// A floating-point value loses its fraction here; IsFloatingPoint() tells a caller when to
		// use the double getter instead.
		return static_cast<int64>(*static_cast<const TCppType*>(Data));
	}
	uint64 GetUnsignedIntPropertyValue(const void* Data) const override
	{
		// A negative integer wraps around: an int32 of -1 reads as 18446744073709551615. Signed
		// kinds should be read with the signed getter.
		return static_cast<uint64>(*static_cast<const TCppType*>(Data));
	}
	double GetFloatingPointPropertyValue(const void* Data) const override
	{
		// A double holds integers exactly up to 2^53, so large 64-bit values may come back
		// rounded.
		return static_cast<double>(*static_cast<const TCppType*>(Data));
	}
	FString GetNumericPropertyValueToString(const void* Data) const override
	{
		// Chosen at compile time, one branch per instantiation. The integer branches widen to long
		// long first because the format specifier expects that exact size, and the signed split
		// keeps uint64 values above the int64 maximum from printing as negative.
		if constexpr (std::is_floating_point_v<TCppType>)
		{
			return FString::SanitizeFloat(*static_cast<const TCppType*>(Data));
		}
		else if constexpr (std::is_signed_v<TCppType>)
		{
			return FString::Printf(TEXT("%lld"), static_cast<long long>(*static_cast<const TCppType*>(Data)));
		}
		else
		{
			return FString::Printf(TEXT("%llu"), static_cast<unsigned long long>(*static_cast<const TCppType*>(Data)));
		}
	}
};

// Makes a numeric property class whose only own behavior is its C++ type name. DECLARE_FIELD names
// FNumericProperty as the parent rather than the template in between, so a runtime cast to
// FNumericProperty works and the template needs no field class of its own.
#define UE_DECLARE_NUMERIC_PROPERTY(TClass, TCppType, TCppName)                                           \
	class COREUOBJECT_API TClass : public TProperty_Numeric<TCppType>                                     \
	{                                                                                                     \
		DECLARE_FIELD(TClass, FNumericProperty)                                                           \
	public:                                                                                               \
		using TProperty_Numeric<TCppType>::TProperty_Numeric;                                             \
		FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override \
		{                                                                                                 \
			return TEXT(TCppName);                                                                        \
		}                                                                                                 \
	};

// There is no line for uint8, because FByteProperty below handles it together with its optional
// enum.
UE_DECLARE_NUMERIC_PROPERTY(FInt8Property, int8, "int8")
UE_DECLARE_NUMERIC_PROPERTY(FInt16Property, int16, "int16")
UE_DECLARE_NUMERIC_PROPERTY(FIntProperty, int32, "int32")
UE_DECLARE_NUMERIC_PROPERTY(FInt64Property, int64, "int64")
UE_DECLARE_NUMERIC_PROPERTY(FUInt16Property, uint16, "uint16")
UE_DECLARE_NUMERIC_PROPERTY(FUInt32Property, uint32, "uint32")
UE_DECLARE_NUMERIC_PROPERTY(FUInt64Property, uint64, "uint64")
UE_DECLARE_NUMERIC_PROPERTY(FFloatProperty, float, "float")
UE_DECLARE_NUMERIC_PROPERTY(FDoubleProperty, double, "double")

// A byte, possibly holding the value of an enum (TEnumAsByte).
class COREUOBJECT_API FByteProperty : public TProperty_Numeric<uint8>
{
	DECLARE_FIELD(FByteProperty, FNumericProperty)

public:
	using TProperty_Numeric<uint8>::TProperty_Numeric;

	// Null for a plain number. When it is set, IsEnum() turns true and the byte is one of this
	// enum's values.
	UEnum* Enum = nullptr;

	bool IsEnum() const override { return Enum != nullptr; }
	UEnum* GetIntPropertyEnum() const override { return Enum; }
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool SameType(const FProperty* Other) const override;
	FString GetTagTypeName() const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText) const override;
};

// A bool: a native bool or one bit of a bitfield (ByteOffset and ByteMask locate the bit).
class COREUOBJECT_API FBoolProperty : public FProperty
{
	DECLARE_FIELD(FBoolProperty, FProperty)

public:
	// Starts out as a native bool, with FieldMask 0xff and ByteMask 1. A bitfield member needs a
	// SetBoolSize call before its value is read or written.
	template <typename OwnerType>
	FBoolProperty(OwnerType* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset = INDEX_NONE,
		EPropertyFlags InFlags = CPF_None)
		: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, sizeof(bool))
	{
	}

	// A bit of the byte at ByteOffset past the property's offset (FieldMask 0xff for a native bool).
	void SetBoolSize(int32 InSize, bool bIsNativeBool, uint8 InBitMask = 0xff, int32 InByteOffset = 0);
	// A mask of 0xff claims the whole byte, which a single bit of a bitfield cannot do, so the
	// mask doubles as the marker.
	bool IsNativeBool() const { return FieldMask == 0xff; }
	uint8 GetFieldMask() const { return FieldMask; }
	uint8 GetByteOffset() const { return ByteOffset; }
	uint8 GetFieldSize() const { return FieldSize; }

	// With ByteOffset 1 and FieldMask 0x04 this tests bit 2 of the byte at A + 1 and ignores its
	// neighbours. For a native bool the whole byte is tested against zero.
	bool GetPropertyValue(const void* A) const { return (static_cast<const uint8*>(A)[ByteOffset] & FieldMask) != 0; }
	void SetPropertyValue(void* A, bool Value) const
	{
		uint8& Byte = static_cast<uint8*>(A)[ByteOffset];
		// Clears the bits of this field, then sets them again if Value is true. With both masks
		// 0x04, a byte of 0x0A becomes 0x0E for true and stays 0x0A for false. A native bool
		// clears the whole byte and writes 1.
		Byte = uint8((Byte & ~FieldMask) | (Value ? ByteMask : 0));
	}
	bool GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const
	{
		return GetPropertyValue(ContainerPtrToValuePtr(Container, ArrayIndex));
	}
	void SetPropertyValue_InContainer(void* Container, bool Value, int32 ArrayIndex = 0) const
	{
		SetPropertyValue(ContainerPtrToValuePtr(Container, ArrayIndex), Value);
	}
	// Declared by hand because this class does not inherit the accessors of
	// TPropertyTypeFundamentals.
	static bool GetDefaultPropertyValue() { return false; }

	int32 GetMinAlignment() const override { return 1; }
	void InitializeValue(void* Dest) const override;
	void DestroyValue(void* Dest) const override {}
	void CopyValuesInternal(void* Dest, const void* Src, int32 Count) const override;
	// Goes through the masked setter, so clearing one bit keeps the other flags stored in the same
	// byte.
	void ClearValue(void* Data) const override { SetPropertyValue(Data, false); }
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;

protected:
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText) const override;

private:
	uint8 FieldSize = 1;
	// Counted from the value address, that is, after the property's own offset has been added.
	uint8 ByteOffset = 0;
	// A native bool is written as 1: any other byte is not a valid C++ bool.
	uint8 ByteMask = 1;
	// The bits that belong to this property. Reading tests them, and writing clears them before
	// ByteMask is put in.
	uint8 FieldMask = 0xff;
};

// Generates a property class for a type with its own operator== and archive operator. Comparing,
// serializing and copying come from the base template, and the type name comes from stringizing
// TCppType. Just the text export and import are left to be defined for each class.
#define UE_DECLARE_TEXTLIKE_PROPERTY(TClass, TCppType)                                                       \
	class COREUOBJECT_API TClass : public TProperty_WithEqualityAndSerializer<TCppType, FProperty>           \
	{                                                                                                        \
		DECLARE_FIELD(TClass, FProperty)                                                                     \
	public:                                                                                                  \
		using TProperty_WithEqualityAndSerializer<TCppType, FProperty>::TProperty_WithEqualityAndSerializer; \
		FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override    \
		{                                                                                                    \
			return TEXT(#TCppType);                                                                          \
		}                                                                                                    \
		void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue,   \
			UObject* Parent, int32 PortFlags, UObject* ExportRootScope = nullptr) const override;            \
                                                                                                             \
	protected:                                                                                               \
		const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,  \
			FOutputDevice* ErrorText) const override;                                                        \
	};

UE_DECLARE_TEXTLIKE_PROPERTY(FStrProperty, FString)
UE_DECLARE_TEXTLIKE_PROPERTY(FNameProperty, FName)

class COREUOBJECT_API FTextProperty : public TProperty<FText, FProperty>
{
	DECLARE_FIELD(FTextProperty, FProperty)

public:
	using TProperty<FText, FProperty>::TProperty;
	// Written out here because FTextProperty is not made by the macro above: it sits on plain
	// TProperty, which brings no comparison or serialization, and declares its own below.
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override
	{
		return TEXT("FText");
	}
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText) const override;
};

// An enum held in a numeric underlying property (enum class E : uint8 and the like).
class COREUOBJECT_API FEnumProperty : public FProperty
{
	DECLARE_FIELD(FEnumProperty, FProperty)

public:
	// Passes 0 as the element size: the storage is that of the underlying number, which arrives
	// later through AddCppProperty. Until then GetSize() is 0 and the property cannot hold values.
	template <typename OwnerType>
	FEnumProperty(OwnerType* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
		UEnum* InEnum)
		: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, 0), Enum(InEnum)
	{
	}
	~FEnumProperty() override;

	// Takes ownership of the underlying property (offset 0 inside this one).
	void AddCppProperty(FNumericProperty* Inner);
	FNumericProperty* GetUnderlyingProperty() const { return UnderlyingProp; }
	UEnum* GetEnum() const { return Enum; }
	void SetEnum(UEnum* InEnum) { Enum = InEnum; }

	int32 GetMinAlignment() const override;
	void InitializeValue(void* Dest) const override;
	// Nothing to do, as the stored value is a plain number without a destructor.
	void DestroyValue(void* Dest) const override {}
	void CopyValuesInternal(void* Dest, const void* Src, int32 Count) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool SameType(const FProperty* Other) const override;
	FString GetTagTypeName() const override;

protected:
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText) const override;

private:
	// Null until AddCppProperty runs. It defines the width and signedness of the stored number,
	// while Enum defines the names.
	FNumericProperty* UnderlyingProp = nullptr;
	UEnum* Enum = nullptr;
};

/** A reference to an object, in any of its forms (hard, class, weak, soft). */
class COREUOBJECT_API FObjectPropertyBase : public FProperty
{
	DECLARE_FIELD(FObjectPropertyBase, FProperty)

public:
	// For callers that know the class up front. The overload below omits it because TProperty's
	// constructor passes no class to its base; TFObjectPropertyBase then fills it in.
	template <typename OwnerType>
	FObjectPropertyBase(OwnerType* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset,
		EPropertyFlags InFlags, int32 InElementSize, UClass* InClass)
		: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, InElementSize), PropertyClass(InClass)
	{
	}

	template <typename OwnerType>
	FObjectPropertyBase(OwnerType* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset,
		EPropertyFlags InFlags, int32 InElementSize)
		: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, InElementSize)
	{
	}

	// The class of the objects this property refers to. For class references it is UClass itself,
	// and the limit on which class is held in MetaClass.
	UClass* PropertyClass = nullptr;

	void SetPropertyClass(UClass* NewClass) { PropertyClass = NewClass; }
	// Hides how the reference is stored, whether as a hard pointer, a weak pointer or a soft path,
	// so generic code can work with a UObject* for all of them. The address is that of the value,
	// not of the container.
	virtual UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const = 0;
	virtual void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const = 0;
	UObject* GetObjectPropertyValue_InContainer(const void* ContainerAddress, int32 ArrayIndex = 0) const
	{
		// ArrayIndex selects the element of a static array; the virtual getter itself handles one
		// reference at a time.
		return GetObjectPropertyValue(ContainerPtrToValuePtr(ContainerAddress, ArrayIndex));
	}
	void SetObjectPropertyValue_InContainer(void* ContainerAddress, UObject* Value, int32 ArrayIndex = 0) const
	{
		SetObjectPropertyValue(ContainerPtrToValuePtr(ContainerAddress, ArrayIndex), Value);
	}
	bool SameType(const FProperty* Other) const override;
	void CollectObjectReferences(const void* Value, TArray<UObject*>& OutObjects) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;

protected:
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText) const override;
};

// Puts the storage type under FObjectPropertyBase: TProperty supplies construction and copying for
// InTCppType, and the object-specific behavior stays in the common base.
template <typename InTCppType>
class TFObjectPropertyBase : public TProperty<InTCppType, FObjectPropertyBase>
{
public:
	template <typename OwnerType>
	TFObjectPropertyBase(OwnerType* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset,
		EPropertyFlags InFlags, UClass* InClass)
		: TProperty<InTCppType, FObjectPropertyBase>(InOwner, InName, InObjectFlags, InOffset, InFlags)
	{
		// Assigned in the body because the constructor chain through TProperty has no class
		// parameter, so PropertyClass is null until this line.
		this->PropertyClass = InClass;
	}
};

// TObjectPtr<T> or T* (both hold one pointer).
class COREUOBJECT_API FObjectProperty : public TFObjectPropertyBase<TObjectPtr<UObject>>
{
	DECLARE_FIELD(FObjectProperty, FObjectPropertyBase)

public:
	using TFObjectPropertyBase<TObjectPtr<UObject>>::TFObjectPropertyBase;

	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override;
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
};

// TSubclassOf<T> or UClass*: a class that is MetaClass or one of its subclasses.
class COREUOBJECT_API FClassProperty : public FObjectProperty
{
	DECLARE_FIELD(FClassProperty, FObjectProperty)

public:
	// Two classes are involved: the referenced object is itself a class, so PropertyClass is
	// UClass, while InMetaClass records which base that class must derive from.
	template <typename OwnerType>
	FClassProperty(OwnerType* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
		UClass* InMetaClass)
		: FObjectProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, UClass::StaticClass())
		, MetaClass(InMetaClass)
	{
	}

	// For TSubclassOf<AActor> this is AActor, while PropertyClass stays UClass.
	UClass* MetaClass = nullptr;

	void SetMetaClass(UClass* NewMetaClass) { MetaClass = NewMetaClass; }
	bool SameType(const FProperty* Other) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;

protected:
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText) const override;
};

// TWeakObjectPtr<T>.
class COREUOBJECT_API FWeakObjectProperty : public TFObjectPropertyBase<FWeakObjectPtr>
{
	DECLARE_FIELD(FWeakObjectProperty, FObjectPropertyBase)

public:
	using TFObjectPropertyBase<FWeakObjectPtr>::TFObjectPropertyBase;

	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override;
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
};

// TSoftObjectPtr<T>: a path that is resolved (and loaded) on demand; the value read here does not load.
class COREUOBJECT_API FSoftObjectProperty : public TFObjectPropertyBase<FSoftObjectPtr>
{
	DECLARE_FIELD(FSoftObjectProperty, FObjectPropertyBase)

public:
	using TFObjectPropertyBase<FSoftObjectPtr>::TFObjectPropertyBase;

	UObject* GetObjectPropertyValue(const void* PropertyValueAddress) const override;
	void SetObjectPropertyValue(void* PropertyValueAddress, UObject* Value) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void CollectSoftObjectPaths(const void* Value, TArray<FSoftObjectPath>& OutPaths) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;

protected:
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText) const override;
};

// TSoftClassPtr<T>.
class COREUOBJECT_API FSoftClassProperty : public FSoftObjectProperty
{
	DECLARE_FIELD(FSoftClassProperty, FSoftObjectProperty)

public:
	// Set up as in FClassProperty: the path refers to a UClass object, and InMetaClass is the base
	// that class must have.
	template <typename OwnerType>
	FSoftClassProperty(OwnerType* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset,
		EPropertyFlags InFlags, UClass* InMetaClass)
		: FSoftObjectProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, UClass::StaticClass())
		, MetaClass(InMetaClass)
	{
	}

	UClass* MetaClass = nullptr;

	void SetMetaClass(UClass* NewMetaClass) { MetaClass = NewMetaClass; }
	bool SameType(const FProperty* Other) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
};

// A struct value, constructed and copied through its UScriptStruct.
class COREUOBJECT_API FStructProperty : public FProperty
{
	DECLARE_FIELD(FStructProperty, FProperty)

public:
	template <typename OwnerType>
	FStructProperty(OwnerType* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset,
		EPropertyFlags InFlags, UScriptStruct* InStruct);

	// Supplies the size at construction; construction, copying and comparison of the value depend
	// on it too, so a property without it cannot hold a value.
	UScriptStruct* Struct = nullptr;

	int32 GetMinAlignment() const override;
	void InitializeValue(void* Dest) const override;
	void DestroyValue(void* Dest) const override;
	void CopyValuesInternal(void* Dest, const void* Src, int32 Count) const override;
	void ClearValue(void* Data) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool SameType(const FProperty* Other) const override;
	FString GetTagTypeName() const override;
	void ForEachInnerValue(const void* Value,
		TFunctionRef<void(const FProperty* Property, const void* Data)> Visit) const override;
	void CollectSoftObjectPaths(const void* Value, TArray<FSoftObjectPath>& OutPaths) const override;

protected:
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText) const override;
};

// The size is read from the struct once, here, so the struct must have its final layout before a
// property of its type is made. A null struct gives an element size of 0 instead of a crash.
template <typename OwnerType>
FStructProperty::FStructProperty(OwnerType* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset,
	EPropertyFlags InFlags, UScriptStruct* InStruct)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, InStruct ? InStruct->GetStructureSize() : 0)
	, Struct(InStruct)
{
}

/** How a container property reaches the container's storage; native containers go through their C++ type. */
struct COREUOBJECT_API FScriptArrayOps
{
	virtual ~FScriptArrayOps() = default;
	// The address passed to these calls is that of the array object itself, not of its elements;
	// GetData leads to those. Because the array comes in as an argument, one ops object can serve
	// many arrays of the same type.
	virtual void Construct(void* Array) const = 0;
	virtual void Destruct(void* Array) const = 0;
	virtual int32 Num(const void* Array) const = 0;
	virtual void* GetData(void* Array) const = 0;
	// Grows with default-constructed elements or shrinks, destroying the removed ones.
	virtual void SetNum(void* Array, int32 NewNum) const = 0;
	// Inserting can move the storage, so an element address obtained from GetData before the call
	// must not be used after it.
	virtual void Insert(void* Array, int32 Index, int32 Count) const = 0;
	virtual void Remove(void* Array, int32 Index, int32 Count) const = 0;
	virtual int32 GetStorageSize() const = 0;
	virtual int32 GetStorageAlignment() const = 0;
};

// The counterpart for maps. Keys and values are passed as addresses of constructed values of the
// map's own types. Unlike the array version it has a Copy, which TOpsContainerProperty uses for
// assignment.
struct COREUOBJECT_API FScriptMapOps
{
	virtual ~FScriptMapOps() = default;
	virtual void Construct(void* Map) const = 0;
	virtual void Destruct(void* Map) const = 0;
	virtual void Copy(void* Dest, const void* Src) const = 0;
	virtual int32 Num(const void* Map) const = 0;
	// Key and value addresses of every pair, in iteration order.
	virtual void GetPairs(const void* Map, TArray<TPair<void*, void*>>& OutPairs) const = 0;
	virtual void* FindOrAdd(void* Map, const void* Key) const = 0;
	virtual void* Find(const void* Map, const void* Key) const = 0;
	virtual bool Remove(void* Map, const void* Key) const = 0;
	virtual void Empty(void* Map) const = 0;
	virtual int32 GetStorageSize() const = 0;
	virtual int32 GetStorageAlignment() const = 0;
};

// The counterpart for sets. An element is found by its value, so there is no access by position;
// GetElements lists the addresses instead, and the list describes the set only until it changes.
struct COREUOBJECT_API FScriptSetOps
{
	virtual ~FScriptSetOps() = default;
	virtual void Construct(void* Set) const = 0;
	virtual void Destruct(void* Set) const = 0;
	virtual void Copy(void* Dest, const void* Src) const = 0;
	virtual int32 Num(const void* Set) const = 0;
	virtual void GetElements(const void* Set, TArray<void*>& OutElements) const = 0;
	virtual void Add(void* Set, const void* Element) const = 0;
	virtual bool Contains(const void* Set, const void* Element) const = 0;
	virtual bool Remove(void* Set, const void* Element) const = 0;
	virtual void Empty(void* Set) const = 0;
	virtual int32 GetStorageSize() const = 0;
	virtual int32 GetStorageAlignment() const = 0;
};

// TArray<T>. Arrays of properties made at run time use a storage of the same layout.
class COREUOBJECT_API FArrayProperty : public FProperty
{
	DECLARE_FIELD(FArrayProperty, FProperty)

public:
	// InOps may be left null for an array whose element type is known only at run time. The base
	// receives 0 as the element size because the storage size comes from the ops, which are
	// settled in the body.
	template <typename OwnerType>
	FArrayProperty(OwnerType* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset = INDEX_NONE,
		EPropertyFlags InFlags = CPF_None, const FScriptArrayOps* InOps = nullptr)
		: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, 0)
	{
		SetOps(InOps);
	}
	~FArrayProperty() override;

	// Describes one element, with offsets counted from that element's own start. Null until
	// AddCppProperty is called.
	FProperty* Inner = nullptr;

	// Takes ownership of the element property.
	void AddCppProperty(FProperty* Property);
	const FScriptArrayOps& GetOps() const { return *Ops; }

	int32 GetMinAlignment() const override;
	void InitializeValue(void* Dest) const override;
	void DestroyValue(void* Dest) const override;
	void CopyValuesInternal(void* Dest, const void* Src, int32 Count) const override;
	void ClearValue(void* Data) const override;
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool SameType(const FProperty* Other) const override;
	FString GetTagTypeName() const override;
	void ForEachInnerValue(const void* Value,
		TFunctionRef<void(const FProperty* Property, const void* Data)> Visit) const override;

protected:
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText) const override;

private:
	void SetOps(const FScriptArrayOps* InOps);

	const FScriptArrayOps* Ops = nullptr;
	// Holds ops that belong to this property alone and frees them with it; ops handed in from
	// outside are reached through the bare pointer above.
	TUniquePtr<FScriptArrayOps> OwnedOps;
};

// What map and set properties share: their storage is handled by the container's ops.
template <typename OpsType>
class TOpsContainerProperty : public FProperty
{
public:
	// InOps is dereferenced for the storage size before the body runs, so it must not be null.
	// Only the pointer is kept, so the ops must outlive the property.
	template <typename OwnerType>
	TOpsContainerProperty(OwnerType* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset,
		EPropertyFlags InFlags, const OpsType* InOps)
		: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, InOps->GetStorageSize()), Ops(InOps)
	{
	}

	const OpsType& GetOps() const { return *Ops; }

	int32 GetMinAlignment() const override { return Ops->GetStorageAlignment(); }
	void InitializeValue(void* Dest) const override
	{
		// Constructs an empty container in each static array slot; the stride is the storage size
		// given to the base constructor.
		this->ForEachValue(Dest, this->GetArrayDim(), [this](uint8* Value) { Ops->Construct(Value); });
	}
	void DestroyValue(void* Dest) const override
	{
		this->ForEachValue(Dest, this->GetArrayDim(), [this](uint8* Value) { Ops->Destruct(Value); });
	}
	void CopyValuesInternal(void* Dest, const void* Src, int32 Count) const override
	{
		// Copy replaces the contents of a container that already exists, so Dest must have been
		// initialized before this call.
		this->ForEachValue(Dest, Src, Count,
			[this](uint8* DestValue, const uint8* SrcValue) { Ops->Copy(DestValue, SrcValue); });
	}
	// Removes the contents but leaves the container constructed, so it can be filled again and
	// still needs DestroyValue at the end.
	void ClearValue(void* Data) const override { Ops->Empty(Data); }

protected:
	const OpsType* Ops;
};

// TMap<K, V>.
class COREUOBJECT_API FMapProperty : public TOpsContainerProperty<FScriptMapOps>
{
	DECLARE_FIELD(FMapProperty, FProperty)

public:
	using TOpsContainerProperty<FScriptMapOps>::TOpsContainerProperty;
	~FMapProperty() override;

	// Both properties are null until AddCppProperty has been called twice. The order of those
	// calls decides which is which, so swapping them would swap keys and values.
	FProperty* KeyProp = nullptr;
	FProperty* ValueProp = nullptr;

	// The first call sets the key property, the second the value property; takes ownership.
	void AddCppProperty(FProperty* Property);
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool SameType(const FProperty* Other) const override;
	FString GetTagTypeName() const override;
	void ForEachInnerValue(const void* Value,
		TFunctionRef<void(const FProperty* Property, const void* Data)> Visit) const override;

protected:
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText) const override;
};

// TSet<T>.
class COREUOBJECT_API FSetProperty : public TOpsContainerProperty<FScriptSetOps>
{
	DECLARE_FIELD(FSetProperty, FProperty)

public:
	using TOpsContainerProperty<FScriptSetOps>::TOpsContainerProperty;
	~FSetProperty() override;

	// Describes one element of the set; null until AddCppProperty supplies it.
	FProperty* ElementProp = nullptr;

	void AddCppProperty(FProperty* Property);
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override;
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override;
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override;
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override;
	bool SameType(const FProperty* Other) const override;
	FString GetTagTypeName() const override;
	void ForEachInnerValue(const void* Value,
		TFunctionRef<void(const FProperty* Property, const void* Data)> Visit) const override;

protected:
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText) const override;
};

/** A C++ value the object system only carries (dynamic delegates): constructed, copied and destroyed, never saved. */
class COREUOBJECT_API FOpaqueProperty : public FProperty
{
	DECLARE_FIELD(FOpaqueProperty, FProperty)

public:
	// What the object system needs to carry a type it knows nothing else about. Plain function
	// pointers are enough, as each call receives the address of the value it works on.
	struct FOps
	{
		void (*Construct)(void*);
		void (*Destruct)(void*);
		void (*Copy)(void*, const void*);
		int32 Alignment;
		const TCHAR* CppType;
	};

	// Ops is copied, so InOps may be a temporary, but its CppType text is kept as a pointer and
	// must outlive the property. InSize must be the size of the type that the functions handle.
	template <typename OwnerType>
	FOpaqueProperty(OwnerType* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset,
		EPropertyFlags InFlags, int32 InSize, const FOps& InOps)
		: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, InSize), Ops(InOps)
	{
	}

	int32 GetMinAlignment() const override { return Ops.Alignment; }
	void InitializeValue(void* Dest) const override;
	void DestroyValue(void* Dest) const override;
	void CopyValuesInternal(void* Dest, const void* Src, int32 Count) const override;
	// Compares addresses, not bindings: a value is identical only to itself, and two separate
	// values differ even if they are bound alike.
	bool Identical(const void* A, const void* B, uint32 PortFlags = 0) const override { return A == B; }
	// Reads and writes nothing, so the archive position does not move and a loaded object keeps
	// the value it was constructed with.
	void SerializeItem(FArchive& Ar, void* Value, const void* Defaults = nullptr) const override {}
	void ExportTextItem_Direct(FString& ValueStr, const void* PropertyValue, const void* DefaultValue, UObject* Parent,
		int32 PortFlags, UObject* ExportRootScope = nullptr) const override
	{
	}
	FString GetCPPType(FString* ExtendedTypeText = nullptr, uint32 CPPExportFlags = 0) const override
	{
		return Ops.CppType;
	}

protected:
	// Bindings have no text form: importing reads nothing and leaves the value as it is.
	const TCHAR* ImportTextItem(const TCHAR* Buffer, void* Data, UObject* OwnerObject, int32 PortFlags,
		FOutputDevice* ErrorText) const override
	{
		return Buffer;
	}

private:
	FOps Ops;
};

// Adds no behavior; its own field class lets a runtime cast tell a multicast delegate from a
// single one.
class COREUOBJECT_API FMulticastDelegateProperty : public FOpaqueProperty
{
	DECLARE_FIELD(FMulticastDelegateProperty, FOpaqueProperty)

public:
	using FOpaqueProperty::FOpaqueProperty;
};

// The single-binding counterpart, likewise separate only so that it can be recognized by its field
// class.
class COREUOBJECT_API FDelegateProperty : public FOpaqueProperty
{
	DECLARE_FIELD(FDelegateProperty, FOpaqueProperty)

public:
	using FOpaqueProperty::FOpaqueProperty;
};

/** Element access to an array value of an FArrayProperty. */
class COREUOBJECT_API FScriptArrayHelper
{
public:
	// Keeps the two pointers and copies nothing, so the property and the array must outlive the
	// helper. InArray is the address of the array value; it is const in the signature, yet the
	// helper can change the array through it.
	FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray);

	// Deleted so that a call fails to compile: the helper needs the whole array property, not just
	// the one for its elements.
	static FScriptArrayHelper CreateHelperFormInnerProperty(const FProperty* InInnerProperty,
		const void* InArray) = delete;

	int32 Num() const;
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
	uint8* GetRawPtr(int32 Index = 0);
	// Casts away const to reuse the other overload; the result is const again, so the caller gets
	// a read-only view.
	const uint8* GetRawPtr(int32 Index = 0) const { return const_cast<FScriptArrayHelper*>(this)->GetRawPtr(Index); }
	int32 AddValue();
	int32 AddValues(int32 Count);
	// Goes through AddValue, so the new element is added in the same way despite the name.
	int32 AddUninitializedValue() { return AddValue(); }
	void InsertValues(int32 Index, int32 Count = 1);
	void RemoveValues(int32 Index, int32 Count = 1);
	void EmptyValues(int32 Slack = 0);
	void EmptyAndAddValues(int32 Count);
	void Resize(int32 NewNum);
	void SwapValues(int32 A, int32 B);

private:
	const FArrayProperty* Property;
	void* Array;
};

/** Pair access to a map value of an FMapProperty; indexes are valid until the map changes. */
class COREUOBJECT_API FScriptMapHelper
{
public:
	// Works on a list of pair addresses rather than on the map directly, because a map has no
	// positions of its own. InMap is the address of the map value and must outlive the helper.
	FScriptMapHelper(const FMapProperty* InProperty, const void* InMap);

	int32 Num() const { return Pairs.Num(); }
	// Equal to Num(), as the list has no gaps; a loop up to either bound meets valid indexes only.
	int32 GetMaxIndex() const { return Pairs.Num(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Pairs.Num(); }
	// Index must be valid. The key should be treated as read-only: a map files its pairs by key,
	// so changing one in place would make it impossible to find. GetValuePtr's result may be
	// written freely.
	uint8* GetKeyPtr(int32 Index) { return static_cast<uint8*>(Pairs[Index].Key); }
	uint8* GetValuePtr(int32 Index) { return static_cast<uint8*>(Pairs[Index].Value); }
	uint8* FindOrAdd(const void* KeyPtr);
	uint8* FindValueFromHash(const void* KeyPtr);
	void AddPair(const void* KeyPtr, const void* ValuePtr);
	bool RemovePair(const void* KeyPtr);
	void EmptyValues(int32 Slack = 0);

	FProperty* GetKeyProperty() const { return Property->KeyProp; }
	FProperty* GetValueProperty() const { return Property->ValueProp; }

private:
	void Refresh();

	const FMapProperty* Property;
	void* Map;
	// Addresses inside the map's storage. A change made to the map other than through this helper
	// does not show up here and can leave the addresses dangling.
	TArray<TPair<void*, void*>> Pairs;
};

/** Element access to a set value of an FSetProperty. */
class COREUOBJECT_API FScriptSetHelper
{
public:
	// Like the map helper, indexes a list of element addresses. InSet is the address of the set
	// value; the helper does not own it.
	FScriptSetHelper(const FSetProperty* InProperty, const void* InSet);

	int32 Num() const { return Elements.Num(); }
	int32 GetMaxIndex() const { return Elements.Num(); }
	bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Elements.Num(); }
	// The element should not be changed in place, since the set finds it by its value; remove it
	// and add the new one instead.
	uint8* GetElementPtr(int32 Index) { return static_cast<uint8*>(Elements[Index]); }
	void AddElement(const void* ElementToAdd);
	bool RemoveElement(const void* ElementToRemove);
	void EmptyElements(int32 Slack = 0);
	FProperty* GetElementProperty() const { return Property->ElementProp; }

private:
	void Refresh();

	const FSetProperty* Property;
	void* Set;
	// Num() and the index checks read this list and not the set, so a change made elsewhere goes
	// unnoticed until the list is rebuilt.
	TArray<void*> Elements;
};

namespace EFieldIteratorFlags
{
	// Separate enum types rather than bools, so that an argument given in the wrong position does
	// not compile.
	enum SuperClassFlags
	{
		ExcludeSuper = 0,
		IncludeSuper,
	};
	enum DeprecatedPropertyFlags
	{
		ExcludeDeprecated = 0,
		IncludeDeprecated,
	};
	enum InterfaceClassFlags
	{
		ExcludeInterfaces = 0,
		IncludeInterfaces,
	};
}

/** Visits the fields of a struct of type T: its own in declaration order, then each super struct's. */
template <typename T>
class TFieldIterator
{
public:
	// A null struct is allowed and gives an iterator that is already at its end.
	explicit TFieldIterator(const UStruct* InStruct,
		EFieldIteratorFlags::SuperClassFlags InSuperClassFlags = EFieldIteratorFlags::IncludeSuper,
		EFieldIteratorFlags::DeprecatedPropertyFlags InDeprecatedFlags = EFieldIteratorFlags::IncludeDeprecated,
		EFieldIteratorFlags::InterfaceClassFlags InInterfaceFlags = EFieldIteratorFlags::ExcludeInterfaces)
		: Struct(InStruct)
		, bIncludeSuper(InSuperClassFlags == EFieldIteratorFlags::IncludeSuper)
		, bIncludeDeprecated(InDeprecatedFlags == EFieldIteratorFlags::IncludeDeprecated)
	{
		if (Struct)
		{
			// Has to come before ChildProperties is read, because the list may not have been
			// filled in yet.
			Struct->EnsurePropertiesBuilt();
			Field = Struct->ChildProperties;
		}
		// The first field may be of another kind or excluded, so the iterator moves to the first
		// match before anyone reads it.
		SkipUnwanted();
	}

	explicit operator bool() const { return Field != nullptr; }
	bool operator!() const { return Field == nullptr; }
	// The unchecked cast holds because SkipUnwanted stops only on fields that are a T, or on null
	// at the end.
	T* operator*() const { return static_cast<T*>(Field); }
	T* operator->() const { return static_cast<T*>(Field); }
	TFieldIterator& operator++()
	{
		// Reads the current field, so the iterator must not be at its end. Removing the current
		// field from its list during the walk would break this step.
		Field = Field->Next;
		SkipUnwanted();
		return *this;
	}
	// The struct whose own list holds the current field, which may be a super of the one the walk
	// began with.
	const UStruct* GetStruct() const { return Struct; }

private:
	// Leaves Field on the next match or on null. Suppose a struct declares an int32 A and a float
	// B, and its super an int32 C: a walk over FIntProperty stops at A, passes B, runs out, moves
	// to the super and stops at C, then ends.
	void SkipUnwanted()
	{
		while (true)
		{
			// The type test comes first, so IsExcludedDeprecated runs only on a field known to be
			// a T, which its cast depends on.
			while (Field && (!Field->IsA(T::StaticClass()) || IsExcludedDeprecated()))
			{
				Field = Field->Next;
			}
			// Stops on a match, at the end of the list when supers are not wanted, or when there
			// was no struct to begin with.
			if (Field || !bIncludeSuper || !Struct)
			{
				return;
			}
			Struct = Struct->GetSuperStruct();
			if (!Struct)
			{
				return;
			}
			// Each super fills in its own list, so this is repeated at every level. A super with
			// no matching field just sends the loop round again.
			Struct->EnsurePropertiesBuilt();
			Field = Struct->ChildProperties;
		}
	}

	bool IsExcludedDeprecated() const
	{
		// Only properties carry property flags; for other field types the cast would be wrong, so
		// that branch is not compiled for them.
		if constexpr (std::is_base_of_v<FProperty, T>)
		{
			return !bIncludeDeprecated && static_cast<const FProperty*>(Field)->HasAnyPropertyFlags(CPF_Deprecated);
		}
		else
		{
			return false;
		}
	}

	const UStruct* Struct = nullptr;
	FField* Field = nullptr;
	bool bIncludeSuper;
	bool bIncludeDeprecated;
};

// Lets a range-based for loop run over a struct's fields. It keeps just the struct and the super
// setting, so deprecated properties are included, which is the iterator's own default.
template <typename T>
struct TFieldRange
{
	explicit TFieldRange(const UStruct* InStruct,
		EFieldIteratorFlags::SuperClassFlags InSuperClassFlags = EFieldIteratorFlags::IncludeSuper)
		: Struct(InStruct), SuperFlags(InSuperClassFlags)
	{
	}

	struct FIterator
	{
		TFieldIterator<T> It;
		// Ignores its operand: the walk is over when the iterator has no field left, whatever
		// end() returned. It answers only the question a range-based loop asks and is no general
		// comparison.
		bool operator!=(const FIterator&) const { return static_cast<bool>(It); }
		FIterator& operator++()
		{
			++It;
			return *this;
		}
		T* operator*() const { return *It; }
	};

	FIterator begin() const { return FIterator{TFieldIterator<T>(Struct, SuperFlags)}; }
	// A null struct makes an iterator that is already finished, which serves as a placeholder
	// here.
	FIterator end() const { return FIterator{TFieldIterator<T>(nullptr)}; }

	const UStruct* Struct;
	EFieldIteratorFlags::SuperClassFlags SuperFlags;
};

// Finds a property by name (without case) in the struct and its super structs.
template <typename T>
T* FindFProperty(const UStruct* Owner, FName FieldName)
{
	// Null for three cases alike: no owner, no property of that name, or one of a different kind
	// than T.
	return Owner ? CastField<T>(Owner->FindPropertyByName(FieldName)) : nullptr;
}

template <typename T>
T* FindFProperty(const UStruct* Owner, const TCHAR* FieldName)
{
	return FindFProperty<T>(Owner, FName(FieldName));
}

// For names that must exist: a missing property, or one of another kind, fails the check with the
// name in the message instead of returning null.
template <typename T>
T* FindFieldChecked(const UStruct* Owner, FName FieldName)
{
	T* Result = FindFProperty<T>(Owner, FieldName);
	checkf(Result, TEXT("Failed to find %s"), *FieldName.ToString());
	return Result;
}

namespace EPropertyChangeType
{
	using Type = uint32;
	// One bit per kind of change, so several can be combined in one value and tested with a mask:
	// ArrayAdd | ValueSet is 2 + 16 = 18.
	inline constexpr Type Unspecified = 1 << 0;
	inline constexpr Type ArrayAdd = 1 << 1;
	inline constexpr Type ArrayRemove = 1 << 2;
	inline constexpr Type ArrayClear = 1 << 3;
	inline constexpr Type ValueSet = 1 << 4;
	inline constexpr Type Duplicate = 1 << 5;
	inline constexpr Type Interactive = 1 << 6;
	inline constexpr Type Redirected = 1 << 7;
	inline constexpr Type ArrayMove = 1 << 8;
	inline constexpr Type ToggleEditable = 1 << 9;
}

/** What changed in an edit: the property, the outermost member property that contains it and how it changed. */
struct COREUOBJECT_API FPropertyChangedEvent
{
	// Starts with the member equal to the changed property, which is right for a change directly
	// on the object. For a change inside a struct, say X of a Location member,
	// SetActiveMemberProperty has to name Location.
	explicit FPropertyChangedEvent(FProperty* InProperty,
		EPropertyChangeType::Type InChangeType = EPropertyChangeType::Unspecified)
		: Property(InProperty), MemberProperty(InProperty), ChangeType(InChangeType)
	{
	}
	virtual ~FPropertyChangedEvent() = default;

	void SetActiveMemberProperty(FProperty* InActiveMemberProperty) { MemberProperty = InActiveMemberProperty; }
	// The element index of the named array property that changed, or INDEX_NONE.
	int32 GetArrayIndex(const FString& InName) const;
	void SetArrayIndexPerObject(TArray<TMap<FString, int32>>&& InArrayIndices)
	{
		// Takes over the caller's array, which should not be relied on afterwards.
		ArrayIndicesPerObject = MoveTemp(InArrayIndices);
	}
	int32 GetNumObjectsBeingEdited() const { return ObjectsBeingEdited.Num(); }
	const UObject* GetObjectBeingEdited(int32 Index) const
	{
		// An index out of range gives null, so callers can probe without asking for the count
		// first.
		return ObjectsBeingEdited.IsValidIndex(Index) ? ObjectsBeingEdited[Index] : nullptr;
	}
	FName GetPropertyName() const;
	FName GetMemberPropertyName() const;

	FProperty* Property;
	FProperty* MemberProperty;
	EPropertyChangeType::Type ChangeType;
	int32 ObjectIteratorIndex = INDEX_NONE;
	TArray<const UObject*> ObjectsBeingEdited;

private:
	// One map per edited object, from the name of an array property to the element index that
	// changed in it.
	TArray<TMap<FString, int32>> ArrayIndicesPerObject;
};

// The chain of properties from an object's member down to the changed one (struct members, array elements).
class COREUOBJECT_API FEditPropertyChain
{
public:
	// Links in both directions, so code holding one node can walk inward to the changed property
	// or outward to the object's member.
	struct TDoubleLinkedListNode
	{
		FProperty* Value = nullptr;
		TDoubleLinkedListNode* PrevNode = nullptr;
		TDoubleLinkedListNode* NextNode = nullptr;
		FProperty* GetValue() const { return Value; }
		TDoubleLinkedListNode* GetPrevNode() const { return PrevNode; }
		TDoubleLinkedListNode* GetNextNode() const { return NextNode; }
	};

	FEditPropertyChain() = default;
	~FEditPropertyChain();
	// Copying is ruled out because the list is held by raw node pointers: a copied object would
	// point at the same nodes, and both would claim them.
	FEditPropertyChain(const FEditPropertyChain&) = delete;
	FEditPropertyChain& operator=(const FEditPropertyChain&) = delete;

	void AddHead(FProperty* Property);
	void AddTail(FProperty* Property);
	int32 Num() const { return Count; }
	TDoubleLinkedListNode* GetHead() const { return Head; }
	TDoubleLinkedListNode* GetTail() const { return Tail; }
	void SetActivePropertyNode(FProperty* NewActiveProperty);
	TDoubleLinkedListNode* GetActiveNode() const { return ActiveNode; }
	void SetActiveMemberPropertyNode(FProperty* NewActiveMemberProperty);
	TDoubleLinkedListNode* GetActiveMemberNode() const { return ActiveMemberNode; }

private:
	TDoubleLinkedListNode* FindNode(FProperty* Property) const;

	TDoubleLinkedListNode* Head = nullptr;
	TDoubleLinkedListNode* Tail = nullptr;
	// Both point at nodes of this same list, or are null until they are set: one for the property
	// that changed, the other for the object's member that contains it.
	TDoubleLinkedListNode* ActiveNode = nullptr;
	TDoubleLinkedListNode* ActiveMemberNode = nullptr;
	int32 Count = 0;
};

// Adds the full path of nested properties to a change event, for receivers that need more than the
// innermost and outermost property.
struct COREUOBJECT_API FPropertyChangedChainEvent : public FPropertyChangedEvent
{
	// Copies the source event, so later changes to it do not show here, but refers to the chain
	// itself.
	FPropertyChangedChainEvent(FEditPropertyChain& InPropertyChain, const FPropertyChangedEvent& SrcChangeEvent)
		: FPropertyChangedEvent(SrcChangeEvent), PropertyChain(InPropertyChain)
	{
	}

	// A reference, so the chain must outlive the event, and the event cannot be reassigned to
	// another one.
	FEditPropertyChain& PropertyChain;
};
