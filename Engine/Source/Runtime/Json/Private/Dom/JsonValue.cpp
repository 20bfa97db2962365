/*
 * Implements how JSON values convert, compare and are freed. Concrete kinds override just the
 * TryGet conversions they support, while the As accessors and the narrower number overloads of the
 * base class are built on those virtual calls. The constructors of the concrete kinds set Type,
 * which CompareEqual relies on to pick its branch. Array values hand their elements to
 * ReleaseWithoutRecursion when destroyed, so that freeing them does not nest destructor calls.
 */
#include "Dom/JsonValue.h"

#include "Dom/JsonObject.h"
#include "JsonRelease.h"
#include "JsonGlobals.h"
#include "Policies/JsonPrintPolicy.h"

#include <cmath>
#include <limits>

namespace
{
	/** Numbers become integers truncated toward zero, and only when the truncated value fits. */
	template <typename IntType>
	bool TryConvertNumber(const FJsonValue& Value, IntType& OutNumber)
	{
		double Number = 0.0;
		// NaN is refused here because comparisons with it are false, so it would pass the range
		// test below and reach an undefined cast. Infinities stay infinite when truncated and fail
		// that test.
		if (!Value.TryGetNumber(Number) || std::isnan(Number))
		{
			return false;
		}
		// Truncating before the range test admits fractions just past a limit: for int8, 127.9
		// becomes 127 and -128.9 becomes -128, while 128.0 is refused because ldexp(1.0, 7) is
		// 128. For uint8, -0.5 becomes zero and passes.
		const double Truncated = std::trunc(Number);
		// The upper limit as a double may round up past the type's maximum, hence the strict comparison.
		if (Truncated < static_cast<double>(std::numeric_limits<IntType>::min())
			|| Truncated >= std::ldexp(1.0, std::numeric_limits<IntType>::digits))
		{
			return false;
		}
		OutNumber = static_cast<IntType>(Truncated);
		return true;
	}

	// AsArray and AsObject return references to these on a wrong kind, so they need static
	// lifetime; a local would leave the caller with a dangling reference.
	const TArray<TSharedPtr<FJsonValue>> EmptyArray;
	const TSharedPtr<FJsonObject> NullObject;
}

double FJsonValue::AsNumber() const
{
	// The default survives a failed conversion, because the failing overrides leave their output
	// alone; the caller then gets 0.0 and a log entry.
	double Number = 0.0;
	if (!TryGetNumber(Number))
	{
		ErrorMessage(TEXT("Number"));
	}
	return Number;
}

FString FJsonValue::AsString() const
{
	FString String;
	if (!TryGetString(String))
	{
		ErrorMessage(TEXT("String"));
	}
	return String;
}

bool FJsonValue::AsBool() const
{
	bool bBool = false;
	if (!TryGetBool(bBool))
	{
		ErrorMessage(TEXT("Boolean"));
	}
	return bBool;
}

const TArray<TSharedPtr<FJsonValue>>& FJsonValue::AsArray() const
{
	const TArray<TSharedPtr<FJsonValue>>* Array = nullptr;
	if (!TryGetArray(Array))
	{
		ErrorMessage(TEXT("Array"));
		return EmptyArray;
	}
	return *Array;
}

const TSharedPtr<FJsonObject>& FJsonValue::AsObject() const
{
	const TSharedPtr<FJsonObject>* Object = nullptr;
	if (!TryGetObject(Object))
	{
		ErrorMessage(TEXT("Object"));
		return NullObject;
	}
	return *Object;
}

bool FJsonValue::TryGetNumber(float& OutNumber) const
{
	double Number = 0.0;
	if (!TryGetNumber(Number))
	{
		return false;
	}
	OutNumber = static_cast<float>(Number);
	return true;
}

bool FJsonValue::TryGetNumber(int8& OutNumber) const
{
	return TryConvertNumber(*this, OutNumber);
}
bool FJsonValue::TryGetNumber(int16& OutNumber) const
{
	return TryConvertNumber(*this, OutNumber);
}
bool FJsonValue::TryGetNumber(int32& OutNumber) const
{
	return TryConvertNumber(*this, OutNumber);
}
bool FJsonValue::TryGetNumber(int64& OutNumber) const
{
	return TryConvertNumber(*this, OutNumber);
}
bool FJsonValue::TryGetNumber(uint8& OutNumber) const
{
	return TryConvertNumber(*this, OutNumber);
}
bool FJsonValue::TryGetNumber(uint16& OutNumber) const
{
	return TryConvertNumber(*this, OutNumber);
}
bool FJsonValue::TryGetNumber(uint32& OutNumber) const
{
	return TryConvertNumber(*this, OutNumber);
}
bool FJsonValue::TryGetNumber(uint64& OutNumber) const
{
	return TryConvertNumber(*this, OutNumber);
}

bool FJsonValue::CompareEqual(const FJsonValue& Lhs, const FJsonValue& Rhs)
{
	// Number 1 and string "1" differ although each converts to the other. With Type matching the
	// concrete class, the As calls below also never meet a wrong kind, so comparing logs no
	// errors.
	if (Lhs.Type != Rhs.Type)
	{
		return false;
	}
	switch (Lhs.Type)
	{
	case EJson::None:
	case EJson::Null:
		return true;
	case EJson::String:
		return Lhs.AsString().Equals(Rhs.AsString(), ESearchCase::CaseSensitive);
	case EJson::Number:
		// There is no tolerance: 0.1 + 0.2 differs from 0.3, and NaN differs even from itself.
		return Lhs.AsNumber() == Rhs.AsNumber();
	case EJson::Boolean:
		return Lhs.AsBool() == Rhs.AsBool();
	case EJson::Array:
	{
		const TArray<TSharedPtr<FJsonValue>>& LhsArray = Lhs.AsArray();
		const TArray<TSharedPtr<FJsonValue>>& RhsArray = Rhs.AsArray();
		if (LhsArray.Num() != RhsArray.Num())
		{
			return false;
		}
		for (int32 Index = 0; Index < LhsArray.Num(); ++Index)
		{
			if (!CompareEqual(*LhsArray[Index], *RhsArray[Index]))
			{
				return false;
			}
		}
		return true;
	}
	case EJson::Object:
	{
		const TSharedPtr<FJsonObject>& LhsObject = Lhs.AsObject();
		const TSharedPtr<FJsonObject>& RhsObject = Rhs.AsObject();
		// An object value may hold a null pointer; two such values are equal, but one differs from
		// an empty object.
		if (!LhsObject.IsValid() || !RhsObject.IsValid())
		{
			return LhsObject.IsValid() == RhsObject.IsValid();
		}
		// Equal counts make a one-way search enough: names are unique within a map, so once each
		// left member has an equal partner, no right member is left over.
		if (LhsObject->Values.Num() != RhsObject->Values.Num())
		{
			return false;
		}
		for (const auto& Pair : LhsObject->Values)
		{
			const TSharedPtr<FJsonValue> Other = RhsObject->TryGetField(Pair.Key);
			if (!Other.IsValid() || !CompareEqual(*Pair.Value, *Other))
			{
				return false;
			}
		}
		return true;
	}
	}
	return false;
}

void FJsonValue::ErrorMessage(const FString& InType) const
{
	UE_LOG(LogJson, Error, TEXT("Json Value of type '%s' used as a '%s'."), *GetType(), *InType);
}

FJsonValueString::FJsonValueString(const FString& InString) : Value(InString)
{
	Type = EJson::String;
}

bool FJsonValueString::TryGetString(FString& OutString) const
{
	OutString = Value;
	return true;
}

bool FJsonValueString::TryGetNumber(double& OutNumber) const
{
	// Atod would turn text such as "abc" into 0.0, so without this test it would count as a
	// successful conversion.
	if (!Value.IsNumeric())
	{
		return false;
	}
	OutNumber = FCString::Atod(*Value);
	return true;
}

bool FJsonValueString::TryGetBool(bool& OutBool) const
{
	OutBool = Value.ToBool();
	return true;
}

FJsonValueNumber::FJsonValueNumber(double InNumber) : Value(InNumber)
{
	Type = EJson::Number;
}

bool FJsonValueNumber::TryGetNumber(double& OutNumber) const
{
	OutNumber = Value;
	return true;
}

bool FJsonValueNumber::TryGetBool(bool& OutBool) const
{
	OutBool = Value != 0.0;
	return true;
}

bool FJsonValueNumber::TryGetString(FString& OutString) const
{
	OutString = JsonNumberToString(Value);
	return true;
}

FJsonValueBoolean::FJsonValueBoolean(bool bInBool) : bValue(bInBool)
{
	Type = EJson::Boolean;
}

bool FJsonValueBoolean::TryGetNumber(double& OutNumber) const
{
	OutNumber = bValue ? 1.0 : 0.0;
	return true;
}

bool FJsonValueBoolean::TryGetBool(bool& OutBool) const
{
	OutBool = bValue;
	return true;
}

bool FJsonValueBoolean::TryGetString(FString& OutString) const
{
	OutString = bValue ? TEXT("true") : TEXT("false");
	return true;
}

FJsonValueArray::FJsonValueArray(const TArray<TSharedPtr<FJsonValue>>& InArray) : Value(InArray)
{
	Type = EJson::Array;
}

FJsonValueArray::FJsonValueArray(TArray<TSharedPtr<FJsonValue>>&& InArray) : Value(MoveTemp(InArray))
{
	Type = EJson::Array;
}

FJsonValueArray::~FJsonValueArray()
{
	// This empties Value before the member's own destructor runs, which would otherwise destroy
	// children from inside this call. Elements held elsewhere survive, since just this array's
	// reference is dropped.
	UE::Json::Private::ReleaseWithoutRecursion(Value);
}

bool FJsonValueArray::TryGetArray(const TArray<TSharedPtr<FJsonValue>>*& OutArray) const
{
	OutArray = &Value;
	return true;
}

bool FJsonValueArray::TryGetArray(TArray<TSharedPtr<FJsonValue>>*& OutArray)
{
	OutArray = &Value;
	return true;
}

FJsonValueObject::FJsonValueObject(TSharedPtr<FJsonObject> InObject) : Value(MoveTemp(InObject))
{
	Type = EJson::Object;
}

bool FJsonValueObject::TryGetObject(const TSharedPtr<FJsonObject>*& OutObject) const
{
	OutObject = &Value;
	return true;
}

bool FJsonValueObject::TryGetObject(TSharedPtr<FJsonObject>*& OutObject)
{
	OutObject = &Value;
	return true;
}

FJsonValueNull::FJsonValueNull()
{
	Type = EJson::Null;
}
