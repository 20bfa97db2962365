// Plug-in content from text descriptions: the build step's program writes the package, the plug-in manager mounts the
// plug-in's content, and the object is then found by its name.
#include "ContentDescription.h"
#include "Engine/Blueprint.h"
#include "Engine/SkeletalMeshSocket.h"
#include "GameFramework/Actor.h"
#include "HAL/PlatformProcess.h"
#include "Interfaces/IPluginManager.h"
#include "Interfaces/IProjectManager.h"
#include "Misc/PackageName.h"
#include "ScopedTempDir.h"
#include "StructUtils/UserDefinedStruct.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{
	// Uses forward slashes on all platforms, so the result can be compared with the paths the
	// engine reports.
	FString ToFString(const std::filesystem::path& Path)
	{
		return UTF8_TO_TCHAR(Path.generic_string().c_str());
	}

	void WriteText(const std::filesystem::path& Path, const std::string& Text)
	{
		// Opening an output stream does not create folders, so they are made first.
		std::filesystem::create_directories(Path.parent_path());
		// The temporary stream is closed at the end of the statement, so the file is complete
		// before a generator reads it. Binary mode keeps line ends as given.
		std::ofstream(Path, std::ios::binary) << Text;
	}

	// Runs the real program in its own process, which covers its argument handling and exit code
	// as well as the generation.
	int32 RunGenerator(const std::filesystem::path& Description, const FString& PackageName,
		const std::filesystem::path& Output, FString& OutStdErr)
	{
		// Starts at a value the program's main does not return.
		int32 ReturnCode = -1;
		FString StdOut;
		// Each argument is quoted, so a temporary path with spaces stays one argument.
		const FString Params =
			FString::Printf(TEXT("\"%s\" \"%s\" \"%s\""), *ToFString(Description), *PackageName, *ToFString(Output));
		FPlatformProcess::ExecProcess(TEXT(CONTENTGENERATOR_PROGRAM), *Params, &ReturnCode, &StdOut, &OutStdErr);
		return ReturnCode;
	}
}

TEST(ContentGeneratorTest, GeneratedPluginContentLoadsByNameOnceThePluginIsMounted)
{
	TestSupport::FScopedTempDir Project("ContentGeneratorProject");
	// The smallest project and plug-in descriptors for this test. CanContainContent marks the
	// plug-in as one whose Content folder is to be mounted.
	WriteText(Project.GetPath() / "Game.uproject", R"({ "FileVersion": 3 })");
	WriteText(Project.GetPath() / "Plugins" / "Decals" / "Decals.uplugin",
		R"({ "FileVersion": 3, "CanContainContent": true })");
	// The path below Content mirrors the package name: "Sockets/S_Tip" under the plug-in's root
	// "/Decals/".
	const std::filesystem::path Description =
		Project.GetPath() / "Plugins" / "Decals" / "Content" / "Sockets" / "S_Tip.uasset.json";
	WriteText(Description, R"json({
		"Class": "/Script/Engine.SkeletalMeshSocket",
		"Description": "A socket at the tip of the hand.",
		"Properties": { "SocketName": "Tip", "BoneName": "hand", "RelativeLocation": "(X=1.5,Y=-2,Z=3)" }
	})json");
	const std::filesystem::path PackageFile =
		Project.GetPath() / "Plugins" / "Decals" / "Content" / "Sockets" / "S_Tip.uasset";

	FString StdErr;
	// The asset is made in the other process, so this one has no S_Tip in memory and the loads
	// below depend on the file.
	ASSERT_EQ(RunGenerator(Description, TEXT("/Decals/Sockets/S_Tip"), PackageFile, StdErr), 0)
		<< TCHAR_TO_UTF8(*StdErr);
	ASSERT_TRUE(std::filesystem::exists(PackageFile));

	ASSERT_TRUE(IProjectManager::Get().LoadProjectFile(ToFString(Project.GetPath() / "Game.uproject")));
	// The file exists by now, but no mount point leads from "/Decals/" to it.
	EXPECT_EQ(LoadObject<USkeletalMeshSocket>(nullptr, TEXT("/Decals/Sockets/S_Tip")), nullptr) << "not mounted yet";
	// The plug-in manager mounts content through this delegate, so it has to be set before the
	// plug-ins are loaded.
	IPluginManager::Get().SetRegisterMountPointDelegate(
		IPluginManager::FRegisterMountPointDelegate::CreateStatic(&FPackageName::RegisterMountPoint));
	EXPECT_TRUE(IPluginManager::Get().LoadModulesForEnabledPlugins(ELoadingPhase::Default));
	// The manager is shared by the whole process, so the delegate is cleared once the mounting is
	// done.
	IPluginManager::Get().SetRegisterMountPointDelegate(IPluginManager::FRegisterMountPointDelegate());

	const USkeletalMeshSocket* Socket = LoadObject<USkeletalMeshSocket>(nullptr, TEXT("/Decals/Sockets/S_Tip"));
	ASSERT_NE(Socket, nullptr);
	// Shows that the object came from the generated file and not from an object already in memory.
	EXPECT_EQ(Socket->GetOutermost()->GetLoadedPath(), ToFString(PackageFile));
	EXPECT_EQ(Socket->SocketName, FName(TEXT("Tip")));
	EXPECT_EQ(Socket->BoneName, FName(TEXT("hand")));
	// The vector went through its text form "(X=1.5,Y=-2,Z=3)" and the package file without a
	// change.
	EXPECT_EQ(Socket->RelativeLocation, FVector(1.5, -2.0, 3.0));
	// Two steps up from ".../Content/Sockets/S_Tip.uasset" is the Content folder that was mounted.
	FPackageName::UnRegisterMountPoint(TEXT("/Decals/"), ToFString(PackageFile.parent_path().parent_path()));
}

// Calls the function directly for each refusal and then runs the program once for the same kind of
// error.
TEST(ContentGeneratorTest, RefusesADescriptionItCannotApplyAndWritesNothing)
{
	struct FCase
	{
		const char* Text;
		// A part of the expected message, matched with Contains, so the names and paths around it
		// may vary.
		const char* Error;
	};
	// Roughly in the order the generator checks them: the JSON, the fields, the class and then the
	// properties. The second entry is used again by index below, so it must keep its place.
	const FCase Cases[] = {
		{R"({ "Class": )", "not a JSON object"},
		{R"({ "Class": "/Script/Engine.Material", "Colour": "red" })", "unknown field \"Colour\""},
		{R"({ "Description": "no class" })", "names no \"Class\""},
		{R"({ "Class": "/Script/Engine.NoSuchClass" })", "is not a class an asset can be made of"},
		{R"({ "Class": "/Script/Engine.MaterialInterface" })", "is not a class an asset can be made of"},
		{R"({ "Class": "/Script/Engine.Material", "Properties": [] })", "\"Properties\" must be an object"},
		{R"({ "Class": "/Script/Engine.SkeletalMeshSocket", "Properties": { "Socket": "Tip" } })",
			"has no property \"Socket\""},
		{R"({ "Class": "/Script/Engine.SkeletalMeshSocket", "Properties": { "RelativeLocation": 3 } })",
			"must be a string"},
		{R"json({ "Class": "/Script/Engine.SkeletalMeshSocket", "Properties": { "RelativeLocation": "(X=one)" } })json",
			"is not a value of the property"},
	};
	TestSupport::FScopedTempDir Dir("ContentGeneratorRefusals");
	int32 CaseIndex = 0;
	for (const FCase& Case : Cases)
	{
		const std::filesystem::path Description = Dir.GetPath() / "Case.uasset.json";
		const std::filesystem::path Output = Dir.GetPath() / "Case.uasset";
		WriteText(Description, Case.Text);
		FString Error;
		// Each case gets its own package, because the later ones fail only after their package and
		// asset exist in memory. The description is called "Case" and not "Case0", so no content
		// root is found and nothing is mounted.
		const FString PackageName = FString::Printf(TEXT("/Refused/Case%d"), CaseIndex++);
		EXPECT_FALSE(GeneratePackageFromDescription(ToFString(Description), PackageName, ToFString(Output), Error))
			<< Case.Text;
		EXPECT_TRUE(Error.Contains(UTF8_TO_TCHAR(Case.Error))) << Case.Text << " gave: " << TCHAR_TO_UTF8(*Error);
		// Holds for the property cases too, where an asset was already made when the error was
		// found.
		EXPECT_FALSE(std::filesystem::exists(Output)) << Case.Text;
	}

	// The build step fails with the file and the reason.
	const std::filesystem::path Description = Dir.GetPath() / "Bad.uasset.json";
	// The unknown "Colour" field. The program turns the false result into exit code 1; 2 is kept
	// for a wrong number of arguments.
	WriteText(Description, Cases[1].Text);
	FString StdErr;
	EXPECT_EQ(RunGenerator(Description, TEXT("/Refused/Bad"), Dir.GetPath() / "Bad.uasset", StdErr), 1);
	// The text before the reason is the description's path as it was passed, so a build log shows
	// which file to correct.
	EXPECT_TRUE(StdErr.Contains(TEXT("Bad.uasset.json: error: unknown field"))) << TCHAR_TO_UTF8(*StdErr);
}

// The description names only the parent; the generated class has to come from loading the
// Blueprint.
TEST(ContentGeneratorTest, ABlueprintDescriptionLoadsWithItsClassOnTheNamedParent)
{
	TestSupport::FScopedTempDir Dir("ContentGeneratorBlueprint");
	const std::filesystem::path Description = Dir.GetPath() / "Content" / "BP_Base.uasset.json";
	WriteText(Description, R"json({
		"Class": "/Script/Engine.Blueprint",
		"Properties": { "ParentClass": "/Script/Engine.Actor", "BlueprintType": "BPTYPE_Normal" }
	})json");
	FString Error;
	// Runs in this process, so the new Blueprint stays in memory until it is removed below.
	ASSERT_TRUE(GeneratePackageFromDescription(ToFString(Description), TEXT("/Bps/BP_Base"),
		ToFString(Dir.GetPath() / "Content" / "BP_Base.uasset"), Error))
		<< TCHAR_TO_UTF8(*Error);
	// Without this, LoadObject would find the Blueprint just made and the file would not be
	// tested.
	FindPackage(nullptr, TEXT("/Bps/BP_Base"))->MarkAsGarbage();
	CollectGarbage(RF_NoFlags);

	// The generator's own mount ended when it returned, so the folder is mounted again for
	// loading.
	FPackageName::RegisterMountPoint(TEXT("/Bps/"), ToFString(Dir.GetPath() / "Content"));
	const UBlueprint* Blueprint = LoadObject<UBlueprint>(nullptr, TEXT("/Bps/BP_Base"));
	ASSERT_NE(Blueprint, nullptr);
	ASSERT_NE(Blueprint->GeneratedClass, nullptr);
	// The class is built in the Blueprint's package with "_C" added to its name, on the parent
	// named in the description.
	EXPECT_EQ(Blueprint->GeneratedClass->GetPathName(), TEXT("/Bps/BP_Base.BP_Base_C"));
	EXPECT_EQ(Blueprint->GeneratedClass->GetSuperClass(), AActor::StaticClass());
	FPackageName::UnRegisterMountPoint(TEXT("/Bps/"), ToFString(Dir.GetPath() / "Content"));
}

// Follows a chain of three assets: the Blueprint has a variable of type S_Outer, whose members are
// of type S_Inner. The chain is generated from its far end and then loaded from the Blueprint
// alone.
TEST(ContentGeneratorTest, StructsAndBlueprintVariablesReferToOtherContentAndLoadWithTheirMembers)
{
	TestSupport::FScopedTempDir Dir("ContentGeneratorTypes");
	const std::filesystem::path Content = Dir.GetPath() / "Content";
	// Each member has a unique VarName such as "label_1_0A", which names the property, and a
	// FriendlyName, "label", which is shown to people. The checks below use both.
	WriteText(Content / "Types" / "S_Inner.uasset.json", R"json({
		"Class": "/Script/Engine.UserDefinedStruct",
		"Properties": { "VariablesDescriptions": "((VarName=\"label_1_0A\",FriendlyName=\"label\",Category=\"string\",DefaultValue=\"inner\"),(VarName=\"size_2_0B\",FriendlyName=\"size\",Category=\"real\",SubCategory=\"float\",DefaultValue=\"1.5\"))" }
	})json");
	// Uses S_Inner once as a single value and once as an array. The last member has the category
	// "wildcard", from which no property can be made.
	WriteText(Content / "Types" / "S_Outer.uasset.json", R"json({
		"Class": "/Script/Engine.UserDefinedStruct",
		"Properties": { "VariablesDescriptions": "((VarName=\"one_1_0C\",FriendlyName=\"one\",Category=\"struct\",SubCategoryObject=\"/Types/Types/S_Inner.S_Inner\"),(VarName=\"many_2_0D\",FriendlyName=\"many\",Category=\"struct\",SubCategoryObject=\"/Types/Types/S_Inner.S_Inner\",ContainerType=Array),(VarName=\"kind_3_0E\",FriendlyName=\"kind\",Category=\"byte\"),(VarName=\"odd_4_0F\",FriendlyName=\"odd\",Category=\"wildcard\"))" }
	})json");
	// The first variable's name contains a space, which must survive both the import and the
	// lookup by name.
	WriteText(Content / "BP_Holder.uasset.json", R"json({
		"Class": "/Script/Engine.Blueprint",
		"Properties": {
			"ParentClass": "/Script/Engine.Actor",
			"NewVariables": "((VarName=\"held outer\",VarType=(PinCategory=\"struct\",PinSubCategoryObject=\"/Types/Types/S_Outer.S_Outer\")),(VarName=\"count\",VarType=(PinCategory=\"int\"),DefaultValue=\"5\"))"
		}
	})json");
	// Each description is generated after the content it refers to, as the build orders them.
	for (const char* Asset : {"Types/S_Inner", "Types/S_Outer", "BP_Holder"})
	{
		FString Error;
		// In "/Types/Types/S_Outer" the first part is the content root and the second is a folder
		// inside it, so the description lies at "Types/S_Outer.uasset.json" under Content.
		ASSERT_TRUE(GeneratePackageFromDescription(ToFString(Content / (std::string(Asset) + ".uasset.json")),
			FString(TEXT("/Types/")) + UTF8_TO_TCHAR(Asset), ToFString(Content / (std::string(Asset) + ".uasset")),
			Error))
			<< Asset << ": " << TCHAR_TO_UTF8(*Error);
	}
	EXPECT_FALSE(FPackageName::MountPointExists(TEXT("/Types/"))) << "mounted only while generating";
	// All three are marked before the single collection, since they refer to one another. A
	// package that is not in memory is skipped.
	for (const TCHAR* Package : {TEXT("/Types/BP_Holder"), TEXT("/Types/Types/S_Outer"), TEXT("/Types/Types/S_Inner")})
	{
		if (UPackage* Loaded = FindPackage(nullptr, Package))
		{
			Loaded->MarkAsGarbage();
		}
	}
	CollectGarbage(RF_NoFlags);

	FPackageName::RegisterMountPoint(TEXT("/Types/"), ToFString(Content));
	// Only the Blueprint is asked for; both structs have to come in through its references.
	const UBlueprint* Holder = LoadObject<UBlueprint>(nullptr, TEXT("/Types/BP_Holder"));
	ASSERT_NE(Holder, nullptr);
	const UClass* Class = Holder->GeneratedClass;
	// CastField gives null for a missing property as well as for one of another type, so the next
	// check covers both.
	const FStructProperty* Held = CastField<FStructProperty>(Class->FindPropertyByName(TEXT("held outer")));
	ASSERT_NE(Held, nullptr);
	// The variable must hold the loaded asset itself, which the path check confirms, and not a
	// stand-alone struct of the same shape.
	const UUserDefinedStruct* Outer = Cast<UUserDefinedStruct>(Held->Struct);
	ASSERT_NE(Outer, nullptr);
	EXPECT_EQ(Outer->GetPathName(), TEXT("/Types/Types/S_Outer.S_Outer"));
	// The text "5" in the description has become the integer default of the generated class, read
	// here from its default object.
	EXPECT_EQ(CastField<FIntProperty>(Class->FindPropertyByName(TEXT("count")))
				  ->GetPropertyValue_InContainer(Class->GetDefaultObject()),
		5);

	TArray<FString> Members;
	for (TFieldIterator<FProperty> It(Outer); It; ++It)
	{
		// GetAuthoredName returns the friendly name, so "one_1_0C" is listed as "one".
		Members.Add(It->GetAuthoredName() + TEXT(":") + It->GetClass()->GetName());
	}
	// Three of the four members remain, in the order of the description. "kind" names no enum and
	// becomes a plain byte; "odd" is dropped without making the whole struct fail.
	EXPECT_EQ(Members,
		(TArray<FString>{TEXT("one:StructProperty"), TEXT("many:ArrayProperty"), TEXT("kind:ByteProperty")}))
		<< "a member of a type that cannot be made is left out";
	// Lookup goes by the unique name, not by the friendly one used in the list above.
	const FStructProperty* One = CastField<FStructProperty>(Outer->FindPropertyByName(TEXT("one_1_0C")));
	const FArrayProperty* Many = CastField<FArrayProperty>(Outer->FindPropertyByName(TEXT("many_2_0D")));
	ASSERT_TRUE(One && Many);
	// Both members share one struct object, so the second reference did not load another copy of
	// S_Inner.
	EXPECT_EQ(CastField<FStructProperty>(Many->Inner)->Struct, One->Struct);
	const UScriptStruct* Inner = One->Struct;
	// A struct has no default object as a class has; its defaults are kept in an instance of raw
	// memory that the properties read from.
	const uint8* Defaults = Inner->GetDefaultInstance();
	EXPECT_EQ(CastField<FStrProperty>(Inner->FindPropertyByName(TEXT("label_1_0A")))
				  ->GetPropertyValue_InContainer(Defaults),
		TEXT("inner"));
	// 1.5 has an exact binary form, so comparing floats for equality works here.
	EXPECT_EQ(CastField<FFloatProperty>(Inner->FindPropertyByName(TEXT("size_2_0B")))
				  ->GetPropertyValue_InContainer(Defaults),
		1.5f);
	FPackageName::UnRegisterMountPoint(TEXT("/Types/"), ToFString(Content));
}
