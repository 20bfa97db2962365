// Array, map and set properties: comparison, binary form and the text of structs inside them.
#include "ObjectTestHelpers.h"

#include "Serialization/MemoryReader.h"
#include "Serialization/MemoryWriter.h"

#include <cstring>

namespace
{
	// Name must be a property of UTestAllKindsObject, because the callers use the result without a
	// null check.
	FProperty* FindProperty(const TCHAR* Name)
	{
		return FindFProperty<FProperty>(UTestAllKindsObject::StaticClass(), Name);
	}

	// Compares a property of two objects through reflection, without knowing its C++ type. Left
	// must be an object; a null Right is handed on to Identical as a null value pointer.
	bool AreIdentical(const TCHAR* Name, const UTestAllKindsObject* Left, const UTestAllKindsObject* Right)
	{
		const FProperty* Property = FindProperty(Name);
		return Property->Identical(Property->ContainerPtrToValuePtr<void>(Left),
			Right ? Property->ContainerPtrToValuePtr<void>(Right) : nullptr);
	}

	// Builds a new object with the same content on each call, so two results compare as identical.
	// The binary test relies on this to see whether a refused read left its target alone.
	UTestAllKindsObject* MakeFilled()
	{
		UTestAllKindsObject* Object = NewObject<UTestAllKindsObject>();
		Object->Numbers = {4, 5};
		Object->Weights.Add(TEXT("Left"), 0.25f);
		Object->Weights.Add(TEXT("Right"), 0.75f);
		Object->StructMap.Add(TEXT("key")).Value = 3;
		Object->Tags.Add(TEXT("A"));
		Object->Tags.Add(TEXT("B"));
		return Object;
	}
}

TEST(ContainerProperties, ArraysCompareInOrderMapsAndSetsByContent)
{
	struct FCase
	{
		const TCHAR* Property;
		void (*Fill)(UTestAllKindsObject& Left, UTestAllKindsObject& Right);
		bool bIdentical;
	};
	const FCase Cases[] = {
		{TEXT("Numbers"),
			[](UTestAllKindsObject& L, UTestAllKindsObject& R)
	{
		L.Numbers = {1, 2};
		R.Numbers = {1, 2};
	}, true},
		{TEXT("Numbers"),
			[](UTestAllKindsObject& L, UTestAllKindsObject& R)
	{
		L.Numbers = {1, 2};
		R.Numbers = {2, 1};
	}, false},
		{TEXT("Numbers"),
			[](UTestAllKindsObject& L, UTestAllKindsObject& R)
	{
		L.Numbers = {1};
		R.Numbers = {1, 2};
	}, false},
		{TEXT("Weights"),
			[](UTestAllKindsObject& L, UTestAllKindsObject& R)
	{
		L.Weights = {{TEXT("A"), 1.f}, {TEXT("B"), 2.f}};
		R.Weights = {{TEXT("B"), 2.f}, {TEXT("A"), 1.f}};
	}, true},
		{TEXT("Weights"),
			[](UTestAllKindsObject& L, UTestAllKindsObject& R)
	{
		L.Weights = {{TEXT("A"), 1.f}};
		R.Weights = {{TEXT("A"), 2.f}};
	}, false},
		{TEXT("Weights"),
			[](UTestAllKindsObject& L, UTestAllKindsObject& R)
	{
		L.Weights = {{TEXT("A"), 1.f}};
		R.Weights = {{TEXT("B"), 1.f}};
	}, false},
		{TEXT("Weights"),
			[](UTestAllKindsObject& L, UTestAllKindsObject& R)
	{
		L.Weights = {{TEXT("A"), 1.f}};
		R.Weights = {{TEXT("A"), 1.f}, {TEXT("B"), 2.f}};
	}, false},
		{TEXT("Tags"),
			[](UTestAllKindsObject& L, UTestAllKindsObject& R)
	{
		L.Tags = {TEXT("A"), TEXT("B")};
		R.Tags = {TEXT("B"), TEXT("A")};
	}, true},
		{TEXT("Tags"),
			[](UTestAllKindsObject& L, UTestAllKindsObject& R)
	{
		L.Tags = {TEXT("A")};
		R.Tags = {TEXT("B")};
	}, false},
		{TEXT("Tags"),
			[](UTestAllKindsObject& L, UTestAllKindsObject& R)
	{
		L.Tags = {TEXT("A")};
		R.Tags.Empty();
	}, false},
	};
	for (const FCase& Case : Cases)
	{
		UTestAllKindsObject* Left = NewObject<UTestAllKindsObject>();
		UTestAllKindsObject* Right = NewObject<UTestAllKindsObject>();
		Case.Fill(*Left, *Right);
		EXPECT_EQ(AreIdentical(Case.Property, Left, Right), Case.bIdentical) << TCHAR_TO_UTF8(Case.Property);
		// The swapped call catches a comparison that looks in one direction only: every pair of
		// {A} is found in {A, B}, but not the reverse.
		EXPECT_EQ(AreIdentical(Case.Property, Right, Left), Case.bIdentical)
			<< TCHAR_TO_UTF8(Case.Property) << " swapped";
	}

	// A missing right-hand value stands for an empty container.
	UTestAllKindsObject* Empty = NewObject<UTestAllKindsObject>();
	// Cleared explicitly so the check does not depend on what a new object holds in Numbers.
	// Weights and Tags are used as constructed, so they have to start out empty.
	Empty->Numbers.Empty();
	UTestAllKindsObject* Filled = MakeFilled();
	for (const TCHAR* Name : {TEXT("Numbers"), TEXT("Weights"), TEXT("Tags")})
	{
		EXPECT_TRUE(AreIdentical(Name, Empty, nullptr)) << TCHAR_TO_UTF8(Name);
		EXPECT_FALSE(AreIdentical(Name, Filled, nullptr)) << TCHAR_TO_UTF8(Name);
	}
}

TEST(ContainerProperties, BinaryFormRoundTripsAndImpossibleCountsFailTheArchive)
{
	UTestAllKindsObject* Source = MakeFilled();
	for (const TCHAR* Name : {TEXT("Numbers"), TEXT("Weights"), TEXT("StructMap"), TEXT("Tags")})
	{
		const FProperty* Property = FindProperty(Name);
		TArray<uint8> Bytes;
		FMemoryWriter Writer(Bytes);
		Property->SerializeItem(Writer, Property->ContainerPtrToValuePtr<void>(Source));
		ASSERT_FALSE(Writer.IsError());

		UTestAllKindsObject* Target = NewObject<UTestAllKindsObject>();
		FMemoryReader Reader(Bytes);
		Property->SerializeItem(Reader, Property->ContainerPtrToValuePtr<void>(Target));
		EXPECT_FALSE(Reader.IsError()) << TCHAR_TO_UTF8(Name);
		// Stopping before or after the end would misplace whatever follows the value in a larger
		// archive.
		EXPECT_EQ(Reader.Tell(), Bytes.Num()) << TCHAR_TO_UTF8(Name);
		EXPECT_TRUE(AreIdentical(Name, Source, Target)) << TCHAR_TO_UTF8(Name);

		// A count below zero or above the bytes that follow is refused before the value is touched.
		for (const int32 BadCount : {-1, Bytes.Num()})
		{
			// Bytes.Num() includes the four bytes of the count itself, so used as a count it is
			// four more than the bytes that follow.
			TArray<uint8> Corrupt = Bytes;
			// Relies on each of these binary forms starting with an int32 count.
			std::memcpy(Corrupt.GetData(), &BadCount, sizeof(BadCount));
			// Filled like Source beforehand: a read that emptied the container first and checked
			// the count afterwards would fail the comparison below.
			UTestAllKindsObject* Kept = MakeFilled();
			FMemoryReader CorruptReader(Corrupt);
			Property->SerializeItem(CorruptReader, Property->ContainerPtrToValuePtr<void>(Kept));
			EXPECT_TRUE(CorruptReader.IsError()) << TCHAR_TO_UTF8(Name) << " " << BadCount;
			EXPECT_TRUE(AreIdentical(Name, Kept, Source)) << TCHAR_TO_UTF8(Name) << " " << BadCount;
		}
	}
}

TEST(ContainerProperties, StructTextReadsMembersByNameAndSkipsUnknownOnes)
{
	struct FCase
	{
		const TCHAR* Text;
		bool bAccepted;
		int32 Value;
		float Extra;
	};
	// A comma inside nested parentheses does not end a value, so Unknown=(1,2) is skipped whole
	// and Value=6 is still read. Value[0] names the member itself, while Value[1] is out of range
	// and is skipped, which leaves 8. Rejected rows carry zeros that are not compared.
	const FCase Cases[] = {
		{TEXT("(Value=4,Extra=0.5)"), true, 4, 0.5f},
		{TEXT(" ( Value=4 , Extra=0.5 ) "), true, 4, 0.5f},
		{TEXT("(Unknown=(1,2),Value=6)"), true, 6, 2.5f},
		{TEXT("(Value[1]=9,Value[0]=8)"), true, 8, 2.5f},
		{TEXT("()"), true, 1, 2.5f},
		{TEXT("(Value=7"), false, 0, 0.f},
		{TEXT("(Value 7)"), false, 0, 0.f},
		{TEXT("(Value=7;Extra=1)"), false, 0, 0.f},
		{TEXT("Value=7"), false, 0, 0.f},
	};
	const FProperty* Property = FindProperty(TEXT("Derived"));
	for (const FCase& Case : Cases)
	{
		// A new struct for each row, so members the text omits show their initial values: "()"
		// gives 1 and 2.5.
		FTestDerivedStruct Value;
		// The property supplies only the type; the destination is a local struct with no owning
		// object. A null result means the text was refused.
		const TCHAR* End = Property->ImportText_Direct(Case.Text, &Value, nullptr, PPF_None);
		ASSERT_EQ(End != nullptr, Case.bAccepted) << TCHAR_TO_UTF8(Case.Text);
		if (End)
		{
			EXPECT_EQ(Value.Value, Case.Value) << TCHAR_TO_UTF8(Case.Text);
			EXPECT_EQ(Value.Extra, Case.Extra) << TCHAR_TO_UTF8(Case.Text);
		}
	}
}
