// FArchive itself and its serialisers of the basic types (bool, names, texts, strings). A plain archive refuses object
// references: the object-aware archives of CoreUObject write them.
#include "Serialization/Archive.h"
#include "Internationalization/Text.h"
#include "UObject/NameTypes.h"
#include "Misc/PureAscii.h"

#include <limits>

bool FArchive::AtEnd()
{
	const int64 Position = Tell();
	// An archive that does not know its position never reports the end.
	return Position != INDEX_NONE && Position >= TotalSize();
}

// Returns -1 when the size or the position is unknown.
int64 FArchive::RemainingBytes()
{
	const int64 Size = TotalSize();
	const int64 Position = Tell();
	return Size < 0 || Position < 0 ? -1 : Size - Position;
}

// Vets a count read from the archive before memory is reserved for it. With 15 bytes left, 10
// elements of 2 bytes need 20 and fail. When the remaining size is unknown, only the sign and the
// upper limit are tested.
bool FArchive::CheckLoadedCount(int64 Count, int64 BytesPerElement)
{
	const int64 Remaining = RemainingBytes();
	if (IsError() || Count < 0 || Count > std::numeric_limits<int32>::max() / 2
		|| (Remaining >= 0 && Count * BytesPerElement > Remaining))
	{
		SetError();
		return false;
	}
	return true;
}

FArchive& FArchive::operator<<(FName& Value)
{
	// Names travel as text, because a name's table index depends on the order in which this
	// process created its names.
	FString Text = IsLoading() ? FString() : Value.ToString();
	*this << Text;
	if (IsLoading())
	{
		Value = FName(*Text);
	}
	return *this;
}

FArchive& FArchive::operator<<(FText& Value)
{
	FString Text = IsLoading() ? FString() : Value.ToString();
	*this << Text;
	if (IsLoading())
	{
		Value = FText::FromString(Text);
	}
	return *this;
}

// Value is left as it was, even when loading.
FArchive& FArchive::operator<<(UObject*& Value)
{
	SetError();
	return *this;
}

FArchive& FArchive::operator<<(FSoftObjectPath& Value)
{
	SetError();
	return *this;
}

FArchive& FArchive::operator<<(FSoftObjectPtr& Value)
{
	SetError();
	return *this;
}

FArchive& FArchive::operator<<(FWeakObjectPtr& Value)
{
	SetError();
	return *this;
}

FArchive& operator<<(FArchive& Ar, bool& Value)
{
	// A bool takes four bytes. On loading, anything but 0 or 1 sets the error and gives false.
	uint32 Stored = Value ? 1 : 0;
	Ar << Stored;
	if (Ar.IsLoading())
	{
		if (Stored > 1)
		{
			Ar.SetError();
		}
		Value = Stored == 1;
	}
	return Ar;
}

namespace
{
	void SaveString(FArchive& Ar, const FString& Value)
	{
		// The count includes the terminator and its sign gives the width: "abc" writes 4 and four
		// bytes, while a single character outside ASCII writes -2 and two 16-bit units.
		const int32 Count = Value.IsEmpty() ? 0 : Value.Len() + 1;
		if (Count == 0)
		{
			int32 Zero = 0;
			Ar << Zero;
			return;
		}
		if (UE::Core::Private::IsPureAscii(Value))
		{
			int32 SaveNum = Count;
			Ar << SaveNum;
			for (const TCHAR Char : Value)
			{
				uint8 Byte = static_cast<uint8>(Char);
				Ar << Byte;
			}
			uint8 Terminator = 0;
			Ar << Terminator;
			return;
		}
		int32 SaveNum = -Count;
		Ar << SaveNum;
		for (const TCHAR Char : Value)
		{
			uint16 Unit = Char;
			Ar << Unit;
		}
		uint16 Terminator = 0;
		Ar << Terminator;
	}

	void LoadString(FArchive& Ar, FString& Value)
	{
		// Emptied first, so the early returns below leave an empty string.
		Value.Empty();
		int32 SaveNum = 0;
		Ar << SaveNum;
		if (SaveNum == 0 || Ar.IsError())
		{
			return;
		}
		const bool bWide = SaveNum < 0;
		// Widened before negating, since the negative of the lowest int32 does not fit an int32.
		const int64 Count = bWide ? -static_cast<int64>(SaveNum) : SaveNum;
		if (!Ar.CheckLoadedCount(Count, bWide ? 2 : 1))
		{
			return;
		}
		std::u16string Characters(static_cast<size_t>(Count), u'\0');
		for (char16_t& Char : Characters)
		{
			if (bWide)
			{
				uint16 Unit = 0;
				Ar << Unit;
				Char = Unit;
			}
			else
			{
				uint8 Byte = 0;
				Ar << Byte;
				Char = Byte;
			}
		}
		// Count is at least 1 here, so there is a last character. If it is not zero the error is
		// set, yet it is still dropped and the rest handed over.
		if (Characters.back() != u'\0')
		{
			Ar.SetError();
		}
		Characters.pop_back();
		Value = FString::ConstructFromPtrSize(Characters.data(), static_cast<int32>(Characters.size()));
	}
}

FArchive& operator<<(FArchive& Ar, FString& Value)
{
	if (Ar.IsLoading())
	{
		LoadString(Ar, Value);
	}
	else
	{
		SaveString(Ar, Value);
	}
	return Ar;
}
