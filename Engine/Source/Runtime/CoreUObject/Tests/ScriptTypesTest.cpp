// Structs and classes made at run time, as Blueprint-authored ones are: layout, defaults, arrays of them, event overrides.
#include "ObjectTestHelpers.h"

#include "UObject/ScriptTypes.h"

TEST(ScriptTypes, ScriptStructsLayOutTheirPropertiesAndStartFromTheirDefaults)
{
	// The structs are created inside a package of their own, so marking that package as garbage at
	// the end lets the collection clear them away.
	UPackage* Package = CreatePackage(TEXT("/Temp/ScriptTypes/Light"));
	UScriptStruct* Single = UE::CoreUObject::CreateScriptStruct(Package, TEXT("newlight_singer"));
	// The property's own name carries a suffix, so the readable name is stored apart as the
	// authored name and must still be there after finishing.
	FStrProperty* Name = new FStrProperty(Single, TEXT("name_2_1A2B3C4D"), RF_Public);
	Name->SetAuthoredName(TEXT("name"));
	UE::CoreUObject::AddScriptProperty(Single, Name);
	UE::CoreUObject::AddScriptProperty(Single, new FIntProperty(Single, TEXT("type_5_99AA"), RF_Public));
	FStructProperty* Inner = new FStructProperty(Single, TEXT("parament_8_77"), RF_Public, INDEX_NONE, CPF_None,
		FTestInnerStruct::StaticStruct());
	UE::CoreUObject::AddScriptProperty(Single, Inner);
	// Finishing follows the last added property; only afterwards does the test read the size and
	// write the defaults.
	UE::CoreUObject::FinishScriptStruct(Single);
	// A lower bound rather than an exact size, since alignment may add padding between or after
	// the members.
	EXPECT_GE(Single->GetStructureSize(),
		static_cast<int32>(sizeof(FString) + sizeof(int32) + sizeof(FTestInnerStruct)));
	EXPECT_EQ(Name->GetAuthoredName(), TEXT("name"));
	// This writes to the struct's shared defaults, not to an instance, so elements created later
	// are expected to start with this text.
	Name->SetPropertyValue_InContainer(UE::CoreUObject::GetMutableStructDefaults(Single), TEXT("default light"));

	UScriptStruct* List = UE::CoreUObject::CreateScriptStruct(Package, TEXT("newlights"));
	FArrayProperty* Array = new FArrayProperty(List, TEXT("parament_3_55"), RF_Public);
	// The element property belongs to the array property, not to List, and has offset 0 because
	// each element address is itself the start of the value.
	Array->AddCppProperty(new FStructProperty(Array, TEXT("parament_3_55"), RF_Public, 0, CPF_None, Single));
	UE::CoreUObject::AddScriptProperty(List, Array);
	UE::CoreUObject::FinishScriptStruct(List);

	TArray<uint8> Memory;
	Memory.SetNumZeroed(List->GetStructureSize());
	// Zeroed bytes are not yet a constructed struct: InitializeStruct has to run before the array
	// helper touches them.
	List->InitializeStruct(Memory.GetData());
	FScriptArrayHelper Helper(Array, Array->ContainerPtrToValuePtr<void>(Memory.GetData()));
	Helper.AddValues(3);
	// Of elements 0, 1 and 2 the first goes, so the old 1 and 2 are now at 0 and 1, and the checks
	// below read elements that were shifted.
	Helper.RemoveValues(0);
	ASSERT_EQ(Helper.Num(), 2);
	EXPECT_EQ(Name->GetPropertyValue_InContainer(Helper.GetRawPtr(1)), TEXT("default light"));
	EXPECT_EQ(Inner->ContainerPtrToValuePtr<FTestInnerStruct>(Helper.GetRawPtr(0))->Label, TEXT("inner"));

	TArray<uint8> Copy;
	Copy.SetNumZeroed(List->GetStructureSize());
	List->InitializeStruct(Copy.GetData());
	List->CopyScriptStruct(Copy.GetData(), Memory.GetData());
	EXPECT_TRUE(List->CompareScriptStruct(Copy.GetData(), Memory.GetData(), 0));
	// The byte arrays know nothing of the strings and nested array inside them, so both structs
	// are destroyed by hand while their type still exists.
	List->DestroyStruct(Copy.GetData());
	List->DestroyStruct(Memory.GetData());
	Package->MarkAsGarbage();
	CollectGarbage(RF_NoFlags);
}

TEST(ScriptTypes, ScriptClassesAddPropertiesAndOverrideEvents)
{
	UPackage* Package = CreatePackage(TEXT("/Temp/ScriptTypes/BP_Probe"));
	UClass* Class = UE::CoreUObject::CreateScriptClass(Package, TEXT("BP_Probe_C"), UTestAllKindsObject::StaticClass());
	FIntProperty* Extra = new FIntProperty(Class, TEXT("Extra"), RF_Public);
	UE::CoreUObject::AddScriptProperty(Class, Extra);
	UE::CoreUObject::FinishScriptClass(Class);
	EXPECT_GT(Class->GetPropertiesSize(), UTestAllKindsObject::StaticClass()->GetPropertiesSize());
	EXPECT_EQ(Class->GetNativeClass(), UTestAllKindsObject::StaticClass());
	EXPECT_EQ(Class->GetPathName(), TEXT("/Temp/ScriptTypes/BP_Probe.BP_Probe_C"));

	// The class default object is changed before NewObject runs, so the new instance should pick
	// up 41 for a property no native class declares.
	Extra->SetPropertyValue_InContainer(Class->GetDefaultObject(), 41);
	UTestAllKindsObject* Instance = NewObject<UTestAllKindsObject>(GetTransientPackage(), Class);
	ASSERT_NE(Instance, nullptr);
	EXPECT_EQ(Instance->GetClass(), Class);
	EXPECT_EQ(Instance->Int32Value, 32);
	EXPECT_EQ(Extra->GetPropertyValue_InContainer(Instance), 41);
	EXPECT_EQ(Instance->Twice(4), 8);

	// Parms holds the int32 argument first and the return value after it. For Twice(4) slot 0 is
	// 4, and writing slot 1 makes the call return -1 instead of 8.
	UE::CoreUObject::SetScriptEventOverride(Class, TEXT("Twice"),
		[](UObject*, void* Parms) { static_cast<int32*>(Parms)[1] = -1; });
	// Instance was made before the override was set, so this shows that the override reaches
	// existing objects.
	EXPECT_EQ(Instance->Twice(4), -1);
	// An object of the native parent still doubles its argument: the override stays with the
	// script class.
	EXPECT_EQ(NewObject<UTestAllKindsObject>()->Twice(4), 8);
	Package->MarkAsGarbage();
	Instance->MarkAsGarbage();
	CollectGarbage(RF_NoFlags);
}
