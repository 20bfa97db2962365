#pragma once

#include "CoreMinimal.h"

/** Who added a menu section or entry: a module (by pointer) or a name. UnregisterOwner removes what it added. */
struct FToolMenuOwner
{
	FToolMenuOwner() = default;
	FToolMenuOwner(void* InPointer) : Pointer(InPointer), ValueType(InPointer ? EValueType::Pointer : EValueType::None)
	{
	}
	FToolMenuOwner(const FName& InName) : Name(InName), ValueType(InName.IsNone() ? EValueType::None : EValueType::Name)
	{
	}
	FToolMenuOwner(const TCHAR* InName) : FToolMenuOwner(FName(InName)) {}
	FToolMenuOwner(const ANSICHAR* InName) : FToolMenuOwner(FName(InName)) {}

	bool IsSet() const { return ValueType != EValueType::None; }
	FName TryGetName() const { return ValueType == EValueType::Name ? Name : FName(); }

	bool operator==(const FToolMenuOwner& Other) const
	{
		return ValueType == Other.ValueType && Pointer == Other.Pointer && Name == Other.Name;
	}
	bool operator!=(const FToolMenuOwner& Other) const { return !(*this == Other); }

private:
	enum class EValueType : uint8
	{
		None,
		Pointer,
		Name,
	};

	const void* Pointer = nullptr;
	FName Name;
	EValueType ValueType = EValueType::None;
};

/** Everything added to menus while it lives is owned by Owner. */
class TOOLMENUS_API FToolMenuOwnerScoped
{
public:
	explicit FToolMenuOwnerScoped(const FToolMenuOwner InOwner);
	~FToolMenuOwnerScoped();

	FToolMenuOwnerScoped(const FToolMenuOwnerScoped&) = delete;
	FToolMenuOwnerScoped& operator=(const FToolMenuOwnerScoped&) = delete;

	FToolMenuOwner GetOwner() const { return Owner; }

private:
	FToolMenuOwner Owner;
};
