// Keys of keyboards, mice and pads, named as input bindings name them.
#pragma once

#include "CoreMinimal.h"

/** One key, identified by its name. */
struct INPUTCORE_API FKey
{
	FKey() = default;
	FKey(const FName InName) : KeyName(InName) {}
	FKey(const TCHAR* InName) : KeyName(InName) {}

	bool IsValid() const { return KeyName != NAME_None; }
	FName GetFName() const { return KeyName; }
	FString ToString() const { return KeyName.ToString(); }

	friend bool operator==(const FKey& A, const FKey& B) { return A.KeyName == B.KeyName; }
	friend bool operator!=(const FKey& A, const FKey& B) { return !(A == B); }

private:
	FName KeyName;
};

/** The keys input code compares against. */
struct INPUTCORE_API EKeys
{
	static const FKey AnyKey;
	static const FKey LeftMouseButton;
	static const FKey RightMouseButton;
	static const FKey MiddleMouseButton;
	static const FKey SpaceBar;
	static const FKey Delete;
	static const FKey Escape;
	static const FKey Enter;
	static const FKey Q;
	static const FKey W;
	static const FKey E;
	static const FKey R;
	static const FKey Invalid;
};
