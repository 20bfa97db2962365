/*
 * Reads and writes single properties of a force held by an animation node, found by array index
 * and property name through Unreal's reflection. The typed accessors go through GetForceProperty
 * or SetForceProperty, which look the property up with FindForceProperty and leave the type test
 * and the copy to TForcePropertyKind. The wildcard pair takes its value pin from the Blueprint
 * stack in RunWildcardThunk, checks it against the property found and copies in the direction
 * asked. Every path starts ExecResult at NotValid and raises it to Valid only after a copy, so a
 * bad index, an unknown name and a wrong type all end the same way.
 */
#include "BounzelPhysicsLibrary.h"

#include "ExternalForces/BounzelPhysics_ExternalForce.h"
#include "UObject/ScriptMacros.h"
#include "UObject/UnrealType.h"

namespace
{
	using EForceResult = EBounzelPhysicsAccessExternalForceResult;

	// How a typed accessor recognises, reads and writes its kind of property in a force.
	template <typename ValueType>
	struct TForcePropertyKind
	{
		static bool Accepts(const FProperty& Property)
		{
			const FStructProperty* StructProperty = CastField<FStructProperty>(&Property);
			// Structs match by exact identity: a property whose struct merely derives from
			// ValueType is refused. Read and Write rely on this test, as they treat the memory as
			// a ValueType without looking again.
			return StructProperty && StructProperty->Struct == TBaseStructure<ValueType>::Get();
		}
		static ValueType Read(const FProperty& Property, const void* Force)
		{
			// Element 0 is implied, so for a fixed-size array property only the first element is
			// read.
			return *Property.ContainerPtrToValuePtr<ValueType>(Force);
		}
		static void Write(const FProperty& Property, void* Force, const ValueType& Value)
		{
			// CopySingleValue copies one element, so the rest of a fixed-size array property keeps
			// its values.
			Property.CopySingleValue(Property.ContainerPtrToValuePtr<void>(Force), &Value);
		}
	};

	// FIntProperty stands for int32 alone. Other integer widths have property classes of their own
	// and are refused, since the generic Read would take their memory at the wrong size.
	template <>
	bool TForcePropertyKind<int32>::Accepts(const FProperty& Property)
	{
		return CastField<FIntProperty>(&Property) != nullptr;
	}

	// A double property is refused as well: its eight bytes read as a float would give a
	// meaningless number.
	template <>
	bool TForcePropertyKind<float>::Accepts(const FProperty& Property)
	{
		return CastField<FFloatProperty>(&Property) != nullptr;
	}

	template <>
	bool TForcePropertyKind<bool>::Accepts(const FProperty& Property)
	{
		return CastField<FBoolProperty>(&Property) != nullptr;
	}

	// Bit-field bools live in one bit of a byte.
	template <>
	bool TForcePropertyKind<bool>::Read(const FProperty& Property, const void* Force)
	{
		// The checked cast depends on Accepts having passed this property, which holds for
		// whatever FindForceProperty returned with the bool filter.
		return CastFieldChecked<FBoolProperty>(&Property)->GetPropertyValue_InContainer(Force);
	}

	// Sets the property's own bit and leaves its neighbours in the same byte alone. The generic
	// Write would not do, because it would also read Value through the property's mask: for a flag
	// under mask 4, a plain true stored as 1 would arrive as false.
	template <>
	void TForcePropertyKind<bool>::Write(const FProperty& Property, void* Force, const bool& Value)
	{
		CastFieldChecked<FBoolProperty>(&Property)->SetPropertyValue_InContainer(Force, Value);
	}

	// Lets the name alone decide for the wildcard pair, with the type tested afterwards by
	// PinMatches. The search therefore ends at the first property of that name, while a typed
	// accessor passes over one of the wrong type and goes on to the next.
	bool AcceptsAnyProperty(const FProperty&)
	{
		return true;
	}

	// A pin takes a property of its own type and size: a fixed-size array copied into a single pin would write past it.
	bool PinMatches(const FProperty* PinProperty, const void* PinValue, const FProperty& Found)
	{
		// SameType does not compare array dimensions, hence the second test. An int32[4] property
		// has dimension 4 and a plain int32 variable 1, so that pair is refused. A pin that left
		// no property or address is refused too.
		return PinProperty && PinValue && PinProperty->SameType(&Found)
			&& PinProperty->GetArrayDim() == Found.GetArrayDim();
	}

	// Copies a complete value between a pin and a force property of the same type. Bools go through each side's own
	// bit, since a native bool pin and a bit-field bool share a type but not a layout.
	void CopyWildcardValue(const FProperty& DestProperty, void* Dest, const FProperty& SrcProperty, const void* Src)
	{
		const FBoolProperty* DestBool = CastField<FBoolProperty>(&DestProperty);
		const FBoolProperty* SrcBool = CastField<FBoolProperty>(&SrcProperty);
		if (!DestBool || !SrcBool)
		{
			// Copies all elements of a fixed-size array, so both sides must already be known to
			// agree in type and dimension.
			SrcProperty.CopyCompleteValue(Dest, Src);
			return;
		}
		// Each side advances by its own element size. Example: a flag under mask 4 holds byte
		// value 4; it is read as true and written to a native bool as 1, where a plain byte copy
		// would have left 4 in it.
		for (int32 Index = 0; Index < SrcBool->GetArrayDim(); ++Index)
		{
			DestBool->SetPropertyValue(static_cast<uint8*>(Dest) + Index * DestBool->GetElementSize(),
				SrcBool->GetPropertyValue(static_cast<const uint8*>(Src) + Index * SrcBool->GetElementSize()));
		}
	}

	// The first property named PropertyName that Accepts takes, of the force at Index in the node (its own properties
	// before inherited ones); null when there is no such force or property. OutForce receives the force's memory.
	const FProperty* FindForceProperty(FAnimNode_BounzelPhysics& Node, int32 Index, FName PropertyName,
		bool (*Accepts)(const FProperty&), void*& OutForce)
	{
		// IsValidIndex turns away negative indices as well as those past the end.
		if (!Node.ExternalForces.IsValidIndex(Index) || PropertyName.IsNone())
		{
			return nullptr;
		}
		FInstancedStruct& Element = Node.ExternalForces[Index];
		if (!FBounzelPhysics_ExternalForce::FromInstancedStruct(Element))
		{
			return nullptr;
		}
		// The walk starts from the struct type actually stored in the element, so properties added
		// by a derived force are found too. Deprecated ones can still be reached by name.
		for (TFieldIterator<FProperty> It(Element.GetScriptStruct(), EFieldIteratorFlags::IncludeSuper,
				 EFieldIteratorFlags::IncludeDeprecated);
			It; ++It)
		{
			if (It->GetFName() == PropertyName && Accepts(**It))
			{
				// This is the start of the force struct, not the address of the property: callers
				// add the property's offset themselves. It points into the node's own element and
				// must not be kept beyond the callback.
				OutForce = Element.GetMutableMemory();
				return *It;
			}
		}
		return nullptr;
	}

	template <typename ValueType>
	ValueType GetForceProperty(EForceResult& ExecResult, const FBounzelPhysicsReference& Handle, const TCHAR* Context,
		int32 Index, FName PropertyName, const ValueType& Default)
	{
		// Both results are set before the call, so they hold even when the callback does not run.
		// The callback captures locals by reference, which requires that it has finished by the
		// time CallAnimNodeFunction returns.
		ExecResult = EForceResult::NotValid;
		ValueType Result = Default;
		Handle.CallAnimNodeFunction<FAnimNode_BounzelPhysics>(Context, [&](FAnimNode_BounzelPhysics& Node)
		{
			void* Force = nullptr;
			if (const FProperty* Property =
					FindForceProperty(Node, Index, PropertyName, &TForcePropertyKind<ValueType>::Accepts, Force))
			{
				Result = TForcePropertyKind<ValueType>::Read(*Property, Force);
				ExecResult = EForceResult::Valid;
			}
		});
		return Result;
	}

	template <typename ValueType>
	FBounzelPhysicsReference SetForceProperty(EForceResult& ExecResult, const FBounzelPhysicsReference& Handle,
		const TCHAR* Context, int32 Index, FName PropertyName, const ValueType& Value)
	{
		ExecResult = EForceResult::NotValid;
		Handle.CallAnimNodeFunction<FAnimNode_BounzelPhysics>(Context, [&](FAnimNode_BounzelPhysics& Node)
		{
			void* Force = nullptr;
			if (const FProperty* Property =
					FindForceProperty(Node, Index, PropertyName, &TForcePropertyKind<ValueType>::Accepts, Force))
			{
				TForcePropertyKind<ValueType>::Write(*Property, Force, Value);
				ExecResult = EForceResult::Valid;
			}
		});
		// The handle is returned whether or not the write took place, so calls can be chained;
		// only ExecResult tells whether the value was stored.
		return Handle;
	}

	// Reads the wildcard pair's arguments from the Blueprint frame in declaration order; the value pin comes as the
	// caller's variable, whose property says the pin's type.
	template <typename PinValueType>
	void RunWildcardThunk(FFrame& Stack,
		void (*Generic)(EForceResult&, const FBounzelPhysicsReference&, int32, FName, const FProperty*, PinValueType*))
	{
		// Each P_GET macro consumes one argument from the stack, so their order has to follow the
		// declared parameters, with the value pin last and P_FINISH after it.
		P_GET_ENUM_REF(EForceResult, ExecResult);
		P_GET_STRUCT_REF(FBounzelPhysicsReference, BounzelPhysics);
		P_GET_PROPERTY(FIntProperty, ExternalForceIndex);
		P_GET_PROPERTY(FNameProperty, PropertyName);
		// Stepping fills these two fields only when the argument is a variable. Without the reset,
		// what an earlier argument left behind could pass for the pin.
		Stack.MostRecentProperty = nullptr;
		Stack.MostRecentPropertyAddress = nullptr;
		Stack.StepCompiledIn<FProperty>(nullptr);
		const FProperty* const PinProperty = Stack.MostRecentProperty;
		void* const PinValue = Stack.MostRecentPropertyAddress;
		P_FINISH;
		P_NATIVE_BEGIN;
		// PinValueType is deduced from the function passed in: void for the getter, which writes
		// to the pin, and const void for the setter, which only reads it.
		Generic(ExecResult, BounzelPhysics, ExternalForceIndex, PropertyName, PinProperty, PinValue);
		P_NATIVE_END;
	}

	const TCHAR* const GetContext = TEXT("GetExternalForceProperty");
	const TCHAR* const SetContext = TEXT("SetExternalForceProperty");
	const TCHAR* const GetStructContext = TEXT("GetExternalForceStructProperty");
	const TCHAR* const SetStructContext = TEXT("SetExternalForceStructProperty");
}

int32 UBounzelPhysicsLibrary::GetExternalForceIntProperty(EForceResult& ExecResult,
	const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName)
{
	// A failed lookup gives 0, the same as a stored 0; only ExecResult tells them apart. The float
	// and bool getters behave alike with 0.0 and false.
	return GetForceProperty<int32>(ExecResult, BounzelPhysics, GetContext, ExternalForceIndex, PropertyName, 0);
}

FBounzelPhysicsReference UBounzelPhysicsLibrary::SetExternalForceIntProperty(EForceResult& ExecResult,
	const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName, int32 Value)
{
	return SetForceProperty<int32>(ExecResult, BounzelPhysics, SetContext, ExternalForceIndex, PropertyName, Value);
}

float UBounzelPhysicsLibrary::GetExternalForceFloatProperty(EForceResult& ExecResult,
	const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName)
{
	return GetForceProperty<float>(ExecResult, BounzelPhysics, GetContext, ExternalForceIndex, PropertyName, 0.0f);
}

FBounzelPhysicsReference UBounzelPhysicsLibrary::SetExternalForceFloatProperty(EForceResult& ExecResult,
	const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName, float Value)
{
	return SetForceProperty<float>(ExecResult, BounzelPhysics, SetContext, ExternalForceIndex, PropertyName, Value);
}

bool UBounzelPhysicsLibrary::GetExternalForceBoolProperty(EForceResult& ExecResult,
	const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName)
{
	return GetForceProperty<bool>(ExecResult, BounzelPhysics, GetContext, ExternalForceIndex, PropertyName, false);
}

FBounzelPhysicsReference UBounzelPhysicsLibrary::SetExternalForceBoolProperty(EForceResult& ExecResult,
	const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName, bool Value)
{
	return SetForceProperty<bool>(ExecResult, BounzelPhysics, SetContext, ExternalForceIndex, PropertyName, Value);
}

FVector UBounzelPhysicsLibrary::GetExternalForceVectorProperty(EForceResult& ExecResult,
	const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName)
{
	// An FRotator property of the given name does not count as a vector, although both hold three
	// numbers: the result is then the zero vector with NotValid.
	return GetForceProperty<FVector>(ExecResult, BounzelPhysics, GetStructContext, ExternalForceIndex, PropertyName,
		FVector::ZeroVector);
}

FBounzelPhysicsReference UBounzelPhysicsLibrary::SetExternalForceVectorProperty(EForceResult& ExecResult,
	const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName, FVector Value)
{
	return SetForceProperty<FVector>(ExecResult, BounzelPhysics, SetStructContext, ExternalForceIndex, PropertyName,
		Value);
}

FRotator UBounzelPhysicsLibrary::GetExternalForceRotatorProperty(EForceResult& ExecResult,
	const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName)
{
	return GetForceProperty<FRotator>(ExecResult, BounzelPhysics, GetStructContext, ExternalForceIndex, PropertyName,
		FRotator::ZeroRotator);
}

FBounzelPhysicsReference UBounzelPhysicsLibrary::SetExternalForceRotatorProperty(EForceResult& ExecResult,
	const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName, FRotator Value)
{
	return SetForceProperty<FRotator>(ExecResult, BounzelPhysics, SetStructContext, ExternalForceIndex, PropertyName,
		Value);
}

FTransform UBounzelPhysicsLibrary::GetExternalForceTransformProperty(EForceResult& ExecResult,
	const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName)
{
	// The fallback is the identity transform with scale 1, so a caller who ignores ExecResult
	// moves nothing and does not collapse anything to zero size.
	return GetForceProperty<FTransform>(ExecResult, BounzelPhysics, GetStructContext, ExternalForceIndex, PropertyName,
		FTransform::Identity);
}

FBounzelPhysicsReference UBounzelPhysicsLibrary::SetExternalForceTransformProperty(EForceResult& ExecResult,
	const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName, FTransform Value)
{
	return SetForceProperty<FTransform>(ExecResult, BounzelPhysics, SetStructContext, ExternalForceIndex, PropertyName,
		Value);
}

void UBounzelPhysicsLibrary::GetExternalForceWildcardPropertyGeneric(EForceResult& ExecResult,
	const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName,
	const FProperty* PinProperty, void* PinValue)
{
	// On failure the pin keeps the value it had, unlike the typed getters, which return a default.
	ExecResult = EForceResult::NotValid;
	BounzelPhysics.CallAnimNodeFunction<FAnimNode_BounzelPhysics>(TEXT("GetExternalForceWildcardProperty"),
		[&](FAnimNode_BounzelPhysics& Node)
	{
		void* Force = nullptr;
		const FProperty* Found = FindForceProperty(Node, ExternalForceIndex, PropertyName, &AcceptsAnyProperty, Force);
		if (Found && PinMatches(PinProperty, PinValue, *Found))
		{
			// The pin is the destination and the force property the source; the setter below
			// passes the same pair the other way round.
			CopyWildcardValue(*PinProperty, PinValue, *Found, Found->ContainerPtrToValuePtr<void>(Force));
			ExecResult = EForceResult::Valid;
		}
	});
}

void UBounzelPhysicsLibrary::SetExternalForceWildcardPropertyGeneric(EForceResult& ExecResult,
	const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName,
	const FProperty* PinProperty, const void* PinValue)
{
	ExecResult = EForceResult::NotValid;
	BounzelPhysics.CallAnimNodeFunction<FAnimNode_BounzelPhysics>(TEXT("SetExternalForceWildcardProperty"),
		[&](FAnimNode_BounzelPhysics& Node)
	{
		void* Force = nullptr;
		const FProperty* Found = FindForceProperty(Node, ExternalForceIndex, PropertyName, &AcceptsAnyProperty, Force);
		if (Found && PinMatches(PinProperty, PinValue, *Found))
		{
			// Writes the complete value, so a matching fixed-size array is replaced as a whole,
			// where a typed setter changes just its first element.
			CopyWildcardValue(*Found, Found->ContainerPtrToValuePtr<void>(Force), *PinProperty, PinValue);
			ExecResult = EForceResult::Valid;
		}
	});
}

// The pin's type is known only from the running Blueprint, so the stack is read by hand here
// instead of by a thunk with fixed parameter types.
DEFINE_FUNCTION(UBounzelPhysicsLibrary::execGetExternalForceWildcardProperty)
{
	RunWildcardThunk(Stack, &UBounzelPhysicsLibrary::GetExternalForceWildcardPropertyGeneric);
}

DEFINE_FUNCTION(UBounzelPhysicsLibrary::execSetExternalForceWildcardProperty)
{
	RunWildcardThunk(Stack, &UBounzelPhysicsLibrary::SetExternalForceWildcardPropertyGeneric);
}
