/*
 * Checks the structs and enums from basechunk.h in five editor tests: reflected field layout, enum
 * entries, default values, elements created through reflection, and data tables saved to disk and
 * loaded again. The helpers in the anonymous namespace turn fields and maps into one line of text,
 * so an expectation is a plain literal and a failure shows the full content. The expected default
 * sets are shared constants, used both for structs built in C++ and for elements added by
 * reflection. The round trip fills one row of each table type, then saves, unloads, loads and
 * compares, in that order.
 */
#include "basechunk.h"
#include "VandelTestEnvironment.h"
#include "Misc/AutomationTest.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"
#include "UObject/SavePackage.h"
#include "UObject/UnrealType.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	// The editor context is needed because the tests read property metadata and save packages,
	// which a cooked game can't do.
	constexpr EAutomationTestFlags RowTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// Lists "Name:Type" for the fields the struct declares itself, in declaration order. Inherited
	// fields are left out, so a struct that adds none gives an empty string.
	FString PropertySchema(const UStruct* Struct)
	{
		TArray<FString> Entries;
		for (TFieldIterator<FProperty> It(Struct, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			FString Extended;
			// The template arguments come back through the out parameter: a map returns "TMap" and
			// puts "<FName,float>" in Extended. Both parts are needed for the full type.
			FString Type = It->GetCPPType(&Extended) + Extended;
			// Named by the class itself: the type text has no actor prefix.
			if (const FClassProperty* Class = CastField<FClassProperty>(*It))
			{
				Type = FString::Printf(TEXT("TSubclassOf<%s>"), *Class->MetaClass->GetName());
			}
			Entries.Add(It->GetName() + TEXT(":") + Type);
		}
		return FString::Join(Entries, TEXT(" "));
	}

	// Joins the keys in the map's iteration order. That equals insertion order as long as nothing
	// has been removed, so expectations built on it also fix the order in which defaults are
	// filled in.
	template <typename ValueType>
	FString MapKeys(const TMap<FName, ValueType>& Map)
	{
		TArray<FName> Keys;
		Map.GenerateKeyArray(Keys);
		return FString::JoinBy(Keys, TEXT(","), [](const FName& Key) { return Key.ToString(); });
	}

	// %g prints up to six significant digits without trailing zeros: 0.3f reads "0.3" and -10.f
	// reads "-10". Expected texts must be written in that form, and differences beyond the sixth
	// digit don't show.
	FString ParameterText(const TMap<FName, float>& Parameters)
	{
		TArray<FString> Entries;
		for (const TPair<FName, float>& Pair : Parameters)
		{
			Entries.Add(FString::Printf(TEXT("%s=%g"), *Pair.Key.ToString(), Pair.Value));
		}
		return FString::Join(Entries, TEXT(","));
	}

	// Components are printed in the order R, G, B, A with the same %g rounding, so opaque white
	// reads "(1,1,1,1)".
	FString ColorText(const TMap<FName, FLinearColor>& Colors)
	{
		TArray<FString> Entries;
		for (const TPair<FName, FLinearColor>& Pair : Colors)
		{
			Entries.Add(FString::Printf(TEXT("%s=(%g,%g,%g,%g)"), *Pair.Key.ToString(), Pair.Value.R, Pair.Value.G,
				Pair.Value.B, Pair.Value.A));
		}
		return FString::Join(Entries, TEXT(","));
	}

	// False if the package name lies under no mounted content root, in which case no save is
	// tried, or if the save itself fails.
	bool SavePackageToDisk(UPackage* Package)
	{
		FString Filename;
		return FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename,
				   FPackageName::GetAssetPackageExtension())
			&& UPackage::SavePackage(Package, nullptr, *Filename, FSavePackageArgs());
	}

	// After this call, a load of the same path has to read the file instead of finding the object
	// in memory. Passing no keep flags matters: RF_Standalone alone would otherwise hold the
	// table. Pointers into the package are not to be used afterwards.
	void UnloadPackage(UPackage* Package)
	{
		Package->MarkAsGarbage();
		CollectGarbage(RF_NoFlags);
	}

	// Expected contents of the prefilled groom and material sets, in insertion order and in the
	// format of ParameterText and ColorText. A changed default has to be changed here too.
	const FString GroomParameters = TEXT(
		"渐变=0.5,模糊=0.5,粗超度=0.3,高光=0.5,背光=1,gravite=-10,airdrag=0.1,damp=3,stiffness=5,root=1,tip=1,0_shadow=1,1_shadow=1,ray=0");
	const FString GroomColors = TEXT("发根颜色=(0.099899,0.099899,0.099899,1),发梢颜色=(0.1,0.1,0.1,1)");
	const FString MaterialParameters = TEXT("two color=0");
	const FString MaterialColors = TEXT("bg=(1,1,1,1),ed=(1,1,1,1)");

	// Map keys compare without case: a name keeps the spelling it was first made with anywhere in the process.
	void TestGroomDefaults(FAutomationTestBase& Test, const FString& What, const FGrooms& Grooms)
	{
		// What opens each message, because the same checks run on a standalone FGrooms, on the
		// eyelash and eyebrow of a head, and on elements added by reflection.
		Test.TestEqualInsensitive(What + TEXT(": textures"), MapKeys(Grooms.Parameters.Textures),
			FString(TEXT("染色贴图")));
		Test.TestEqualInsensitive(What + TEXT(": parameters"), ParameterText(Grooms.Parameters.Parameters),
			GroomParameters);
		Test.TestEqualInsensitive(What + TEXT(": colours"), ColorText(Grooms.Parameters.Colors), GroomColors);
		Test.TestTrue(What + TEXT(": no assets"), !Grooms.Groom && !Grooms.Bind && !Grooms.Collision);
	}
}

// Compares the reflected layout of each listed struct with a literal, so renaming, retyping,
// reordering, adding or removing a field fails until the literal follows.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelRowsSchemaTest, "Vandel.Rows.SchemaOfEveryStruct", RowTestFlags)

bool FVandelRowsSchemaTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		UScriptStruct* Struct;
		// The direct parent. Null is an expectation as well: the struct must have no reflected
		// base.
		const UScriptStruct* Super;
		const TCHAR* Schema;
	};
	UScriptStruct* const RowBase = FTableRowBase::StaticStruct();
	// Neighbouring literals are joined by the compiler, so a part that ends between two fields
	// needs its trailing space. FMaterialTrio expects an empty schema because its three maps are
	// inherited from FMapTrio.
	const FCase Cases[] = {
		{FMapTrio::StaticStruct(), nullptr,
			TEXT(
				"Textures:TMap<FName,TObjectPtr<UTexture>> Parameters:TMap<FName,float> Colors:TMap<FName,FLinearColor>")},
		{FMaterialTrio::StaticStruct(), FMapTrio::StaticStruct(), TEXT("")},
		{FGrooms::StaticStruct(), nullptr,
			TEXT(
				"Groom:TObjectPtr<UGroomAsset> Bind:TObjectPtr<UGroomBindingAsset> Collision:TObjectPtr<UPhysicsAsset> Parameters:FMapTrio")},
		{FVFX::StaticStruct(), nullptr, TEXT("VFX:TObjectPtr<UNiagaraSystem> Parameters:FMapTrio")},
		{FHead::StaticStruct(), nullptr,
			TEXT(
				"HeadMesh:TObjectPtr<USkeletalMesh> Material:TObjectPtr<UMaterialInstance> LeftEye:FMapTrio RightEye:FMapTrio Eyelash:FGrooms ")
				TEXT("Eyebrow:FGrooms Makeup:FMapTrio Tattoo:FMapTrio")},
		{FCharacterAsset::StaticStruct(), nullptr,
			TEXT("bIsHead:bool SkeletalMesh:TObjectPtr<USkeletalMesh> StaticMesh:TObjectPtr<UStaticMesh> Offset:FTransform ") TEXT(
				"HeadMask:TObjectPtr<UTexture2D> AnimBlueprint:TSubclassOf<Object> Materials:TMap<FName,FMaterialTrio> Grooms:TArray<FGrooms> ")
				TEXT(
					"VFX:TArray<FVFX> ChaosClothes:TArray<TObjectPtr<UChaosClothAsset>> OtherCommands:TMap<FString,float>")},
		{FCharacterConfig::StaticStruct(), RowBase,
			TEXT(
				"Name:FName Config:EConfigType CharacterBase:ECharacterBase BaseBody:TObjectPtr<USkeletalMesh> Hairs:TArray<FGrooms> Head:FHead ")
				TEXT("Asset:TMap<FName,FCharacterAsset> OtherCommands:TMap<FString,float>")},
		{FPublicHairRow::StaticStruct(), RowBase, TEXT("tb:TObjectPtr<UTexture> groom:TArray<FGrooms>")},
		{FPublicIrisRow::StaticStruct(), RowBase,
			TEXT("color:TObjectPtr<UTexture> hightlight:TObjectPtr<UTexture> vfx:TObjectPtr<UTexture>")},
		{FPublicFaceRow::StaticStruct(), RowBase,
			TEXT("tb:TObjectPtr<UTexture> baseface:TObjectPtr<UMaterialInstance> facezr:FMapTrio")},
		{FPublicPropRow::StaticStruct(), RowBase, TEXT("socket:FName asset:FCharacterAsset")},
		{FSceneConfigRow::StaticStruct(), RowBase, TEXT("Name:FName Level:TSoftObjectPtr<UWorld> Category:int32")},
		{FPetConfigRow::StaticStruct(), RowBase, TEXT("Name:FName Pet:TSubclassOf<Actor>")},
	};
	for (const FCase& Case : Cases)
	{
		const FString Name = Case.Struct->GetName();
		// Without case: a name keeps the spelling it was first made with ("groom" reads "Groom" after FGrooms::Groom).
		TestEqualInsensitive(Name + TEXT(": fields in order"), PropertySchema(Case.Struct), Case.Schema);
		TestTrue(Name + TEXT(": base"), Case.Struct->GetSuperStruct() == Case.Super);
		TestTrue(Name + TEXT(": Blueprint type"), Case.Struct->HasMetaData(TEXT("BlueprintType")));
		for (TFieldIterator<FProperty> It(Case.Struct, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			const FString Field = Name + TEXT(".") + It->GetName();
			// Both groups of flags are needed. A read-only field is still Blueprint-visible and a
			// defaults-only field still has CPF_Edit; only the excluded flags tell them apart from
			// fully editable ones.
			TestTrue(Field + TEXT(" is edited anywhere and read and written by Blueprints"),
				It->HasAllPropertyFlags(CPF_Edit | CPF_BlueprintVisible)
					&& !It->HasAnyPropertyFlags(CPF_BlueprintReadOnly | CPF_DisableEditOnInstance));
			TestEqual(Field + TEXT(" category"), It->GetMetaData(TEXT("Category")), FString(TEXT("Config")));
		}
	}
	// The field is looked up by its name as text, so renaming it means changing this literal along
	// with the schema above.
	TestEqual(TEXT("display name of bIsHead"),
		FindFProperty<FProperty>(FCharacterAsset::StaticStruct(), TEXT("bIsHead"))->GetMetaData(TEXT("DisplayName")),
		FString(TEXT("Head?")));
	TestTrue(TEXT("pet tooltip names the parent Blueprint"),
		FindFProperty<FProperty>(FPetConfigRow::StaticStruct(), TEXT("Pet"))
			->GetMetaData(TEXT("ToolTip"))
			.Contains(TEXT("/vandel/BluePrints/pet/pet_actor")));
	return true;
}

// Fixes name, number and display name of each enum entry, including the gaps in the numbering.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelRowsEnumsTest, "Vandel.Rows.EnumValuesAndNames", RowTestFlags)

bool FVandelRowsEnumsTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		UEnum* Enum;
		// Comma-separated "Name=value shown" items, where shown is the display name, or "hidden"
		// for an entry with the Hidden metadata.
		const TCHAR* Entries;
	};
	// EConfigType skips 3 and 5, and its MAX entry is one above the highest value: Iris is 6, so
	// MAX is 7.
	const FCase Cases[] = {
		{StaticEnum<ECharacterBase>(), TEXT("Man=0 man,Woman=1 woman,Other=2 other,ECharacterBase_MAX=3 hidden")},
		{StaticEnum<EConfigType>(),
			TEXT("Character=0 character,Hair=1 hair,Asset=2 asset,Face=4 face,Iris=6 iris,EConfigType_MAX=7 hidden")},
	};
	for (const FCase& Case : Cases)
	{
		TArray<FString> Entries;
		// Index is the position in the enum, not the value: in EConfigType, index 3 is Face with
		// value 4. The count includes the MAX entry.
		for (int32 Index = 0; Index < Case.Enum->NumEnums(); ++Index)
		{
			const FString Shown = Case.Enum->HasMetaData(TEXT("Hidden"), Index)
				? FString(TEXT("hidden"))
				: Case.Enum->GetDisplayNameTextByIndex(Index).ToString();
			// %lld matches the 64-bit value that reflection returns, whatever the size of the enum
			// itself.
			Entries.Add(FString::Printf(TEXT("%s=%lld %s"), *Case.Enum->GetNameStringByIndex(Index),
				Case.Enum->GetValueByIndex(Index), *Shown));
		}
		TestEqual(Case.Enum->GetName() + TEXT(" entries"), FString::Join(Entries, TEXT(",")), FString(Case.Entries));
		TestTrue(Case.Enum->GetName() + TEXT(" is a Blueprint type"), Case.Enum->HasMetaData(TEXT("BlueprintType")));
	}
	UEnum* const ConfigType = StaticEnum<EConfigType>();
	// Asks by value instead of by position, so the gaps are checked from the side of code that
	// receives a raw number.
	TestFalse(TEXT("no config type 3"), ConfigType->IsValidEnumValue(3));
	TestFalse(TEXT("no config type 5"), ConfigType->IsValidEnumValue(5));
	TestEqual(TEXT("the config type tooltip"), ConfigType->GetMetaData(TEXT("ToolTip")),
		FString(TEXT("配置类型枚举（对应 strurt/config）")));
	TestEqual(TEXT("one byte"), sizeof(EConfigType), size_t(1));
	return true;
}

// Checks what a newly constructed struct holds, both plain members and map entries filled in by
// default.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelRowsDefaultsTest, "Vandel.Rows.DefaultsAndPrefilledSets", RowTestFlags)

bool FVandelRowsDefaultsTest::RunTest(const FString& Parameters)
{
	const FMaterialTrio Material;
	TestEqualInsensitive(TEXT("material trio parameters"), ParameterText(Material.Parameters), MaterialParameters);
	TestEqualInsensitive(TEXT("material trio colours"), ColorText(Material.Colors), MaterialColors);
	// Counts can't be negative, so a sum of zero means that all three maps are empty. The
	// prefilled entries above therefore belong to FMaterialTrio and not to its base.
	TestEqual(TEXT("a plain trio starts empty"),
		FMapTrio().Parameters.Num() + FMapTrio().Colors.Num() + FMapTrio().Textures.Num(), 0);
	TestGroomDefaults(*this, TEXT("FGrooms"), FGrooms());
	TestEqual(TEXT("VFX parameters start empty"), FVFX().Parameters.Parameters.Num(), 0);

	const FCharacterConfig Config;
	TestTrue(TEXT("config defaults"),
		Config.Name.IsNone() && Config.Config == EConfigType::Character && Config.CharacterBase == ECharacterBase::Man);
	TestTrue(TEXT("config starts without hairs, assets or commands"),
		Config.Hairs.IsEmpty() && Config.Asset.IsEmpty() && Config.OtherCommands.IsEmpty());
	const FHead& Head = Config.Head;
	// Both eyes must start with the same set, so one set of expectations serves the two.
	for (const FMapTrio* Eye : {&Head.LeftEye, &Head.RightEye})
	{
		TestEqualInsensitive(TEXT("eye textures"), MapKeys(Eye->Textures),
			FString(TEXT("瞳孔贴图,高光贴图,特效1,特效2")));
		// Twenty entries. The round trip test repeats this count as a number, so adding or
		// removing a default means changing both places.
		TestEqualInsensitive(TEXT("eye parameters"), ParameterText(Eye->Parameters),
			FString(TEXT(
				"饱和度=1,瞳孔大小=0.8,虹膜大小=1.05,瞳孔亮度=1,虹膜边缘=0.04,特效1速度=0,特效2速度=0,1旋转=0,2特效1速度=0,2特效2速度=0,2旋转=0,")
					TEXT(
						"瞳孔羽化半径=0.355,羽化硬度=0.392,眼球位置=0,眼球大小=1,mat=0,虹膜亮度=0,高光x=0,高光y=0,高光z=0")));
		TestEqualInsensitive(TEXT("eye colours"), ColorText(Eye->Colors),
			FString(TEXT(
				"虹膜颜色=(1,1,1,1),虹膜边缘颜色=(1,1,1,1),特效1颜色=(1,1,1,1),特效2颜色=(1,1,1,1),巩膜颜色=(1,1,1,1)")));
	}
	TestEqualInsensitive(TEXT("makeup parameters"), ParameterText(Head.Makeup.Parameters),
		FString(TEXT(
			"Blur Size=0.136,ShadowMultiply=0.33,TopBlur_Hardness=0.780952,TopBlur_Radius=0.33,TopShadow_Hardness=0.4,TopShadow_Radius=0.7")));
	TestEqual(TEXT("makeup has no textures or colours"), Head.Makeup.Textures.Num() + Head.Makeup.Colors.Num(), 0);
	TestEqualInsensitive(TEXT("tattoo textures"), MapKeys(Head.Tattoo.Textures),
		FString(TEXT("头部纹身,头部自发光,头部金属度,身体纹身,身体自发光,身体金属度,身体粗超度,头部法线,身体法线")));
	TestEqualInsensitive(TEXT("tattoo parameters"), ParameterText(Head.Tattoo.Parameters), FString(TEXT("法线强度=0")));
	TestEqualInsensitive(TEXT("tattoo colours"), ColorText(Head.Tattoo.Colors),
		FString(TEXT("纹身颜色=(1,1,1,1),自发光颜色=(0,0,0,1)")));
	TestGroomDefaults(*this, TEXT("eyelash"), Head.Eyelash);
	TestGroomDefaults(*this, TEXT("eyebrow"), Head.Eyebrow);

	const FCharacterAsset Asset;
	// The tolerance of 0.0 demands exact equality. Memory that was merely zeroed would have scale
	// (0,0,0) and shrink whatever uses the offset to a point.
	TestTrue(TEXT("offset is the identity, not a zero scale"),
		Asset.Offset.Equals(FTransform::Identity, 0.0) && Asset.Offset.GetScale3D() == FVector::OneVector);
	TestFalse(TEXT("not a head"), Asset.bIsHead);
	// IsNull is true only if no path is set at all; a path to a level that isn't loaded would not
	// pass.
	TestTrue(TEXT("scene row category"), FSceneConfigRow().Category == 0 && FSceneConfigRow().Level.IsNull());
	TestTrue(TEXT("pet row class"), FPetConfigRow().Pet.Get() == nullptr);
	return true;
}

// Adds array and map elements by way of FProperty helpers instead of C++ constructors, and expects
// them to carry the same prefilled sets as directly built structs.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelRowsNewElementsTest,
	"Vandel.Rows.ElementsAddedThroughReflectionStartFromTheDefaults", RowTestFlags)

bool FVandelRowsNewElementsTest::RunTest(const FString& Parameters)
{
	struct FArrayCase
	{
		UScriptStruct* Struct;
		const TCHAR* Field;
	};
	const FArrayCase ArrayCases[] = {
		{FCharacterConfig::StaticStruct(), TEXT("Hairs")},
		{FCharacterAsset::StaticStruct(), TEXT("Grooms")},
		{FPublicHairRow::StaticStruct(), TEXT("groom")},
	};
	for (const FArrayCase& Case : ArrayCases)
	{
		// The type is known only at run time, so the instance lives in a byte buffer: allocate by
		// the reflected size, initialize in place, use, then destroy.
		TArray<uint8> Memory;
		Memory.SetNumZeroed(Case.Struct->GetStructureSize());
		Case.Struct->InitializeStruct(Memory.GetData());
		FArrayProperty* Array = FindFProperty<FArrayProperty>(Case.Struct, Case.Field);
		// The helper works on the array inside the buffer, found from the struct's start address
		// plus the property's offset.
		FScriptArrayHelper Helper(Array, Array->ContainerPtrToValuePtr<void>(Memory.GetData()));
		const int32 Index = Helper.AddValue();
		// The cast holds because the three listed fields are TArray<FGrooms>, as the schema test
		// states. Another case needs the same element type.
		TestGroomDefaults(*this, FString::Printf(TEXT("new element of %s.%s"), *Case.Struct->GetName(), Case.Field),
			*reinterpret_cast<const FGrooms*>(Helper.GetRawPtr(Index)));
		// The buffer frees only its raw bytes. Arrays and maps owned by the struct are released
		// here, so this must come before Memory goes out of scope.
		Case.Struct->DestroyStruct(Memory.GetData());
	}

	FCharacterAsset Asset;
	FMapProperty* Materials = FindFProperty<FMapProperty>(FCharacterAsset::StaticStruct(), TEXT("Materials"));
	// The helper edits the map of the live Asset, so the result can be read back through the typed
	// Materials.Find.
	FScriptMapHelper Helper(Materials, Materials->ContainerPtrToValuePtr<void>(&Asset));
	const FName Key(TEXT("M_Body"));
	// For an absent key this inserts the key with a newly initialized value. The checks below show
	// whether that value got the defaults of FMaterialTrio or just empty maps.
	Helper.FindOrAdd(&Key);
	const FMaterialTrio* Added = Asset.Materials.Find(Key);
	if (!TestNotNull(TEXT("the new material entry"), Added))
	{
		return false;
	}
	TestEqualInsensitive(TEXT("new material entry parameters"), ParameterText(Added->Parameters), MaterialParameters);
	TestEqualInsensitive(TEXT("new material entry colours"), ColorText(Added->Colors), MaterialColors);
	return true;
}

// Stores a filled and a default row of each row type in a table, writes it to a package, reads it
// back from disk and compares the fields.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelRowsRoundTripTest,
	"Vandel.Rows.DataTableOfEachRowTypeRoundTripsThroughAPackage", RowTestFlags)

bool FVandelRowsRoundTripTest::RunTest(const FString& Parameters)
{
	// Not used by name below, but it has to stay in scope: as the first local it is destroyed
	// after all the others.
	FVandelTestProject Project;
	// The referenced assets sit in packages of their own, so the tables store references across
	// packages. RF_Public is what permits such references.
	UPackage* TexturePackage = CreatePackage(TEXT("/Game/Shared/T_Iris"));
	UTexture2D* Texture = NewObject<UTexture2D>(TexturePackage, TEXT("T_Iris"), RF_Public | RF_Standalone);
	UPackage* GroomPackage = CreatePackage(TEXT("/Game/Shared/G_Hair"));
	UGroomAsset* Groom = NewObject<UGroomAsset>(GroomPackage, TEXT("G_Hair"), RF_Public | RF_Standalone);
	if (!TestTrue(TEXT("referenced assets saved"),
			SavePackageToDisk(TexturePackage) && SavePackageToDisk(GroomPackage)))
	{
		return false;
	}

	// Both keys are already among the defaults, so Add replaces their values: 粗超度 goes from 0.3 to
	// 0.75 and the map keeps its 14 entries.
	FGrooms Hair;
	Hair.Groom = Groom;
	Hair.Parameters.Parameters.Add(TEXT("粗超度"), 0.75f);
	Hair.Parameters.Textures.Add(TEXT("染色贴图"), Texture);

	// The values differ from the defaults (Face instead of Character, Other instead of Man), so a
	// field lost on the way can't pass as read back.
	FCharacterConfig Character;
	Character.Name = TEXT("角色A");
	Character.Config = EConfigType::Face;
	Character.CharacterBase = ECharacterBase::Other;
	Character.Hairs.Add(Hair);
	Character.Head.LeftEye.Textures.Add(TEXT("瞳孔贴图"), Texture);
	Character.Head.Tattoo.Colors.Add(TEXT("纹身颜色"), FLinearColor(0.25f, 0.5f, 0.75f, 1.f));
	// A reference into the map's storage. It stays valid only while nothing more is added to
	// Character.Asset, and it is used down to the copy into Prop.asset.
	FCharacterAsset& Coat = Character.Asset.Add(TEXT("Coat"));
	Coat.bIsHead = true;
	Coat.HeadMask = Texture;
	// The field accepts any UObject class, so a texture class serves as a non-null value.
	Coat.AnimBlueprint = UTexture2D::StaticClass();
	Coat.Offset = FTransform(FRotator(0., 90., 0.), FVector(1., 2., 3.), FVector(2., 2., 2.));
	// Add returns the new entry, which already holds bg and ed in white. Only bg is overwritten,
	// with blue; ed keeps its default.
	Coat.Materials.Add(TEXT("M_Coat")).Colors.Add(TEXT("bg"), FLinearColor(0.f, 0.f, 1.f, 1.f));
	Coat.VFX.AddDefaulted_GetRef().Parameters.Parameters.Add(TEXT("rate"), 3.f);
	Coat.OtherCommands.Add(TEXT("r.Cmd"), 2.f);
	Character.OtherCommands.Add(TEXT("Scale"), 1.5f);

	FPublicHairRow HairRow;
	HairRow.tb = Texture;
	HairRow.groom.Add(Hair);
	FPublicIrisRow Iris;
	Iris.hightlight = Texture;
	FPublicFaceRow Face;
	Face.tb = Texture;
	Face.facezr.Parameters.Add(TEXT("脸宽"), 0.4f);
	FPublicPropRow Prop;
	Prop.socket = TEXT("hand_r");
	Prop.asset = Coat;
	FSceneConfigRow Scene;
	Scene.Name = TEXT("Stage");
	// A soft pointer holds just the path, so the row can name a level without one being created or
	// loaded.
	Scene.Level = TSoftObjectPtr<UWorld>(FSoftObjectPath(TEXT("/Game/Maps/Stage.Stage")));
	Scene.Category = 7;
	FPetConfigRow Pet;
	Pet.Name = TEXT("Cat");
	Pet.Pet = AActor::StaticClass();

	struct FCase
	{
		// Becomes a folder of the package path: "4001" gives /Game/Chunks/4001/DataTable. Each
		// case needs its own number, or two tables would share a package.
		const TCHAR* ChunkId;
		UScriptStruct* Struct;
		// Points at one of the locals above through the common base. Struct must name the real
		// type, since the row is copied and compared by that description alone.
		const FTableRowBase* Row;
	};
	const FCase Cases[] = {
		{TEXT("4001"), FCharacterConfig::StaticStruct(), &Character},
		{TEXT("3001"), FPublicHairRow::StaticStruct(), &HairRow},
		{TEXT("3002"), FPublicIrisRow::StaticStruct(), &Iris},
		{TEXT("3003"), FPublicFaceRow::StaticStruct(), &Face},
		{TEXT("3004"), FPublicPropRow::StaticStruct(), &Prop},
		{TEXT("5001"), FSceneConfigRow::StaticStruct(), &Scene},
		{TEXT("6001"), FPetConfigRow::StaticStruct(), &Pet},
	};
	for (const FCase& Case : Cases)
	{
		const FString What = Case.Struct->GetName();
		const FString PackageName = FString::Printf(TEXT("/Game/Chunks/%s/DataTable"), Case.ChunkId);
		UPackage* Package = CreatePackage(*PackageName);
		UDataTable* Table = NewObject<UDataTable>(Package, TEXT("DataTable"), RF_Public | RF_Standalone);
		Table->RowStruct = Case.Struct;
		// The table makes its own copy of the row, so the original stays available for the
		// comparison after loading.
		Table->AddRow(TEXT("Filled"), reinterpret_cast<const uint8*>(Case.Row), Case.Struct);
		// A default instance built in raw memory, as the type varies per case. It is both the
		// source of the second row and the reference for it later, so it is destroyed only at the
		// end of the pass.
		TArray<uint8> Defaults;
		Defaults.SetNumZeroed(Case.Struct->GetStructureSize());
		Case.Struct->InitializeStruct(Defaults.GetData());
		Table->AddRow(TEXT("Default"), Defaults.GetData(), Case.Struct);
		if (!TestTrue(What + TEXT(": saved"), SavePackageToDisk(Package)))
		{
			Case.Struct->DestroyStruct(Defaults.GetData());
			// A failed save skips loading for this type only; the remaining types are still
			// tested.
			continue;
		}
		UnloadPackage(Package);

		// The path names just the package. The object is found because it bears the same name as
		// the last part of the path, DataTable.
		const UDataTable* Loaded = LoadObject<UDataTable>(nullptr, *PackageName);
		if (TestNotNull(What + TEXT(": loaded"), Loaded))
		{
			TestTrue(What + TEXT(": row struct"), Loaded->GetRowStruct() == Case.Struct);
			// Rows must come back in the order they were added, not merely be present.
			TestEqual(What + TEXT(": row names"),
				FString::JoinBy(Loaded->GetRowNames(), TEXT(","), [](const FName& Name) { return Name.ToString(); }),
				FString(TEXT("Filled,Default")));
			const uint8* Filled = Loaded->FindRowUnchecked(TEXT("Filled"));
			const uint8* Default = Loaded->FindRowUnchecked(TEXT("Default"));
			// Compares field by field through reflection, including nested structs and containers.
			// The null check comes first, so a missing row fails the test without being read.
			TestTrue(What + TEXT(": filled row read back equal"),
				Filled && Case.Struct->CompareScriptStruct(Filled, Case.Row, 0));
			TestTrue(What + TEXT(": default row read back equal"),
				Default && Case.Struct->CompareScriptStruct(Default, Defaults.GetData(), 0));
			UnloadPackage(Loaded->GetOutermost());
		}
		Case.Struct->DestroyStruct(Defaults.GetData());
	}

	// The enum numbers stored in a table are the ones the client reads: Face is 4.
	UPackage* Package = CreatePackage(TEXT("/Game/Chunks/4002/DataTable"));
	UDataTable* Table = NewObject<UDataTable>(Package, TEXT("DataTable"), RF_Public | RF_Standalone);
	Table->RowStruct = FCharacterConfig::StaticStruct();
	// The typed overload takes the row struct from the argument, so no cast or separate struct is
	// needed here. It has to match RowStruct set above.
	Table->AddRow(TEXT("Row"), Character);
	SavePackageToDisk(Package);
	UnloadPackage(Package);
	const UDataTable* Loaded = LoadObject<UDataTable>(nullptr, TEXT("/Game/Chunks/4002/DataTable"));
	// The last argument is only a context text for the log, used when the row isn't found.
	const FCharacterConfig* Row = Loaded ? Loaded->FindRow<FCharacterConfig>(TEXT("Row"), TEXT("test")) : nullptr;
	if (TestNotNull(TEXT("typed row"), Row))
	{
		TestEqual(TEXT("config type value"), static_cast<int32>(Row->Config), 4);
		TestTrue(TEXT("referenced texture"), Row->Head.LeftEye.Textures.FindRef(TEXT("瞳孔贴图")) == Texture);
		// The left eye had one of its default textures replaced before saving. The twenty default
		// parameters must survive beside it, neither dropped nor doubled by loading.
		TestEqual(TEXT("eye parameters kept after the added texture"), Row->Head.LeftEye.Parameters.Num(), 20);
		// The count is tested first, so element 0 is not accessed in an empty array.
		TestTrue(TEXT("groom reference"), Row->Hairs.Num() == 1 && Row->Hairs[0].Groom == Groom);
		UnloadPackage(Loaded->GetOutermost());
	}
	UnloadPackage(TexturePackage);
	UnloadPackage(GroomPackage);
	return true;
}

#endif
