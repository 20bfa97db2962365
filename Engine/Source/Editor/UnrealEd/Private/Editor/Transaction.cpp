/*
 * Records the serialized state of objects before they change and swaps it back in on request.
 * SaveObject takes the snapshot, so it has to be called before the object is modified.
 */
#include "Editor/Transactor.h"

#include "Serialization/ObjectReader.h"
#include "Serialization/ObjectWriter.h"

namespace
{
	// Undo states live in memory: transient values are part of them, deprecated ones are not.
	void SaveState(UObject* Object, TArray<uint8>& OutData)
	{
		OutData.Reset();
		FObjectWriter Writer(OutData);
		Writer.SetIsTransacting(true);
		Object->Serialize(Writer);
	}

	void LoadState(UObject* Object, const TArray<uint8>& Data)
	{
		FObjectReader Reader(Data);
		Reader.SetIsTransacting(true);
		Object->Serialize(Reader);
	}
}

FTransaction::FTransaction(const TCHAR* InContext, const FText& InTitle)
	: Context(InContext ? InContext : TEXT("")), Title(InTitle)
{
}

bool FTransaction::SaveObject(UObject* Object)
{
	// The first snapshot wins: a second one in the same transaction would hold a half-changed
	// state, and undo could no longer get back to the start.
	if (!Object || ContainsObject(Object))
	{
		return false;
	}
	FObjectRecord& Record = Records.AddDefaulted_GetRef();
	Record.Object = Object;
	SaveState(Object, Record.Data);
	return true;
}

bool FTransaction::ContainsObject(const UObject* Object) const
{
	return Records.ContainsByPredicate([Object](const FObjectRecord& Record) { return Record.Object.Get() == Object; });
}

void FTransaction::Apply()
{
	for (int32 Index = Records.Num() - 1; Index >= 0; --Index)
	{
		FObjectRecord& Record = Records[Index];
		UObject* Object = Record.Object.Get();
		// The object may have been destroyed since it was recorded; its record is skipped and the
		// others still apply.
		if (!Object)
		{
			continue;
		}
		TArray<uint8> Replaced;
		// The current state is saved before the recorded one is loaded, and then takes its place
		// in the record. Each Apply thus reverses the one before, which lets the same call serve
		// undo and redo.
		SaveState(Object, Replaced);
		LoadState(Object, Record.Data);
		Record.Data = MoveTemp(Replaced);
#if WITH_EDITOR
		Object->PostEditUndo();
#endif
	}
}
