// Which archives carry transient, deprecated and editor-only values: files, undo snapshots and data filtered for a build
// without editor-only data each take a different set.
#include "ObjectTestHelpers.h"

#include "Serialization/ObjectReader.h"
#include "Serialization/ObjectWriter.h"

namespace
{
	struct FArchiveKind
	{
		const char* Name;
		bool bPersistent;
		bool bTransacting;
		bool bFilterEditorOnly;
	};

	void Configure(FArchive& Ar, const FArchiveKind& Kind)
	{
		Ar.SetIsPersistent(Kind.bPersistent);
		Ar.SetIsTransacting(Kind.bTransacting);
		Ar.SetFilterEditorOnly(Kind.bFilterEditorOnly);
	}
}

class PropertyFlagsTest : public FObjectTestBase
{
};

TEST_F(PropertyFlagsTest, EachArchiveCarriesTheValuesItIsFor)
{
	struct FCase
	{
		FArchiveKind Kind;
		bool bTransientTravels;
		bool bEditorOnlyTravels;
	};
	const FCase Cases[] = {
		{{"package file", true, false, false}, false, true},
		{{"undo snapshot", false, true, false}, true, true},
		{{"filtered for a game build", true, false, true}, false, false},
	};
	for (const FCase& Case : Cases)
	{
		UTestAllKindsObject* Source = NewObject<UTestAllKindsObject>();
		Source->TransientValue = 1000;
		Source->EditorOnlyValue = 55;
		Source->Removed_DEPRECATED = 9;
		TArray<uint8> Bytes;
		FObjectWriter Writer(Bytes);
		Configure(Writer, Case.Kind);
		Source->Serialize(Writer);

		UTestAllKindsObject* Target = NewObject<UTestAllKindsObject>();
		FObjectReader Reader(Bytes);
		Configure(Reader, Case.Kind);
		Target->Serialize(Reader);
		EXPECT_EQ(Target->TransientValue, Case.bTransientTravels ? 1000 : 7) << Case.Kind.Name;
		EXPECT_EQ(Target->EditorOnlyValue, Case.bEditorOnlyTravels ? 55 : 0) << Case.Kind.Name;
		// A deprecated value is never written.
		EXPECT_EQ(Target->Removed_DEPRECATED, 0) << Case.Kind.Name;
	}
}

TEST_F(PropertyFlagsTest, DeprecatedValuesAreReadFromOldDataOnly)
{
	UTestOldLayoutObject* Old = NewObject<UTestOldLayoutObject>();
	Old->Removed = 42;
	TArray<uint8> Bytes;
	FObjectWriter Writer(Bytes);
	Writer.SetIsPersistent(true);
	Old->Serialize(Writer);

	UTestAllKindsObject* Loaded = NewObject<UTestAllKindsObject>();
	FObjectReader Reader(Bytes);
	Reader.SetIsPersistent(true);
	Loaded->Serialize(Reader);
	EXPECT_EQ(Loaded->Removed_DEPRECATED, 42);

	// Undo restores the current layout only: an old value held by a snapshot is not written back.
	UTestAllKindsObject* Undone = NewObject<UTestAllKindsObject>();
	FObjectReader Snapshot(Bytes);
	Snapshot.SetIsTransacting(true);
	Undone->Serialize(Snapshot);
	EXPECT_EQ(Undone->Removed_DEPRECATED, 0);
}
