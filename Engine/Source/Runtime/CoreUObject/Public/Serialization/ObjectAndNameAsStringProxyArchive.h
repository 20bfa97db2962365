#pragma once

#include "Serialization/ArchiveProxy.h"

// Writes object references and soft paths as path strings; reading finds (and, if allowed, loads) the objects again.
struct COREUOBJECT_API FObjectAndNameAsStringProxyArchive : public FArchiveProxy
{
	FObjectAndNameAsStringProxyArchive(FArchive& InInnerArchive, bool bInLoadIfFindFails);

	FArchive& operator<<(UObject*& Value) override;
	FArchive& operator<<(FSoftObjectPath& Value) override;
	FArchive& operator<<(FSoftObjectPtr& Value) override;
	FArchive& operator<<(FWeakObjectPtr& Value) override;

	bool bLoadIfFindFails;
};
