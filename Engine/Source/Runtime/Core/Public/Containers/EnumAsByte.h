// An enum held in one byte (for enums whose own size is larger, such as namespaced "enum Type").
#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

#include <type_traits>

// Only the low 8 bits are stored, so enumerators must lie in 0 to 255; 256 would come back as 0.
template <typename TEnum>
class TEnumAsByte
{
public:
	using EnumType = TEnum;

	TEnumAsByte() = default;
	TEnumAsByte(TEnum InValue) : Value(static_cast<uint8>(InValue)) {}
	// Explicit, so that a raw number is never turned into an enum value by accident, while a real
	// enumerator converts freely.
	explicit TEnumAsByte(int32 InValue) : Value(static_cast<uint8>(InValue)) {}
	explicit TEnumAsByte(uint8 InValue) : Value(InValue) {}

	TEnumAsByte& operator=(TEnum InValue)
	{
		Value = static_cast<uint8>(InValue);
		return *this;
	}
	bool operator==(TEnum InValue) const { return static_cast<TEnum>(Value) == InValue; }
	bool operator==(TEnumAsByte InValue) const { return Value == InValue.Value; }
	operator TEnum() const { return static_cast<TEnum>(Value); }
	TEnum GetValue() const { return static_cast<TEnum>(Value); }
	uint8 GetIntValue() const { return Value; }

	friend uint32 GetTypeHash(const TEnumAsByte& Enum) { return GetTypeHash(Enum.Value); }

private:
	// Starts at 0 even if the enum has no enumerator with that value.
	uint8 Value = 0;
};
