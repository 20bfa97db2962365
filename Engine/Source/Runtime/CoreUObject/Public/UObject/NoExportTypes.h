/*
 * Makes core value types such as vectors, colours and paths usable as reflected structs without
 * generated code. The traits below tell TCppStructOps which native operations the path types
 * provide.
 */
#pragma once

// The reflected structs of engine types that are not declared through the header tool.
#include "UObject/Class.h"
#include "UObject/SoftObjectPath.h"
#include "Misc/DateTime.h"
#include "Misc/Guid.h"
#include "Math/Color.h"
#include "Math/Box.h"

UE_DECLARE_BASE_STRUCTURE(FGuid)
UE_DECLARE_BASE_STRUCTURE(FDateTime)
UE_DECLARE_BASE_STRUCTURE(FTopLevelAssetPath)
UE_DECLARE_BASE_STRUCTURE(FSoftObjectPath)
UE_DECLARE_BASE_STRUCTURE(FSoftClassPath)
UE_DECLARE_BASE_STRUCTURE(FVector)
UE_DECLARE_BASE_STRUCTURE(FVector3f)
UE_DECLARE_BASE_STRUCTURE(FVector2D)
UE_DECLARE_BASE_STRUCTURE(FVector4)
UE_DECLARE_BASE_STRUCTURE(FRotator)
UE_DECLARE_BASE_STRUCTURE(FQuat)
UE_DECLARE_BASE_STRUCTURE(FTransform)
UE_DECLARE_BASE_STRUCTURE(FPlane)
UE_DECLARE_BASE_STRUCTURE(FBox)
UE_DECLARE_BASE_STRUCTURE(FIntPoint)
UE_DECLARE_BASE_STRUCTURE(FFloatInterval)
UE_DECLARE_BASE_STRUCTURE(FLinearColor)
UE_DECLARE_BASE_STRUCTURE(FColor)

template <>
struct TStructOpsTypeTraits<FTopLevelAssetPath> : public TStructOpsTypeTraitsBase2<FTopLevelAssetPath>
{
	enum
	{
		// No text traits are set here, so ExportTextItem and ImportTextItem of the struct's
		// operations return false for this type.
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

// Inherits from the traits of FSoftObjectPath rather than the common base, so class paths keep its
// serializer, equality and text operations.
template <>
struct TStructOpsTypeTraits<FSoftClassPath> : public TStructOpsTypeTraits<FSoftObjectPath>
{
};
