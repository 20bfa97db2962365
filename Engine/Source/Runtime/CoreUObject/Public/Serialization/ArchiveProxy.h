/*
 * Wraps another archive by reference and sends position, size, name and close calls straight to
 * it, so both share one read or write position.
 */
#pragma once

#include "Serialization/Archive.h"

// Passes everything to an inner archive; subclasses change how some values travel.
class COREUOBJECT_API FArchiveProxy : public FArchive
{
public:
	explicit FArchiveProxy(FArchive& InInnerArchive);

	void Serialize(void* Data, int64 Length) override;
	int64 Tell() override { return InnerArchive.Tell(); }
	int64 TotalSize() override { return InnerArchive.TotalSize(); }
	void Seek(int64 InPos) override { InnerArchive.Seek(InPos); }
	// The inner archive is closed first, even if this proxy already has an error; the result is
	// true only when neither failed.
	bool Close() override { return InnerArchive.Close() && !IsError(); }
	FString GetArchiveName() const override { return InnerArchive.GetArchiveName(); }
	FArchive& operator<<(FName& Value) override;
	FArchive& operator<<(FText& Value) override;
	FArchive& operator<<(UObject*& Value) override;
	FArchive& operator<<(FSoftObjectPath& Value) override;
	FArchive& operator<<(FSoftObjectPtr& Value) override;
	FArchive& operator<<(FWeakObjectPtr& Value) override;

protected:
	// A reference, so the inner archive must outlive the proxy.
	FArchive& InnerArchive;
};
