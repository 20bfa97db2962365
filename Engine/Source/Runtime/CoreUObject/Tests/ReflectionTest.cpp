// The reflection that the header tool generates: classes, structs, enums, properties and functions.
#include "ObjectTestHelpers.h"

#include "UObject/Class.h"

// Looks up classes, structs, enums, properties and functions through their reflected descriptions
// and compares them with the C++ declarations of the test types. Other tests read, write, export
// and call through those descriptions on live objects, then check the result by direct member
// access. The function bodies at the top belong to the test class and give the call tests known
// results. Nothing here touches package files, so the tests do without the fixture that mounts a
// content folder.
int32 UTestAllKindsObject::Twice_Implementation(int32 Value)
{
	return Value * 2;
}

// Static, so the result depends on the arguments alone, whichever object the call is made through.
int32 UTestAllKindsObject::Add(int32 A, int32 B)
{
	return A + B;
}

TEST(Reflection, ClassesKnowTheirNameSuperAndPackage)
{
	UClass* Class = UTestAllKindsObject::StaticClass();
	// Reflected names drop the C++ prefix, and the path puts the class in the "/Script/" package
	// of its module.
	EXPECT_EQ(Class->GetName(), TEXT("TestAllKindsObject"));
	EXPECT_EQ(Class->GetPathName(), TEXT("/Script/CoreUObjectTests.TestAllKindsObject"));
	EXPECT_EQ(Class->GetSuperClass(), UObject::StaticClass());
	EXPECT_TRUE(Class->IsChildOf(UObject::StaticClass()));
	// This metadata comes from the Blueprintable specifier on the class.
	EXPECT_EQ(Class->GetMetaData(TEXT("IsBlueprintBase")), TEXT("true"));
	// There is one class object per type, so the template, the member function and the lookup by
	// path must give the same pointer.
	EXPECT_EQ(StaticClass<UTestAllKindsObject>(), Class);
	EXPECT_EQ(StaticFindObject(UClass::StaticClass(), nullptr, TEXT("/Script/CoreUObjectTests.TestAllKindsObject")),
		Class);
}

TEST(Reflection, DefaultObjectHoldsTheConstructorDefaults)
{
	const UTestAllKindsObject* Defaults = GetDefault<UTestAllKindsObject>();
	ASSERT_NE(Defaults, nullptr);
	EXPECT_TRUE(Defaults->HasAnyFlags(RF_ClassDefaultObject));
	EXPECT_EQ(Defaults->GetName(), TEXT("Default__TestAllKindsObject"));
	EXPECT_EQ(Defaults->Int32Value, 32);
	EXPECT_EQ(Defaults->StringValue, TEXT("text"));
	// The default lies inside a nested struct, which shows that member initialisers of structs run
	// as well.
	EXPECT_EQ(Defaults->Derived.Extra, 2.5f);
	EXPECT_TRUE(Defaults->IsTemplate());
	EXPECT_EQ(GetDefault<UTestAllKindsObject>(), Defaults);
}

TEST(Reflection, EnumsKeepValuesWithGapsDisplayNamesAndAHiddenMax)
{
	UEnum* Enum = StaticEnum<ETestGapEnum>();
	ASSERT_NE(Enum, nullptr);
	// Three declared entries plus the generated maximum, whose value is one above the highest: 6 +
	// 1 = 7.
	EXPECT_EQ(Enum->NumEnums(), 4);
	// Lookup by name takes the short form as well as the one qualified with the enum's name.
	EXPECT_EQ(Enum->GetValueByNameString(TEXT("Face")), 4);
	EXPECT_EQ(Enum->GetValueByNameString(TEXT("ETestGapEnum::Iris")), 6);
	EXPECT_EQ(Enum->GetNameStringByValue(6), TEXT("Iris"));
	EXPECT_EQ(Enum->GetNameByValue(4), FName(TEXT("ETestGapEnum::Face")));
	// 5 falls in the gap between Face and Iris, so it has no name and is not valid.
	EXPECT_EQ(Enum->GetNameStringByValue(5), TEXT(""));
	EXPECT_FALSE(Enum->IsValidEnumValue(5));
	EXPECT_EQ(Enum->GetDisplayNameTextByValue(0).ToString(), TEXT("The First"));
	// Without a DisplayName the entry's own name is shown.
	EXPECT_EQ(Enum->GetDisplayNameTextByValue(6).ToString(), TEXT("Iris"));
	// This call takes an index, not a value: index 1 is Face, whose value is 4.
	EXPECT_EQ(Enum->GetToolTipTextByIndex(1).ToString(), TEXT("Four"));
	EXPECT_EQ(Enum->GetNameStringByIndex(3), TEXT("ETestGapEnum_MAX"));
	EXPECT_EQ(Enum->GetValueByIndex(3), 7);
	EXPECT_TRUE(Enum->HasMetaData(TEXT("Hidden"), 3));
	// Without an index the metadata is that of the enum itself, taken from the comment above its
	// declaration.
	EXPECT_EQ(Enum->GetMetaData(TEXT("ToolTip")), TEXT("Kinds with gaps between their values."));

	UEnum* Legacy = StaticEnum<ETestLegacyEnum::Type>();
	EXPECT_EQ(Legacy->GetCppForm(), UEnum::ECppForm::Namespaced);
	EXPECT_EQ(Legacy->GetValueByNameString(TEXT("Gamma")), 2);
}

TEST(Reflection, StructPropertiesComeOwnFirstThenInherited)
{
	UScriptStruct* Derived = FTestDerivedStruct::StaticStruct();
	EXPECT_EQ(Derived->GetName(), TEXT("TestDerivedStruct"));
	EXPECT_EQ(Derived->GetSuperStruct(), FTestInnerStruct::StaticStruct());
	EXPECT_TRUE(Derived->IsChildOf(FTestInnerStruct::StaticStruct()));
	EXPECT_EQ(Derived->GetStructureSize(), static_cast<int32>(sizeof(FTestDerivedStruct)));
	TArray<FString> Names;
	// The iterator walks the struct's own properties before those of its super, so Extra precedes
	// Value and Label. Text export follows the same order.
	for (TFieldIterator<FProperty> It(Derived); It; ++It)
	{
		Names.Add(It->GetName());
	}
	ASSERT_EQ(Names.Num(), 3);
	EXPECT_EQ(Names[0], TEXT("Extra"));
	EXPECT_EQ(Names[1], TEXT("Value"));
	EXPECT_EQ(Names[2], TEXT("Label"));

	// A struct made through reflection starts with its C++ defaults.
	TArray<uint8> Memory;
	// The bytes are only storage: InitializeStruct constructs the value in them, and DestroyStruct
	// must end it before the array frees them, or the string in Label would leak.
	Memory.SetNumZeroed(Derived->GetStructureSize());
	Derived->InitializeStruct(Memory.GetData());
	const FTestDerivedStruct& Value = *reinterpret_cast<const FTestDerivedStruct*>(Memory.GetData());
	EXPECT_EQ(Value.Label, TEXT("inner"));
	EXPECT_EQ(Value.Extra, 2.5f);
	Derived->DestroyStruct(Memory.GetData());
}

TEST(Reflection, PropertiesCarryKindFlagsAndMetadata)
{
	UClass* Class = UTestAllKindsObject::StaticClass();
	struct FCase
	{
		const TCHAR* Name;
		FFieldClass* Kind;
	};
	// Some kinds are less obvious: a bit-field is a bool property, a uint8 and a TEnumAsByte are
	// both byte properties while an enum class has its own kind, and soft paths and guids are
	// plain structs. "Removed" is the reflected name of Removed_DEPRECATED.
	const FCase Cases[] = {
		{TEXT("bFlag"), FBoolProperty::StaticClass()},
		{TEXT("bFirstBit"), FBoolProperty::StaticClass()},
		{TEXT("Int8Value"), FInt8Property::StaticClass()},
		{TEXT("Int16Value"), FInt16Property::StaticClass()},
		{TEXT("Int32Value"), FIntProperty::StaticClass()},
		{TEXT("Int64Value"), FInt64Property::StaticClass()},
		{TEXT("UInt8Value"), FByteProperty::StaticClass()},
		{TEXT("UInt16Value"), FUInt16Property::StaticClass()},
		{TEXT("UInt32Value"), FUInt32Property::StaticClass()},
		{TEXT("UInt64Value"), FUInt64Property::StaticClass()},
		{TEXT("FloatValue"), FFloatProperty::StaticClass()},
		{TEXT("DoubleValue"), FDoubleProperty::StaticClass()},
		{TEXT("StringValue"), FStrProperty::StaticClass()},
		{TEXT("NameValue"), FNameProperty::StaticClass()},
		{TEXT("TextValue"), FTextProperty::StaticClass()},
		{TEXT("GapEnum"), FEnumProperty::StaticClass()},
		{TEXT("LegacyEnum"), FByteProperty::StaticClass()},
		{TEXT("Derived"), FStructProperty::StaticClass()},
		{TEXT("Numbers"), FArrayProperty::StaticClass()},
		{TEXT("Weights"), FMapProperty::StaticClass()},
		{TEXT("Tags"), FSetProperty::StaticClass()},
		{TEXT("Reference"), FObjectProperty::StaticClass()},
		{TEXT("RawReference"), FObjectProperty::StaticClass()},
		{TEXT("ClassValue"), FClassProperty::StaticClass()},
		{TEXT("WeakReference"), FWeakObjectProperty::StaticClass()},
		{TEXT("SoftReference"), FSoftObjectProperty::StaticClass()},
		{TEXT("SoftClass"), FSoftClassProperty::StaticClass()},
		{TEXT("SoftPath"), FStructProperty::StaticClass()},
		{TEXT("Guid"), FStructProperty::StaticClass()},
		{TEXT("Removed"), FIntProperty::StaticClass()},
	};
	for (const FCase& Case : Cases)
	{
		FProperty* Property = FindFProperty<FProperty>(Class, Case.Name);
		// Stops the whole test, since the next line would dereference a null property.
		ASSERT_NE(Property, nullptr) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(Property->GetClass(), Case.Kind) << TCHAR_TO_UTF8(Case.Name);
	}
	// Property names are compared without regard to case, so "BFLAG" finds bFlag.
	FProperty* Flag = FindFProperty<FProperty>(Class, TEXT("BFLAG"));
	ASSERT_NE(Flag, nullptr);
	// EditAnywhere gives the first flag and BlueprintReadWrite the second.
	EXPECT_TRUE(Flag->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible));
	EXPECT_EQ(Flag->GetMetaData(TEXT("Category")), TEXT("Scalars"));
	EXPECT_EQ(Flag->GetDisplayNameText().ToString(), TEXT("Flag?"));
	EXPECT_EQ(FindFProperty<FProperty>(Class, TEXT("Int32Value"))->GetMetaData(TEXT("ClampMax")), TEXT("100"));
	// A C array is one property with a dimension, not three properties.
	EXPECT_EQ(FindFProperty<FProperty>(Class, TEXT("Fixed"))->GetArrayDim(), 3);
	EXPECT_TRUE(FindFProperty<FProperty>(Class, TEXT("Removed"))->HasAnyPropertyFlags(CPF_Deprecated));
	EXPECT_TRUE(FindFProperty<FProperty>(Class, TEXT("TransientValue"))->HasAnyPropertyFlags(CPF_Transient));
	EXPECT_EQ(CastField<FObjectProperty>(FindFProperty<FProperty>(Class, TEXT("Reference")))->PropertyClass,
		UTestReferencedObject::StaticClass());
	EXPECT_EQ(CastField<FStructProperty>(FindFProperty<FProperty>(Class, TEXT("SoftPath")))->Struct,
		TBaseStructure<FSoftObjectPath>::Get());
	EXPECT_EQ(CastField<FEnumProperty>(FindFProperty<FProperty>(Class, TEXT("GapEnum")))->GetEnum(),
		StaticEnum<ETestGapEnum>());
	EXPECT_EQ(CastField<FObjectPropertyBase>(FindFProperty<FProperty>(Class, TEXT("SoftReference"))) != nullptr, true);
}

TEST(Reflection, ValuesAreReadAndWrittenByName)
{
	UTestAllKindsObject* Object = NewObject<UTestAllKindsObject>();
	FBoolProperty* First = FindFProperty<FBoolProperty>(Object->GetClass(), TEXT("bFirstBit"));
	FBoolProperty* Second = FindFProperty<FBoolProperty>(Object->GetClass(), TEXT("bSecondBit"));
	ASSERT_TRUE(First && Second);
	// A bit-field shares its byte with its neighbours, so it has to be read and written through a
	// mask.
	EXPECT_FALSE(First->IsNativeBool());
	EXPECT_TRUE(First->GetPropertyValue_InContainer(Object));
	// The two bits start as 1 and 0 and are swapped one at a time; a write that touched the whole
	// byte would spoil the other bit.
	Second->SetPropertyValue_InContainer(Object, true);
	First->SetPropertyValue_InContainer(Object, false);
	EXPECT_EQ(Object->bFirstBit, 0);
	EXPECT_EQ(Object->bSecondBit, 1);
	FBoolProperty* Native = FindFProperty<FBoolProperty>(Object->GetClass(), TEXT("bFlag"));
	Native->SetPropertyValue_InContainer(Object, true);
	EXPECT_EQ(*reinterpret_cast<const uint8*>(&Object->bFlag), 1);

	// A native bool set through reflection compares equal to true, not merely non-zero.
	FBoolProperty* Flag = FindFProperty<FBoolProperty>(Object->GetClass(), TEXT("bFlag"));
	Flag->SetPropertyValue_InContainer(Object, true);
	EXPECT_EQ(*reinterpret_cast<const uint8*>(&Object->bFlag), 1);
	EXPECT_TRUE(Object->bFlag == true);

	FStrProperty* String = FindFProperty<FStrProperty>(Object->GetClass(), TEXT("StringValue"));
	String->SetPropertyValue_InContainer(Object, TEXT("changed"));
	EXPECT_EQ(Object->StringValue, TEXT("changed"));

	FNumericProperty* Number =
		CastField<FNumericProperty>(FindFProperty<FProperty>(Object->GetClass(), TEXT("Int64Value")));
	// The numeric setter takes the address of the value, not of the object, so the offset is
	// applied first.
	Number->SetIntPropertyValue(Number->ContainerPtrToValuePtr<void>(Object), static_cast<int64>(123));
	EXPECT_EQ(Object->Int64Value, 123);

	FArrayProperty* Array = FindFProperty<FArrayProperty>(Object->GetClass(), TEXT("Structs"));
	FScriptArrayHelper Helper(Array, Array->ContainerPtrToValuePtr<void>(Object));
	// The new element is constructed, not just zeroed, which is why its label is "inner".
	const int32 Index = Helper.AddValue();
	EXPECT_EQ(Object->Structs.Num(), 1);
	EXPECT_EQ(Object->Structs[Index].Label, TEXT("inner"));

	FMapProperty* Map = FindFProperty<FMapProperty>(Object->GetClass(), TEXT("StructMap"));
	FScriptMapHelper MapHelper(Map, Map->ContainerPtrToValuePtr<void>(Object));
	const FString Key = TEXT("key");
	// The helper is untyped and takes the key by address, so it must point at an FString, the
	// map's key type. The returned address lies in the map itself, and the write below is
	// therefore seen through StructMap.
	FTestInnerStruct* Added = reinterpret_cast<FTestInnerStruct*>(MapHelper.FindOrAdd(&Key));
	Added->Value = 5;
	EXPECT_EQ(Object->StructMap.FindChecked(TEXT("key")).Value, 5);
	EXPECT_EQ(MapHelper.Num(), 1);
}

TEST(Reflection, TextExportAndImportRoundTrip)
{
	UTestAllKindsObject* Source = NewObject<UTestAllKindsObject>();
	Source->Derived.Label = TEXT("with \"quotes\"");
	Source->Weights.Add(TEXT("Left"), 0.25f);
	Source->Tags.Add(TEXT("A"));
	Source->GapEnum = ETestGapEnum::Iris;
	UTestAllKindsObject* Target = NewObject<UTestAllKindsObject>();
	// Unlike the dump in the fixture, this loop does not skip transient or deprecated properties.
	for (TFieldIterator<FProperty> It(Source->GetClass()); It; ++It)
	{
		for (int32 Index = 0; Index < It->GetArrayDim(); ++Index)
		{
			FString Text;
			It->ExportTextItem_Direct(Text, It->ContainerPtrToValuePtr<void>(Source, Index), nullptr, Source, PPF_None);
			// Import returns the position after the text it consumed, or null if it could not
			// parse it.
			EXPECT_NE(It->ImportText_Direct(*Text, It->ContainerPtrToValuePtr<void>(Target, Index), Target, PPF_None),
				nullptr)
				<< TCHAR_TO_UTF8(*It->GetName()) << " " << TCHAR_TO_UTF8(*Text);
		}
	}
	EXPECT_EQ(Target->Derived.Label, TEXT("with \"quotes\""));
	EXPECT_EQ(Target->Weights.FindChecked(TEXT("Left")), 0.25f);
	EXPECT_TRUE(Target->Tags.Contains(TEXT("A")));
	EXPECT_EQ(Target->GapEnum, ETestGapEnum::Iris);

	FString DerivedText;
	FindFProperty<FProperty>(Source->GetClass(), TEXT("Derived"))
		->ExportTextItem_Direct(DerivedText, &Source->Derived, nullptr, nullptr, PPF_None);
	// Own properties come first, floats have six decimals, and quotes inside a string are escaped.
	EXPECT_EQ(DerivedText, TEXT("(Extra=2.500000,Value=1,Label=\"with \\\"quotes\\\"\")"));
	EXPECT_EQ(FindFProperty<FProperty>(Source->GetClass(), TEXT("Int32Value"))
				  ->ImportText_Direct(TEXT("not a number"), &Target->Int32Value, nullptr, PPF_None),
		nullptr);
}

TEST(Reflection, FunctionsAreReflectedAndNativeEventsCallTheirImplementation)
{
	UClass* Class = UTestAllKindsObject::StaticClass();
	UFunction* Add = Class->FindFunctionByName(TEXT("Add"));
	ASSERT_NE(Add, nullptr);
	EXPECT_TRUE(Add->HasAllFunctionFlags(FUNC_BlueprintCallable | FUNC_Static | FUNC_Native));
	// The return value counts as a parameter: A, B and the result make 3.
	EXPECT_EQ(Add->NumParms(), 3);
	// The default argument is kept as text in the metadata, since the reflected call itself needs
	// a full parameter block.
	EXPECT_EQ(FindFProperty<FProperty>(Add, TEXT("B"))->GetMetaData(TEXT("CPP_Default_B")), TEXT("2"));
	EXPECT_NE(Add->GetReturnProperty(), nullptr);

	UTestAllKindsObject* Object = NewObject<UTestAllKindsObject>();
	// Calls the generated event function, which goes on to Twice_Implementation as long as no
	// script overrides it.
	EXPECT_EQ(Object->Twice(21), 42);

	// Calling through the reflected function and a parameter block, as script does.
	struct FAddParms
	{
		// The members must match the function's parameters in order and type, with the result
		// last, because the call reads the block by offset.
		int32 A;
		int32 B;
		int32 ReturnValue;
	} Parms{3, 4, 0};
	Object->ProcessEvent(Add, &Parms);
	EXPECT_EQ(Parms.ReturnValue, 7);

	// An event overridden by script runs instead of the native implementation.
	UFunction* Twice = Class->FindFunctionByName(TEXT("Twice"));
	EXPECT_TRUE(Twice->HasAllFunctionFlags(FUNC_BlueprintEvent | FUNC_Event));
	// Memory is the parameter block: int 0 holds Value, 21, and int 1 is the return value, set
	// here to 100.
	Twice->ScriptImplementation = [](UObject*, void* Memory) { static_cast<int32*>(Memory)[1] = 100; };
	EXPECT_EQ(Object->Twice(21), 100);
	// The function object is shared by all users of the class, so an override left in place would
	// leak into later tests.
	Twice->ScriptImplementation = nullptr;
}

TEST(Reflection, InstancedStructsCopyDeeplyAndMoveByTakingOver)
{
	FTestDerivedStruct Value;
	Value.Label = TEXT("original");
	FInstancedStruct First = FInstancedStruct::Make(Value);
	// A copy gets memory of its own, so changing its label leaves the original alone.
	FInstancedStruct Copy = First;
	Copy.GetMutable<FTestDerivedStruct>().Label = TEXT("changed");
	EXPECT_EQ(First.Get<FTestDerivedStruct>().Label, TEXT("original"));
	EXPECT_NE(First.GetMemory(), Copy.GetMemory());
	EXPECT_TRUE(First.GetScriptStruct()->IsChildOf(FTestInnerStruct::StaticStruct()));
	// Access by a base type succeeds, while an unrelated struct type gives null.
	EXPECT_NE(First.GetPtr<FTestInnerStruct>(), nullptr);
	EXPECT_EQ(First.GetPtr<FTestOtherStruct>(), nullptr);

	// Noted before the move, to show that the new owner takes over the same memory instead of
	// copying it.
	const uint8* Memory = Copy.GetMemory();
	FInstancedStruct Moved = MoveTemp(Copy);
	EXPECT_EQ(Moved.GetMemory(), Memory);
	EXPECT_FALSE(Copy.IsValid());
	// Comparison is by content: the labels "changed" and "original" differ here, and the two
	// become equal once the labels match, though their memory stays separate.
	EXPECT_FALSE(First == Moved);
	Moved.GetMutable<FTestDerivedStruct>().Label = TEXT("original");
	EXPECT_TRUE(First == Moved);
}

TEST(Reflection, ClassesKnowTheInterfacesTheyImplement)
{
	UTestAllKindsObject* Object = NewObject<UTestAllKindsObject>();
	EXPECT_TRUE(Object->GetClass()->ImplementsInterface(UTestUsable::StaticClass()));
	EXPECT_FALSE(UTestReferencedObject::StaticClass()->ImplementsInterface(UTestUsable::StaticClass()));
	ITestUsable* Usable = Cast<ITestUsable>(Object);
	ASSERT_NE(Usable, nullptr);
	EXPECT_EQ(Usable->GetUsableName(), FName(TEXT("Usable")));
	// The static call takes any object and reaches Use_Implementation: 3 * 10 = 30. On an object
	// without the interface it returns 0, as the last check shows.
	EXPECT_EQ(ITestUsable::Execute_Use(Object, 3), 30);
	EXPECT_EQ(Usable->Use(2), 20);
	EXPECT_EQ(ITestUsable::Execute_Use(NewObject<UTestReferencedObject>(), 3), 0);
}
