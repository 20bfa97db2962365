/*
 * Identifies an asset by a pair of names and converts that pair to and from "Type:Name" text.
 * FromString and ToString are inverses for valid ids whose type holds no colon. Failure is
 * reported through an invalid id and not an error, so callers test IsValid.
 */
#pragma once

#include "CoreMinimal.h"

// A kind of primary asset ("Map", "PrimaryAssetLabel", ...).
struct FPrimaryAssetType
{
	FPrimaryAssetType() = default;
	FPrimaryAssetType(FName InName) : Name(InName) {}
	FPrimaryAssetType(const TCHAR* InName) : Name(InName) {}

	FName GetName() const { return Name; }
	bool IsValid() const { return !Name.IsNone(); }
	FString ToString() const { return Name.ToString(); }
	operator FName() const { return Name; }
	bool operator==(const FPrimaryAssetType& Other) const { return Name == Other.Name; }
	bool operator!=(const FPrimaryAssetType& Other) const { return Name != Other.Name; }
	friend uint32 GetTypeHash(const FPrimaryAssetType& Type) { return GetTypeHash(Type.Name); }

private:
	FName Name;
};

// The identity of a primary asset: its type and name ("Type:Name").
struct FPrimaryAssetId
{
	FPrimaryAssetId() = default;
	FPrimaryAssetId(FPrimaryAssetType InAssetType, FName InAssetName)
		: PrimaryAssetType(InAssetType), PrimaryAssetName(InAssetName)
	{
	}

	static FPrimaryAssetId FromString(const FString& String)
	{
		FString TypeString;
		FString NameString;
		// Splits at the first colon, so "Map:A:B" gives type "Map" and name "A:B"; text without a
		// colon gives an invalid id.
		if (!String.Split(TEXT(":"), &TypeString, &NameString))
		{
			return FPrimaryAssetId();
		}
		return FPrimaryAssetId(FName(*TypeString), FName(*NameString));
	}

	// Both parts are required; an id with just a type counts as invalid and ToString drops that
	// type.
	bool IsValid() const { return PrimaryAssetType.IsValid() && !PrimaryAssetName.IsNone(); }
	FString ToString() const
	{
		return IsValid() ? PrimaryAssetType.ToString() + TEXT(":") + PrimaryAssetName.ToString() : FString();
	}
	bool operator==(const FPrimaryAssetId& Other) const
	{
		return PrimaryAssetType == Other.PrimaryAssetType && PrimaryAssetName == Other.PrimaryAssetName;
	}
	bool operator!=(const FPrimaryAssetId& Other) const { return !(*this == Other); }
	friend uint32 GetTypeHash(const FPrimaryAssetId& Id)
	{
		// Combines the two fields that operator== compares, so equal ids hash alike.
		return HashCombine(GetTypeHash(Id.PrimaryAssetType), GetTypeHash(Id.PrimaryAssetName));
	}

	FPrimaryAssetType PrimaryAssetType;
	FName PrimaryAssetName;
};
