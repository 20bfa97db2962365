// Serialization through slots and records, the form that archives writing text as well as bytes need.
#pragma once

#include "CoreTypes.h"
#include "Serialization/Archive.h"

/**
 * A structured view of an archive. The archives here all write bytes, so a slot or a record is the archive below it:
 * what is serialized into a record goes to that archive in order.
 */
class FStructuredArchive
{
public:
	class FRecord
	{
	public:
		FArchive& GetUnderlyingArchive() const { return Ar; }

	private:
		friend class FStructuredArchive;
		explicit FRecord(FArchive& InAr) : Ar(InAr) {}

		FArchive& Ar;
	};

	class FSlot
	{
	public:
		FRecord EnterRecord() const { return FRecord(Ar); }
		FArchive& GetUnderlyingArchive() const { return Ar; }

	private:
		friend class FStructuredArchive;
		explicit FSlot(FArchive& InAr) : Ar(InAr) {}

		FArchive& Ar;
	};

	explicit FStructuredArchive(FArchive& InAr) : Ar(InAr) {}

	FSlot Open() const { return FSlot(Ar); }
	void Close() {}

private:
	FArchive& Ar;
};

using FStructuredArchiveRecord = FStructuredArchive::FRecord;
using FStructuredArchiveSlot = FStructuredArchive::FSlot;

// The structured view of a plain archive.
class FStructuredArchiveFromArchive
{
public:
	explicit FStructuredArchiveFromArchive(FArchive& Ar) : Structured(Ar) {}

	FStructuredArchive::FSlot GetSlot() const { return Structured.Open(); }

private:
	FStructuredArchive Structured;
};
