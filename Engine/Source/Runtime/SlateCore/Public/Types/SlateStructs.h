#pragma once

#include "CoreMinimal.h"

/** A size that may be left unset, in which case the widget sizes itself. */
struct FOptionalSize
{
	FOptionalSize() = default;
	FOptionalSize(float InValue) : Value(InValue) {}

	bool IsSet() const { return Value != Unspecified; }
	float Get() const { return Value; }
	bool operator==(const FOptionalSize& Other) const { return Value == Other.Value; }

private:
	static constexpr float Unspecified = -1.0f;
	float Value = Unspecified;
};
