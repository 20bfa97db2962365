#pragma once

// The reflected structs of engine types that are not declared through the header tool.
#include "UObject/Class.h"
#include "UObject/SoftObjectPath.h"
#include "Misc/Guid.h"

UE_DECLARE_BASE_STRUCTURE(FGuid)
UE_DECLARE_BASE_STRUCTURE(FTopLevelAssetPath)
UE_DECLARE_BASE_STRUCTURE(FSoftObjectPath)
UE_DECLARE_BASE_STRUCTURE(FSoftClassPath)

template <>
struct TStructOpsTypeTraits<FTopLevelAssetPath> : public TStructOpsTypeTraitsBase2<FTopLevelAssetPath>
{
	enum
	{
		WithSerializer = true,
		WithIdenticalViaEquality = true,
	};
};

template <>
struct TStructOpsTypeTraits<FSoftObjectPath> : public TStructOpsTypeTraitsBase2<FSoftObjectPath>
{
	enum
	{
		WithSerializer = true,
		WithIdenticalViaEquality = true,
		WithExportTextItem = true,
		WithImportTextItem = true,
	};
};

template <>
struct TStructOpsTypeTraits<FSoftClassPath> : public TStructOpsTypeTraits<FSoftObjectPath>
{
};
