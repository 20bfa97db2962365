/*
 * Runs the editor's light capture on levels built for the purpose and checks what it reports and
 * what ends up in the save file. A test sets up a project scope, usually puts in-memory save types
 * in place, opens an editor level with lights and calls CaptureSceneLights. It then compares the
 * returned message, counts and lines, and in the tests that expect a save it loads the slot again
 * and reads the records through ReadLightSave. Save types and level are global editor state held
 * by scope objects, so they must be alive while the capture runs. Messages are compared as whole
 * strings, so a change of wording in the capture breaks these tests.
 */
#include "Saves/VandelLightCapture.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Components/DirectionalLightComponent.h"
#include "Components/PointLightComponent.h"
#include "Components/RectLightComponent.h"
#include "Components/SkyLightComponent.h"
#include "Components/SpotLightComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/PointLight.h"
#include "Engine/RectLight.h"
#include "Engine/SkyLight.h"
#include "Engine/SpotLight.h"
#include "Engine/Texture2D.h"
#include "GameFramework/SaveGame.h"
#include "HAL/FileManager.h"
#include "Kismet/GameplayStatics.h"
#include "Misc/AutomationTest.h"
#include "Misc/Paths.h"
#include "UObject/Package.h"
#include "VandelLightTestTypes.h"
#include "VandelTestEnvironment.h"

namespace
{
	// The level helper swaps the world in GEditor's context, so these tests can run only in the
	// editor.
	constexpr EAutomationTestFlags LightCaptureTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// Takes the name without folder or extension: "Evening" gives SaveGames/light/Evening.sav
	// under the project's saved directory.
	FString GetLightSavePath(const FString& Name)
	{
		return FPaths::ProjectSavedDir() / TEXT("SaveGames/light") / Name + TEXT(".sav");
	}

	/** The parameters a record must hold: the struct's defaults, overwritten and added to by the capture's. */
	FMapTrio MakeExpected(const FVector& Location, const FRotator& Rotation, const TArray<float>& Values,
		const FColor& Color, UTexture* Texture = nullptr)
	{
		// The defaults hold keep=7 and x=-1. Adding an existing key replaces its value, so for a
		// light at X=100 the result has x=100 and still keep=7, which shows that a capture writes
		// over the struct's defaults without clearing them.
		FMapTrio Trio;
		Trio.Parameters = FScopedLightSaveTypes::GetDefaultParameters();
		// The order here is the order of the Values list at every call. The meaning of a key
		// depends on the kind of light: sx and sy are width and height for a rect light, but inner
		// and outer cone angle for a spot light.
		const TCHAR* const Keys[] = {TEXT("sx"), TEXT("sy"), TEXT("sz"), TEXT("deth"), TEXT("radius"), TEXT("sradius"),
			TEXT("len"), TEXT("distance"), TEXT("pixel"), TEXT("temp"), TEXT("indirect"), TEXT("volumetric")};
		// The loop below indexes Keys by the length of Values, so a list of another length has to
		// stop here.
		check(Values.Num() == UE_ARRAY_COUNT(Keys));
		Trio.Parameters.Add(TEXT("x"), Location.X);
		Trio.Parameters.Add(TEXT("y"), Location.Y);
		Trio.Parameters.Add(TEXT("z"), Location.Z);
		Trio.Parameters.Add(TEXT("roll"), Rotation.Roll);
		Trio.Parameters.Add(TEXT("pitch"), Rotation.Pitch);
		Trio.Parameters.Add(TEXT("yaw"), Rotation.Yaw);
		for (int32 Index = 0; Index < Values.Num(); ++Index)
		{
			Trio.Parameters.Add(Keys[Index], Values[Index]);
		}
		// FLinearColor built from an FColor converts red, green and blue from sRGB to linear but
		// only scales alpha: a green of 128 becomes about 0.216, an alpha of 128 about 0.502.
		Trio.Colors.Add(TEXT("color"), FLinearColor(Color));
		// Without a texture the map stays empty, so a record that holds a "tex" entry for such a
		// light fails the comparison.
		if (Texture)
		{
			Trio.Textures.Add(TEXT("tex"), Texture);
		}
		return Trio;
	}

	// Compares the key sets first and the values after, so a key too many is caught as well as a
	// missing one. The values loop alone would see only the expected keys.
	void TestRecord(FAutomationTestBase& Test, const FCapturedLight& Actual, const FString& Name, int64 Type,
		const FMapTrio& Expected)
	{
		const FString What = FString::Printf(TEXT("record %s"), *Name);
		Test.TestEqual(What + TEXT(": name"), Actual.Name, Name);
		Test.TestEqual(What + TEXT(": type"), Actual.Type, Type);
		TArray<FName> ActualKeys;
		TArray<FName> ExpectedKeys;
		Actual.Parameters.Parameters.GetKeys(ActualKeys);
		Expected.Parameters.GetKeys(ExpectedKeys);
		// A map lists its keys in no dependable order, so both lists are sorted before they are
		// compared.
		ActualKeys.Sort(FNameLexicalLess());
		ExpectedKeys.Sort(FNameLexicalLess());
		Test.TestEqual(What + TEXT(": parameter keys"), ActualKeys, ExpectedKeys);
		for (const TPair<FName, float>& Parameter : Expected.Parameters)
		{
			const float* Value = Actual.Parameters.Parameters.Find(Parameter.Key);
			// NAN is close to no number, so a missing key fails here under its own name and
			// nothing is dereferenced.
			Test.TestEqual(FString::Printf(TEXT("%s: %s"), *What, *Parameter.Key.ToString()), Value ? *Value : NAN,
				Parameter.Value, 1e-3f);
		}
		Test.TestTrue(What + TEXT(": colour"), Actual.Parameters.Colors.OrderIndependentCompareEqual(Expected.Colors));
		Test.TestTrue(What + TEXT(": textures"),
			Actual.Parameters.Textures.OrderIndependentCompareEqual(Expected.Textures));
	}

	// Captures a level with a single spot light left at its defaults. The level is gone again on
	// return, so callers can check only the result and the file. The save types the capture should
	// find must be in place before the call.
	FVandelLightCaptureResult CaptureOneLamp(const FString& SaveName)
	{
		FScopedEditorLevel Level(TEXT("Harbor"));
		Level.AddLight<ASpotLight>(TEXT("Lamp"));
		return FVandelLightCapture::CaptureSceneLights(SaveName);
	}
}

// Covers all four kinds of light with values that mostly differ from each other, so that two
// swapped fields show up in the comparison.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLightCaptureRecordsTest,
	"VandelEditor.LightCapture.EveryKindLoadsBackFromTheSave", LightCaptureTestFlags)

bool FVandelLightCaptureRecordsTest::RunTest(const FString& Parameters)
{
	// These scopes end in reverse order: the level goes first, then the types, then the project.
	FVandelTestProject Project;
	FScopedLightSaveTypes Types;
	FScopedEditorLevel Level(TEXT("Harbor"));
	// The texture exists only in memory. UnloadLightSaveTypes below collects garbage without keep
	// flags, so RF_Standalone does not protect it there; the reference from Window's SourceTexture
	// does, as long as the level lives.
	UTexture2D* Cookie = NewObject<UTexture2D>(CreatePackage(TEXT("/Game/Textures/T_Cookie")), TEXT("T_Cookie"),
		RF_Public | RF_Standalone);

	const FVector WindowAt(100.0, -250.0, 320.0);
	const FRotator WindowTurn(-30.0, 45.0, 10.0);
	URectLightComponent* Window = Level.AddLight<ARectLight>(TEXT("Window"), WindowAt, WindowTurn)->RectLightComponent;
	Window->SourceWidth = 40.0f;
	Window->SourceHeight = 30.0f;
	Window->BarnDoorAngle = 45.0f;
	Window->BarnDoorLength = 12.0f;
	Window->AttenuationRadius = 800.0f;
	Window->SourceTexture = Cookie;
	Window->Intensity = 5.0f;
	// An alpha other than 255 shows whether the fourth channel gets through too.
	Window->LightColor = FColor(255, 128, 0, 128);
	Window->Temperature = 5000.0f;
	Window->bTransmission = true;
	Window->SamplesPerPixel = 4;
	Window->IndirectLightingIntensity = 0.5f;
	Window->VolumetricScatteringIntensity = 2.0f;

	const FVector LampAt(10.0, 0.0, 0.0);
	USpotLightComponent* Lamp = Level.AddLight<ASpotLight>(TEXT("Lamp"), LampAt)->SpotLightComponent;
	Lamp->InnerConeAngle = 15.0f;
	Lamp->OuterConeAngle = 30.0f;
	Lamp->SourceRadius = 2.0f;
	Lamp->SoftSourceRadius = 3.0f;
	Lamp->SourceLength = 4.0f;
	Lamp->AttenuationRadius = 500.0f;

	// One actor, two lights: the second light's own place is not the actor's.
	const FVector PairAt(0.0, 10.0, 0.0);
	// The label differs from "Lamp" only in case, which counts as a duplicate, so this actor's
	// lights are expected as lamp_2 and lamp_3.
	APointLight* Pair = Level.AddLight<APointLight>(TEXT("lamp"), PairAt);
	Pair->PointLightComponent->SourceRadius = 6.0f;
	// Making the component with the actor as its outer is enough for the actor to own it; it is
	// neither attached nor registered.
	USpotLightComponent* PairSpot = NewObject<USpotLightComponent>(Pair);
	PairSpot->SetRelativeLocation(FVector(100.0, 0.0, 0.0));

	const FRotator SunTurn(-45.0, 90.0, 0.0);
	UDirectionalLightComponent* Sun = CastChecked<UDirectionalLightComponent>(
		Level.AddLight<ADirectionalLight>(TEXT("Sun"), FVector::ZeroVector, SunTurn)->GetLightComponent());
	Sun->LightSourceAngle = 1.5f;
	Sun->LightSourceSoftAngle = 0.25f;

	// Not captured: a sky light beside a point light, a light actor whose light is gone, and lights that are no light
	// actors. Only the first two are counted as skipped.
	APointLight* WithSky = Level.AddLight<APointLight>(TEXT("WithSky"));
	NewObject<USkyLightComponent>(WithSky);
	Level.AddLight<APointLight>(TEXT("Dark"))->PointLightComponent->DestroyComponent();
	Level.AddLight<ASkyLight>(TEXT("Sky"));
	NewObject<UPointLightComponent>(
		Level.AddActor(AActor::StaticClass(), TEXT("Prop"), FVector::ZeroVector, FRotator::ZeroRotator));

	// The spaces around the name must be trimmed: the file expected below is Evening.sav.
	const FVandelLightCaptureResult Result = FVandelLightCapture::CaptureSceneLights(TEXT(" Evening "));
	TestTrue(TEXT("saved"), Result.bOk);
	TestEqual(TEXT("message"), Result.Message, FString(TEXT("已保存: 6 盏灯 → light/Evening.sav")));
	TestEqual(TEXT("saved file"), Result.SavedName, GetLightSavePath(TEXT("Evening")));
	TestTrue(TEXT("the file is there"), FPaths::FileExists(Result.SavedName));
	// Window, Lamp, Sun and WithSky give one light each and Pair gives two, which makes six.
	TestEqual(TEXT("lights"), Result.LightCount, 6);
	TestEqual(TEXT("skipped"), Result.SkippedCount, 2);
	// Lines follow the order in which the actors were spawned. Intensity is shown with one decimal
	// and temperature with none, so the default intensity of 3.14159 reads 3.1. The letters A to D
	// stand for the record types 0 to 3.
	TestEqual(TEXT("lines"), Result.Lines,
		TArray<FString>{TEXT("Window [A-矩形]  intensity=5.0  temp=5000"),
			TEXT("Lamp [B-聚光]  intensity=3.1  temp=6500"), TEXT("lamp_2 [C-点光]  intensity=3.1  temp=6500"),
			TEXT("lamp_3 [B-聚光]  intensity=3.1  temp=6500"), TEXT("Sun [D-直射]  intensity=10.0  temp=6500"),
			TEXT("WithSky [C-点光]  intensity=3.1  temp=6500")});

	// Dropping the types and building them anew makes the load resolve its class and structs from
	// the file, not from what the capture left in memory. It works because the rebuilt members get
	// exactly the same names.
	UnloadLightSaveTypes();
	FScopedLightSaveTypes Reloaded;
	const USaveGame* Loaded = UGameplayStatics::LoadGameFromSlot(TEXT("light/Evening"), 0);
	FString SavedName;
	TArray<FCapturedLight> Lights;
	// A failed check ends the test here, because the comparisons below index six records.
	if (!TestTrue(TEXT("the slot loads back"), ReadLightSave(Loaded, SavedName, Lights))
		|| !TestEqual(TEXT("records"), Lights.Num(), 6))
	{
		return false;
	}
	TestEqual(TEXT("the capture's name"), SavedName, FString(TEXT("Evening")));
	// Expected in "sz" for the point and spot lights, whose intensity the test leaves at its
	// default.
	const float Pi = 3.1415926535897932f;
	// For a rect light "sz" is the intensity 5, "deth" is 1 because transmission is on, and
	// "radius" and "sradius" carry the barn door angle 45 and length 12. "len" has no source here
	// and stays 0.
	TestRecord(*this, Lights[0], TEXT("Window"), 0,
		MakeExpected(WindowAt, WindowTurn,
			{40.0f, 30.0f, 5.0f, 1.0f, 45.0f, 12.0f, 0.0f, 800.0f, 4.0f, 5000.0f, 0.5f, 2.0f}, FColor(255, 128, 0, 128),
			Cookie));
	// For a spot light "radius", "sradius" and "len" are the source radius 2, soft source radius 3
	// and source length 4.
	TestRecord(*this, Lights[1], TEXT("Lamp"), 1,
		MakeExpected(LampAt, FRotator::ZeroRotator,
			{15.0f, 30.0f, Pi, 0.0f, 2.0f, 3.0f, 4.0f, 500.0f, 1.0f, 6500.0f, 1.0f, 1.0f}, FColor::White));
	// A point light has no size or cone to store, so sx and sy are both 1.
	TestRecord(*this, Lights[2], TEXT("lamp_2"), 2,
		MakeExpected(PairAt, FRotator::ZeroRotator,
			{1.0f, 1.0f, Pi, 0.0f, 6.0f, 0.0f, 0.0f, 1000.0f, 1.0f, 6500.0f, 1.0f, 1.0f}, FColor::White));
	// The spot was moved to X=100 relative to its actor, yet the place expected is the actor's (0,
	// 10, 0). The cone angles 0 and 44 are the component's defaults.
	TestRecord(*this, Lights[3], TEXT("lamp_3"), 1,
		MakeExpected(PairAt, FRotator::ZeroRotator,
			{0.0f, 44.0f, Pi, 0.0f, 0.0f, 0.0f, 0.0f, 1000.0f, 1.0f, 6500.0f, 1.0f, 1.0f}, FColor::White));
	// A directional light has no reach, so "distance" is 0, and "radius" and "sradius" carry the
	// source angle 1.5 and the soft angle 0.25.
	TestRecord(*this, Lights[4], TEXT("Sun"), 3,
		MakeExpected(FVector::ZeroVector, SunTurn,
			{1.0f, 1.0f, 10.0f, 0.0f, 1.5f, 0.25f, 0.0f, 0.0f, 1.0f, 6500.0f, 1.0f, 1.0f}, FColor::White));
	TestRecord(*this, Lights[5], TEXT("WithSky"), 2,
		MakeExpected(FVector::ZeroVector, FRotator::ZeroRotator,
			{1.0f, 1.0f, Pi, 0.0f, 0.0f, 0.0f, 0.0f, 1000.0f, 1.0f, 6500.0f, 1.0f, 1.0f}, FColor::White));

	// The same name again takes the next free number.
	TestEqual(TEXT("second capture"), FVandelLightCapture::CaptureSceneLights(TEXT("Evening")).Message,
		FString(TEXT("已保存: 6 盏灯 → light/Evening_2.sav")));
	// Evening.sav and Evening_2.sav both exist by now, so the number has to move on to 3.
	TestEqual(TEXT("third capture"), FVandelLightCapture::CaptureSceneLights(TEXT("Evening")).Message,
		FString(TEXT("已保存: 6 盏灯 → light/Evening_3.sav")));
	// RF_Standalone would keep the texture through the editor's ordinary collections, so it and
	// its package are given up by hand.
	Cookie->GetOutermost()->MarkAsGarbage();
	Cookie->MarkAsGarbage();
	return true;
}

// Checks how save names are refused, defaulted and made unique. The blocks depend on their order,
// since the first one needs a project in which the light folder does not exist yet.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLightCaptureNamesTest, "VandelEditor.LightCapture.SaveAndRecordNames",
	LightCaptureTestFlags)

bool FVandelLightCaptureNamesTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	FScopedLightSaveTypes Types;
	{
		// A name that would lead out of the light folder, or into one no list shows, is refused before anything is made.
		for (const TCHAR* Name :
			{TEXT("../../Config/x"), TEXT("a/b"), TEXT("a\\b"), TEXT("bad:name"), TEXT(".."), TEXT("tab\tname")})
		{
			// The level does hold a light, so a count of 0 shows that the name is refused before
			// the lights are read.
			const FVandelLightCaptureResult Result = CaptureOneLamp(Name);
			TestFalse(FString::Printf(TEXT("%s: refused"), Name), Result.bOk);
			TestEqual(FString::Printf(TEXT("%s: message"), Name), Result.Message,
				FString::Printf(TEXT("存档名包含非法字符: %s"), Name));
			TestEqual(FString::Printf(TEXT("%s: nothing captured"), Name), Result.LightCount, 0);
		}
		TestFalse(TEXT("not even the light folder is made"),
			IFileManager::Get().DirectoryExists(*(FPaths::ProjectSavedDir() / TEXT("SaveGames/light"))));
	}
	{
		// A null map name leaves the editor context without a world.
		FScopedEditorLevel NoLevel(nullptr);
		TestEqual(TEXT("level name without a level"), FVandelLightCapture::GetLevelName(), FString(TEXT("Scene")));
		const FVandelLightCaptureResult Result = FVandelLightCapture::CaptureSceneLights(TEXT("x"));
		TestEqual(TEXT("without a level"), Result.Message, FString(TEXT("拿不到编辑器世界(没打开关卡?)")));
		// Unlike a refused name, a missing level is noticed only after the folder has been made.
		TestTrue(TEXT("the light folder is made first"),
			IFileManager::Get().DirectoryExists(*(FPaths::ProjectSavedDir() / TEXT("SaveGames/light"))));
	}
	{
		FScopedEditorLevel Empty(TEXT("Empty"));
		const FVandelLightCaptureResult Result = FVandelLightCapture::CaptureSceneLights(TEXT("none"));
		TestEqual(TEXT("a level without lights"), Result.Message,
			FString(TEXT("没采到任何灯（关卡 Empty）。确认关卡里有 Point/Spot/Rect/Directional Light")));
		TestTrue(TEXT("and no save"),
			Result.SavedName.IsEmpty() && !FPaths::FileExists(GetLightSavePath(TEXT("none"))));
	}
	{
		FScopedEditorLevel Level(TEXT("Harbor"));
		TestEqual(TEXT("default name"), FVandelLightCapture::MakeDefaultSaveName(), FString(TEXT("场景灯光_Harbor")));
		// Labels count without case, and a generated name never repeats a label that looks generated.
		for (const TCHAR* Label : {TEXT("Lamp"), TEXT("lamp"), TEXT("Lamp_2"), TEXT("Lamp")})
		{
			Level.AddLight<APointLight>(Label);
		}
		// Together with the four labels above this makes 60 lights, enough to pass the limit of 50
		// listed lines while the count still has to reach 60.
		for (int32 Index = 0; Index < 56; ++Index)
		{
			Level.AddLight<APointLight>(FString::Printf(TEXT("Fill%02d"), Index));
		}
		const FVandelLightCaptureResult Result = FVandelLightCapture::CaptureSceneLights(TEXT("   "));
		TestEqual(TEXT("a blank name takes the level's"), Result.SavedName, GetLightSavePath(TEXT("场景灯光_Harbor")));
		TestEqual(TEXT("every light counts"), Result.LightCount, 60);
		TestEqual(TEXT("the first 50 are listed"), Result.Lines.Num(), 50);
		TArray<FString> Names;
		for (int32 Index = 0; Index < 4 && Index < Result.Lines.Num(); ++Index)
		{
			FString Name;
			// Everything before the first " [" is the record's name; the kind and the numbers
			// follow it.
			Result.Lines[Index].Split(TEXT(" ["), &Name, nullptr);
			Names.Add(Name);
		}
		// "lamp" repeats "Lamp" and becomes lamp_2. The label Lamp_2 then repeats that and becomes
		// Lamp_2_2. The last Lamp finds _2 taken and becomes Lamp_3. Each name keeps the case of
		// its own label.
		TestEqual(TEXT("unique names"), Names,
			TArray<FString>{TEXT("Lamp"), TEXT("lamp_2"), TEXT("Lamp_2_2"), TEXT("Lamp_3")});
	}
	return true;
}

// Breaks one property of the save types at a time and expects a message that names just that
// fault, with no file written.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLightCaptureBrokenTypesTest,
	"VandelEditor.LightCapture.EachBrokenBlueprintShapeIsNamedAndWritesNothing", LightCaptureTestFlags)

bool FVandelLightCaptureBrokenTypesTest::RunTest(const FString& Parameters)
{
	using EVariable = FLightTypeShape::EVariable;
	struct FCase
	{
		const TCHAR* What;
		// Applied to a fresh default shape, so each case differs from the accepted shape only by
		// what it changes here.
		TFunction<void(FLightTypeShape&)> Break;
		// A text ending in ": " is only the first part; the loop appends the field list that those
		// cases share.
		const TCHAR* Message;
		/** The lights were captured before the failure. */
		bool bCaptured;
	};
	// Applies where the variable exists but has the wrong type. The case without the variable
	// spells out its own list, which holds slot_note alone and adds its length of 9.
	const TCHAR* const SaveFields = TEXT("[\"slot_note\" | \"all light save\"]");
	// The first five cases break the record structs, which are checked before any light is read.
	// The last six break the save object or its variable, which come into play only after the
	// lights were collected, so those results still count one light.
	const FCase Cases[] = {
		{TEXT("no newlight_singer"), [](FLightTypeShape& Shape) { Shape.bSinger = false; },
			TEXT("加载结构/存档类失败: newlight_singer=null newlights=ok single_light_save=ok"), false},
		{TEXT("no parament"), [](FLightTypeShape& Shape) { Shape.bSingerParameters = false; },
			TEXT("newlight_singer 里找不到 parament 字段。实际字段: [\"name\" | \"type\"]"), false},
		{TEXT("parament of another struct"), [](FLightTypeShape& Shape) { Shape.bParametersAreMapTrio = false; },
			TEXT("newlight_singer.parament 类型不是 MapTrio, 实际: other_struct"), false},
		{TEXT("type as a string"), [](FLightTypeShape& Shape) { Shape.Type = FLightTypeShape::EType::String; },
			TEXT("newlight_singer 里 type 不是数字属性(int/enum)。实际字段: [\"name\" | \"type\" | \"parament\"]"),
			false},
		{TEXT("records not an array"), [](FLightTypeShape& Shape) { Shape.bListArray = false; },
			TEXT("newlights 里找不到 Array<newlight_singer>。实际字段: [\"name\" | \"parament\"]"), false},
		{TEXT("no save game"), [](FLightTypeShape& Shape) { Shape.bSaveGameParent = false; },
			TEXT("创建存档对象失败(single_light_save 类加载不对?)"), true},
		{TEXT("no variable"), [](FLightTypeShape& Shape) { Shape.Variable = EVariable::Missing; },
			TEXT("存档类里找不到 all light save 变量。实际字段: [\"slot_note\"(len=9)]"), true},
		{TEXT("another struct"), [](FLightTypeShape& Shape) { Shape.Variable = EVariable::OtherStruct; },
			TEXT("all light save 是结构体 MapTrio, 但不是 newlights。实际字段: "), true},
		{TEXT("an array of another struct"),
			[](FLightTypeShape& Shape) { Shape.Variable = EVariable::ArrayOfOtherStruct; },
			TEXT("all light save 是数组, 但元素不是 newlights(MapTrio)。实际字段: "), true},
		{TEXT("an array of numbers"), [](FLightTypeShape& Shape) { Shape.Variable = EVariable::ArrayOfInts; },
			TEXT("all light save 是数组, 但元素不是 newlights(?)。实际字段: "), true},
		{TEXT("a number"), [](FLightTypeShape& Shape) { Shape.Variable = EVariable::Int; },
			TEXT("all light save 类型不对: IntProperty。实际字段: "), true},
	};
	FVandelTestProject Project;
	for (const FCase& Case : Cases)
	{
		FLightTypeShape Shape;
		Case.Break(Shape);
		// The types must exist before the capture and go away before the next case builds its own
		// at the same paths.
		FScopedLightSaveTypes Types(Shape);
		const FVandelLightCaptureResult Result = CaptureOneLamp(TEXT("Broken"));
		const FString Expected =
			FString(Case.Message).EndsWith(TEXT(": ")) ? FString(Case.Message) + SaveFields : FString(Case.Message);
		TestEqual(FString::Printf(TEXT("%s: message"), Case.What), Result.Message, Expected);
		TestFalse(FString::Printf(TEXT("%s: not saved"), Case.What), Result.bOk);
		// Every case uses the same save name, so a file written by one would fail the later ones
		// as well.
		TestTrue(FString::Printf(TEXT("%s: nothing written"), Case.What),
			Result.SavedName.IsEmpty() && !FPaths::FileExists(GetLightSavePath(TEXT("Broken"))));
		TestEqual(FString::Printf(TEXT("%s: lights kept"), Case.What), Result.LightCount, Case.bCaptured ? 1 : 0);
		TestEqual(FString::Printf(TEXT("%s: lines kept"), Case.What), Result.Lines.Num(), Case.bCaptured ? 1 : 0);
	}
	return true;
}

// Varies the types within what the capture must cope with and checks each variant by loading the
// save back.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLightCaptureShapesTest, "VandelEditor.LightCapture.BlueprintShapesItAccepts",
	LightCaptureTestFlags)

bool FVandelLightCaptureShapesTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		TFunction<void(FLightTypeShape&)> Shape;
	};
	const FCase Cases[] = {
		{TEXT("type as an int"), [](FLightTypeShape& Shape) { Shape.Type = FLightTypeShape::EType::Int; }},
		{TEXT("type as an enum"), [](FLightTypeShape& Shape) { Shape.Type = FLightTypeShape::EType::Enum; }},
		{TEXT("an array of captures already holding three"),
			[](FLightTypeShape& Shape)
	{
		// The class default already holds three elements, so a fresh save object starts with
		// three. The capture has to leave exactly one, which is checked at the end of the loop.
		Shape.Variable = FLightTypeShape::EVariable::ArrayOfList;
		Shape.DefaultElements = 3;
	}},
		{TEXT("look-alike members first"), [](FLightTypeShape& Shape) { Shape.bLookalikes = true; }},
	};
	FVandelTestProject Project;
	int32 CaseIndex = 0;
	for (const FCase& Case : Cases)
	{
		FLightTypeShape Shape;
		Case.Shape(Shape);
		FScopedLightSaveTypes Types(Shape);
		// A name of its own for each case keeps the numbering of repeated names out of it, so the
		// slot to load is known in advance.
		const FString SaveName = FString::Printf(TEXT("Shape%d"), CaseIndex++);
		TestTrue(FString::Printf(TEXT("%s: saved"), Case.What), CaptureOneLamp(SaveName).bOk);
		// Loading needs the save class at its path, so it has to happen while Types is still in
		// scope.
		const USaveGame* Loaded = UGameplayStatics::LoadGameFromSlot(TEXT("light/") + SaveName, 0);
		FString SavedName;
		TArray<FCapturedLight> Lights;
		if (!TestTrue(FString::Printf(TEXT("%s: loads back"), Case.What), ReadLightSave(Loaded, SavedName, Lights))
			|| !TestEqual(FString::Printf(TEXT("%s: records"), Case.What), Lights.Num(), 1))
		{
			// Only this case is given up; the remaining shapes are still tested.
			continue;
		}
		TestEqual(FString::Printf(TEXT("%s: capture name"), Case.What), SavedName, SaveName);
		TestEqual(FString::Printf(TEXT("%s: light name"), Case.What), Lights[0].Name, FString(TEXT("Lamp")));
		// A spot light is type 1, and it must read back as 1 whether the member is a byte, an int
		// or an enum.
		TestEqual(FString::Printf(TEXT("%s: type"), Case.What), Lights[0].Type, int64(1));
		if (Shape.Variable == FLightTypeShape::EVariable::ArrayOfList)
		{
			TestEqual(FString::Printf(TEXT("%s: exactly one capture"), Case.What), CountSavedCaptures(Loaded), 1);
		}
	}
	return true;
}

// Builds no types of its own, so the capture has to load the assets the plug-in ships.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLightCaptureShippedTypesTest,
	"VandelEditor.LightCapture.ThePluginsOwnTypesMakeALightSave", LightCaptureTestFlags)

bool FVandelLightCaptureShippedTypesTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	// Clears types that are still loaded at these paths, so that the capture loads the plug-in's
	// content.
	UnloadLightSaveTypes();
	const FVandelLightCaptureResult Result = CaptureOneLamp(TEXT("Shipped"));
	TestEqual(TEXT("saved"), Result.Message, FString(TEXT("已保存: 1 盏灯 → light/Shipped.sav")));

	// Unloads once more, so that reading the slot has to load the class again by the path stored
	// in the save.
	UnloadLightSaveTypes();
	const USaveGame* Loaded = UGameplayStatics::LoadGameFromSlot(TEXT("light/Shipped"), 0);
	FString SavedName;
	TArray<FCapturedLight> Lights;
	if (!TestTrue(TEXT("loads back with the plug-in's types"), ReadLightSave(Loaded, SavedName, Lights))
		|| !TestEqual(TEXT("records"), Lights.Num(), 1))
	{
		return false;
	}
	// The class generated from a blueprint carries the suffix _C after the asset's name.
	TestEqual(TEXT("the save's class"), Loaded->GetClass()->GetPathName(),
		FString(TEXT("/vandel/BluePrints/struct/single_light_save.single_light_save_C")));
	TestEqual(TEXT("capture name"), SavedName, FString(TEXT("Shipped")));
	TestEqual(TEXT("light name"), Lights[0].Name, FString(TEXT("Lamp")));
	TestEqual(TEXT("type"), Lights[0].Type, int64(1));
	// 44 is the spot light's default outer cone angle. FindRef returns 0 for a missing key, so an
	// absent "sy" fails too.
	TestEqual(TEXT("outer cone"), Lights[0].Parameters.Parameters.FindRef(TEXT("sy")), 44.0f);
	UnloadLightSaveTypes();
	return true;
}

#endif
