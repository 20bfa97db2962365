/*
 * Stores each distinct name text once, ignoring case, and lets FName carry only its index in a
 * shared table. Constructors look the text up or add it, and ToString copies it back out. Entries
 * are not removed, so an index stays valid. Compare works on the text, treating a trailing number
 * as a number.
 */
#include "UObject/NameTypes.h"

#include "Math/NumericLimits.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
	// Has to ignore case just as FLowerEqual does, or equal names could land in different buckets.
	struct FLowerHash
	{
		size_t operator()(const std::u16string& Key) const
		{
			return HashStringIgnoreCase(Key.c_str(), static_cast<int32>(Key.size()));
		}
	};

	struct FLowerEqual
	{
		bool operator()(const std::u16string& A, const std::u16string& B) const
		{
			return A.size() == B.size() && FCString::Stricmp(A.c_str(), B.c_str()) == 0;
		}
	};

	// Names are created from animation worker threads too, so the table is locked.
	struct FNameTable
	{
		std::mutex Mutex;
		// Index 0 is "None" here and in Lookup, and the two must grow together.
		std::vector<std::u16string> Entries{std::u16string(u"None")};
		std::unordered_map<std::u16string, uint32, FLowerHash, FLowerEqual> Lookup{{std::u16string(u"None"), 0u}};

		uint32 FindOrAdd(const TCHAR* Text, EFindName FindType)
		{
			const std::u16string Key(Text);
			std::lock_guard<std::mutex> Lock(Mutex);
			const auto Found = Lookup.find(Key);
			if (Found != Lookup.end())
			{
				// The first spelling wins: after "Foo", a request for "foo" gets the same index
				// and prints as "Foo".
				return Found->second;
			}
			if (FindType == FNAME_Find)
			{
				// An unknown name becomes "None" instead of being added.
				return 0;
			}
			const uint32 NewIndex = static_cast<uint32>(Entries.size());
			Entries.push_back(Key);
			Lookup.emplace(Key, NewIndex);
			return NewIndex;
		}

		// Returns a copy, as another thread may grow Entries once the lock is released.
		std::u16string Get(uint32 Index)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return Entries[Index];
		}
	};

	/**
	 * Splits a name's text as the engine stores it: a trailing "_<digits>" is a number when the digits have no leading
	 * zero (a lone "0" aside) and fit an int32; otherwise the whole text is the base and there is no number.
	 */
	void SplitNumber(const FString& Text, FString& OutBase, int64& OutNumber)
	{
		OutBase = Text;
		OutNumber = -1;
		int32 DigitsStart = Text.Len();
		while (DigitsStart > 0 && Text[DigitsStart - 1] >= '0' && Text[DigitsStart - 1] <= '9')
		{
			--DigitsStart;
		}
		const int32 DigitCount = Text.Len() - DigitsStart;
		// DigitsStart below 2 rules out "_5", which has no base before the underscore. The limit
		// of ten digits keeps the int64 sum below from overflowing.
		if (DigitCount == 0 || DigitCount > 10 || DigitsStart < 2 || Text[DigitsStart - 1] != '_'
			|| (DigitCount > 1 && Text[DigitsStart] == '0'))
		{
			return;
		}
		int64 Number = 0;
		for (int32 Position = DigitsStart; Position < Text.Len(); ++Position)
		{
			Number = Number * 10 + (Text[Position] - '0');
		}
		if (Number > MAX_int32)
		{
			return;
		}
		// For "Item_12" DigitsStart is 5, which gives the base "Item" and the number 12.
		OutBase = Text.Left(DigitsStart - 1);
		OutNumber = Number;
	}

	FNameTable& GetNameTable()
	{
		static FNameTable Table;
		return Table;
	}
}

FName::FName(const TCHAR* Name, EFindName FindType)
{
	// Null or empty text leaves Index at its default.
	if (Name && *Name)
	{
		Index = GetNameTable().FindOrAdd(Name, FindType);
	}
}

FName::FName(const ANSICHAR* Name, EFindName FindType) : FName(*FString(Name), FindType)
{
}

FString FName::ToString() const
{
	const std::u16string Name = GetNameTable().Get(Index);
	return FString::ConstructFromPtrSize(Name.data(), static_cast<int32>(Name.size()));
}

bool FName::operator==(const TCHAR* Other) const
{
	return ToString() == Other;
}

int32 FName::Compare(const FName& Other) const
{
	if (Index == Other.Index)
	{
		return 0;
	}
	FString Base;
	FString OtherBase;
	int64 Number = 0;
	int64 OtherNumber = 0;
	SplitNumber(ToString(), Base, Number);
	SplitNumber(Other.ToString(), OtherBase, OtherNumber);
	const int32 BaseOrder = Base.Compare(OtherBase, ESearchCase::IgnoreCase);
	if (BaseOrder != 0)
	{
		return BaseOrder;
	}
	// "Item_2" sorts before "Item_10", and plain "Item", whose number is -1, before "Item_0".
	return Number < OtherNumber ? -1 : (Number > OtherNumber ? 1 : 0);
}
