/*
 * Checks how plug-in and project descriptors are parsed, and how the plug-in manager acts on what
 * it finds on disk. The descriptor tests pass JSON straight to Read and look at the fields or the
 * failure reason. The manager tests write real files into a temporary project folder, load that
 * project through IProjectManager and then question IPluginManager. The order matters there:
 * plug-ins are written before the project is loaded, and one rewritten later is followed by
 * RefreshPluginsList. Both managers are reached through Get(), so a test does not start with new
 * ones.
 */
#include "CoreMinimal.h"
#include "Interfaces/IPluginManager.h"
#include "Interfaces/IProjectManager.h"
#include "PluginDescriptor.h"
#include "ProjectDescriptor.h"
#include "ScopedTempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace
{
	// Copies into a std::string because the converted buffer lives only until the end of the
	// return expression.
	std::string ToUtf8(const FString& Text)
	{
		return TCHAR_TO_UTF8(*Text);
	}

	// generic_string gives forward slashes on every platform, which is the form the expected paths
	// below use.
	FString ToFString(const std::filesystem::path& Path)
	{
		return UTF8_TO_TCHAR(Path.generic_string().c_str());
	}

	// Missing parent folders are made first, since an ofstream does not create them. The stream is
	// a temporary, so the file is flushed and closed when the statement ends and can be read at
	// once. An existing file is replaced.
	void WriteText(const std::filesystem::path& Path, const std::string& Text)
	{
		std::filesystem::create_directories(Path.parent_path());
		std::ofstream(Path, std::ios::binary) << Text;
	}

	// Keeps the order of the list, so ElementsAre on the result checks the order as well as the
	// names.
	std::vector<std::string> Names(const TArray<TSharedRef<IPlugin>>& Plugins)
	{
		std::vector<std::string> Result;
		for (const TSharedRef<IPlugin>& Plugin : Plugins)
		{
			Result.push_back(ToUtf8(Plugin->GetName()));
		}
		return Result;
	}

	// Fields is pasted straight after the version, so it must bring its own leading comma: ",
	// \"Version\": 7" gives { "FileVersion": 3, "Version": 7 }. With no argument the result is the
	// smallest descriptor these tests use.
	std::string PluginText(const std::string& Fields = "")
	{
		return "{ \"FileVersion\": 3" + Fields + " }";
	}

	// A project folder with a Plugins folder the tests fill.
	class PluginManagerTest : public ::testing::Test
	{
	protected:
		// RelativeDir may be several folders deep. Writing the same folder and name again replaces
		// the descriptor, which the test of needed plug-ins relies on.
		void WritePlugin(const std::filesystem::path& RelativeDir, const std::string& Name, const std::string& Text)
		{
			WriteText(Dir.GetPath() / "Plugins" / RelativeDir / (Name + ".uplugin"), Text);
		}

		// PluginsList is the inside of the JSON array, without brackets; an empty string gives a
		// project that lists no plug-ins.
		bool LoadProject(const std::string& PluginsList)
		{
			WriteText(Dir.GetPath() / "Game.uproject", "{ \"FileVersion\": 3, \"Plugins\": [" + PluginsList + "] }");
			return IProjectManager::Get().LoadProjectFile(ToFString(Dir.GetPath() / "Game.uproject"));
		}

		// GoogleTest builds a new fixture for each test, so each one starts with its own folder,
		// while Manager only refers to the object that Get() returns.
		TestSupport::FScopedTempDir Dir{"PluginManagerTest"};
		IPluginManager& Manager = IPluginManager::Get();
	};
}

TEST(PluginDescriptorTest, ReadsTheFieldsOfAPluginFile)
{
	FPluginDescriptor Descriptor;
	FText Reason;
	// The text starts with a byte order mark, which Read has to skip before the opening brace. The
	// second module leaves out its loading phase to test the default.
	ASSERT_TRUE(Descriptor.Read(
		TEXT(
			"\xFEFF{ \"FileVersion\": 3, \"Version\": 7, \"VersionName\": \"1.2.3\", \"FriendlyName\": \"Bounzel Physics\", ")
			TEXT("\"CanContainContent\": true, \"EnabledByDefault\": false, \"Modules\": [")
				TEXT("{ \"Name\": \"BounzelPhysics\", \"Type\": \"Runtime\", \"LoadingPhase\": \"predefault\" },")
					TEXT("{ \"Name\": \"BounzelPhysicsEd\", \"Type\": \"Editor\" } ] }"),
		Reason))
		<< ToUtf8(Reason.ToString());
	EXPECT_EQ(Descriptor.Version, 7);
	EXPECT_EQ(ToUtf8(Descriptor.VersionName), "1.2.3");
	EXPECT_EQ(ToUtf8(Descriptor.FriendlyName), "Bounzel Physics");
	EXPECT_TRUE(Descriptor.bCanContainContent);
	// An explicit false has to become Disabled and not stay at Unspecified, the value a new
	// descriptor starts with.
	EXPECT_EQ(Descriptor.EnabledByDefault, EPluginEnabledByDefault::Disabled);
	// An ASSERT, because the lines below index both modules and must not run on a shorter list.
	ASSERT_EQ(Descriptor.Modules.Num(), 2);
	EXPECT_EQ(Descriptor.Modules[0].Name, FName(TEXT("BounzelPhysics")));
	EXPECT_EQ(Descriptor.Modules[0].Type, EHostType::Runtime);
	// The file spells the phase "predefault", so this also shows that case is ignored.
	EXPECT_EQ(Descriptor.Modules[0].LoadingPhase, ELoadingPhase::PreDefault);
	EXPECT_EQ(Descriptor.Modules[1].Type, EHostType::Editor);
	EXPECT_EQ(Descriptor.Modules[1].LoadingPhase, ELoadingPhase::Default) << "the phase defaults to Default";
}

TEST(PluginDescriptorTest, RefusesMalformedFilesWithTheReason)
{
	// Each case pairs a text with a fragment of the expected message, so the rest of the wording
	// may change freely. "[ 3 ]" is valid JSON but has no object at the top, and a module without
	// a 'Type' is reported like one whose type is the empty string.
	const struct
	{
		const TCHAR* Text;
		const char* Reason;
	} Cases[] = {
		{TEXT("{ \"FileVersion\": 3, "), "not a JSON object"},
		{TEXT("[ 3 ]"), "not a JSON object"},
		{TEXT("{ \"VersionName\": \"1.0\" }"), "no 'FileVersion'"},
		{TEXT("{ \"FileVersion\": 4 }"), "Unsupported 'FileVersion' 4"},
		{TEXT("{ \"FileVersion\": 3, \"VersionName\": 1 }"), "'VersionName' is not a string"},
		{TEXT("{ \"FileVersion\": 3, \"Version\": 1.5 }"), "'Version' is not a whole number"},
		{TEXT("{ \"FileVersion\": 3, \"CanContainContent\": \"yes\" }"), "'CanContainContent' is not true or false"},
		{TEXT("{ \"FileVersion\": 3, \"Modules\": {} }"), "'Modules' is not a list"},
		{TEXT("{ \"FileVersion\": 3, \"Modules\": [ { \"Type\": \"Runtime\" } ] }"), "has no 'Name'"},
		{TEXT("{ \"FileVersion\": 3, \"Modules\": [ { \"Name\": \"M\" } ] }"), "Module 'M' has an unknown 'Type' \"\""},
		{TEXT("{ \"FileVersion\": 3, \"Modules\": [ { \"Name\": \"M\", \"Type\": \"Game\" } ] }"),
			"unknown 'Type' \"Game\""},
		{TEXT(
			 "{ \"FileVersion\": 3, \"Modules\": [ { \"Name\": \"M\", \"Type\": \"Runtime\", \"LoadingPhase\": \"Soon\" } ] }"),
			"unknown 'LoadingPhase' \"Soon\""},
	};
	for (const auto& Case : Cases)
	{
		// A new descriptor and reason for each case, so that nothing left by one case can satisfy
		// the next.
		FPluginDescriptor Descriptor;
		FText Reason;
		EXPECT_FALSE(Descriptor.Read(Case.Text, Reason)) << ToUtf8(Case.Text);
		EXPECT_THAT(ToUtf8(Reason.ToString()), ::testing::HasSubstr(Case.Reason)) << ToUtf8(Case.Text);
	}
}

TEST(PluginDescriptorTest, NamesLoadingPhasesAndHostTypesWithoutCase)
{
	EXPECT_EQ(ELoadingPhase::FromString(TEXT("postengineinit")), ELoadingPhase::PostEngineInit);
	// Max doubles as the answer for a name that is not known, so callers must test for it before
	// using the result.
	EXPECT_EQ(ELoadingPhase::FromString(TEXT("Later")), ELoadingPhase::Max);
	EXPECT_EQ(EHostType::FromString(TEXT("EDITOR")), EHostType::Editor);
	EXPECT_EQ(EHostType::FromString(TEXT("")), EHostType::Max);
	// Each value is turned into its name and back. The loop relies on the values running from 0 to
	// Max without gaps; a phase whose name FromString does not know would come back as Max and
	// fail here.
	for (int32 Phase = 0; Phase < ELoadingPhase::Max; ++Phase)
	{
		const ELoadingPhase::Type Value = static_cast<ELoadingPhase::Type>(Phase);
		EXPECT_EQ(ELoadingPhase::FromString(ELoadingPhase::ToString(Value)), Value);
	}
	for (int32 Type = 0; Type < EHostType::Max; ++Type)
	{
		const EHostType::Type Value = static_cast<EHostType::Type>(Type);
		EXPECT_EQ(EHostType::FromString(EHostType::ToString(Value)), Value);
	}
}

TEST(PluginDescriptorTest, TheEditorLoadsAllButProgramAndCookedModules)
{
	// Lists only the exceptions, so a host type added to the enum is expected to load unless it is
	// put here too.
	const std::vector<EHostType::Type> NotLoaded{EHostType::CookedOnly, EHostType::Program};
	for (int32 Type = 0; Type < EHostType::Max; ++Type)
	{
		FModuleDescriptor Module;
		Module.Type = static_cast<EHostType::Type>(Type);
		// Reaching the end means the type was not found among the exceptions, so it should load.
		const bool bExpected = std::find(NotLoaded.begin(), NotLoaded.end(), Module.Type) == NotLoaded.end();
		EXPECT_EQ(Module.IsLoadedInCurrentConfiguration(), bExpected) << ToUtf8(EHostType::ToString(Module.Type));
	}
}

TEST(PluginDescriptorTest, ModulesOfOtherPlatformsAreNotBuiltForThisWin64Editor)
{
	FPluginDescriptor Plugin;
	FText Reason;
	ASSERT_TRUE(Plugin.Read(
		TEXT("{ \"FileVersion\": 3, \"Modules\": [")
			TEXT("{ \"Name\": \"WindowsTool\", \"Type\": \"Editor\", \"PlatformAllowList\": [\"Win64\"] },")
				TEXT("{ \"Name\": \"MacTool\", \"Type\": \"Editor\", \"PlatformAllowList\": [\"Mac\", \"Linux\"] },")
					TEXT("{ \"Name\": \"NotOnWindows\", \"Type\": \"Runtime\", \"PlatformDenyList\": [\"Win64\"] },")
						TEXT("{ \"Name\": \"Everywhere\", \"Type\": \"Runtime\" } ],")
							TEXT("\"Plugins\": [ { \"Name\": \"Niagara\", \"Enabled\": true } ] }"),
		Reason))
		<< ToUtf8(Reason.ToString());
	ASSERT_EQ(Plugin.Modules.Num(), 4);
	// WindowsTool passes because its allow list names Win64. MacTool fails because its list holds
	// only Mac and Linux, NotOnWindows fails because its deny list names Win64, and Everywhere
	// passes because it has neither list.
	EXPECT_TRUE(Plugin.Modules[0].IsCompiledInCurrentConfiguration());
	EXPECT_FALSE(Plugin.Modules[1].IsCompiledInCurrentConfiguration());
	EXPECT_FALSE(Plugin.Modules[2].IsCompiledInCurrentConfiguration());
	EXPECT_TRUE(Plugin.Modules[3].IsCompiledInCurrentConfiguration());
	ASSERT_EQ(Plugin.Plugins.Num(), 1);
	EXPECT_EQ(ToUtf8(Plugin.Plugins[0].Name), "Niagara");

	// A single string is refused where a list is needed; it is not taken as a list of one.
	EXPECT_FALSE(Plugin.Read(
		TEXT(
			"{ \"FileVersion\": 3, \"Modules\": [ { \"Name\": \"M\", \"Type\": \"Runtime\", \"PlatformAllowList\": \"Win64\" } ] }"),
		Reason));
	EXPECT_THAT(ToUtf8(Reason.ToString()), ::testing::HasSubstr("'PlatformAllowList' is not a list of strings"));
}

TEST(ProjectDescriptorTest, ReadsThePluginsAProjectEnables)
{
	FProjectDescriptor Project;
	FText Reason;
	ASSERT_TRUE(Project.Read(
		TEXT("{ \"FileVersion\": 3, \"EngineAssociation\": \"5.7\", \"Plugins\": [") TEXT(
			"{ \"Name\": \"vandel\", \"Enabled\": true }, { \"Name\": \"Other\", \"Enabled\": false, \"Optional\": true } ] }"),
		Reason));
	EXPECT_EQ(ToUtf8(Project.EngineAssociation), "5.7");
	ASSERT_EQ(Project.Plugins.Num(), 2);
	EXPECT_EQ(ToUtf8(Project.Plugins[0].Name), "vandel");
	EXPECT_TRUE(Project.Plugins[0].bEnabled);
	// An entry that switches a plug-in off is kept in the list, since the project's "no" has to
	// outrank the plug-in's own default.
	EXPECT_FALSE(Project.Plugins[1].bEnabled);
	EXPECT_TRUE(Project.Plugins[1].bOptional);

	// Entries are checked one by one: an object needs a 'Name', and a bare string is not accepted
	// as a short form of one.
	EXPECT_FALSE(Project.Read(TEXT("{ \"FileVersion\": 3, \"Plugins\": [ { \"Enabled\": true } ] }"), Reason));
	EXPECT_THAT(ToUtf8(Reason.ToString()), ::testing::HasSubstr("has no 'Name'"));
	EXPECT_FALSE(Project.Read(TEXT("{ \"FileVersion\": 3, \"Plugins\": [ \"vandel\" ] }"), Reason));
	EXPECT_THAT(ToUtf8(Reason.ToString()), ::testing::HasSubstr("not an object"));
}

TEST_F(PluginManagerTest, FindsPluginsBelowTheProjectPluginsFolder)
{
	WritePlugin("vandel", "vandel", PluginText(", \"VersionName\": \"2.0.1\", \"CanContainContent\": true"));
	// Group holds no descriptor itself, so the search goes on into its subfolders.
	WritePlugin("Group/Nested", "Nested", PluginText());
	// A folder that holds a descriptor is a plug-in; nothing below it is searched.
	WritePlugin("vandel/Extras", "Hidden", PluginText());
	// A descriptor that cannot be parsed is left out of the results, but the project must still
	// load.
	WritePlugin("Broken", "Broken", "{ not json");
	ASSERT_TRUE(LoadProject(""));

	// Four descriptors were written and two are expected. Nested comes first although vandel was
	// written before it, so the result does not follow the order of writing.
	EXPECT_THAT(Names(Manager.GetDiscoveredPlugins()), ::testing::ElementsAre("Nested", "vandel"));
	const TSharedPtr<IPlugin> Plugin = Manager.FindPlugin(TEXT("VANDEL"));
	ASSERT_TRUE(Plugin.IsValid()) << "names compare without case";
	// The manager is expected to report absolute, normalized paths, so the temporary folder is
	// brought into the same form before comparing.
	const std::string Base =
		ToUtf8(ToFString(std::filesystem::absolute(Dir.GetPath()).lexically_normal() / "Plugins" / "vandel"));
	EXPECT_EQ(ToUtf8(Plugin->GetName()), "vandel");
	EXPECT_EQ(ToUtf8(Plugin->GetBaseDir()), Base);
	EXPECT_EQ(ToUtf8(Plugin->GetContentDir()), Base + "/Content");
	EXPECT_EQ(ToUtf8(Plugin->GetDescriptorFileName()), Base + "/vandel.uplugin");
	// The asset root is the plug-in's name between slashes, spelled as in its file and not as in
	// the lookup.
	EXPECT_EQ(ToUtf8(Plugin->GetMountedAssetPath()), "/vandel/");
	EXPECT_EQ(ToUtf8(Plugin->GetDescriptor().VersionName), "2.0.1");
	EXPECT_EQ(Plugin->GetType(), EPluginType::Project);
	EXPECT_FALSE(Manager.FindPlugin(TEXT("Hidden")).IsValid());
	EXPECT_FALSE(Manager.FindPlugin(TEXT("Broken")).IsValid());
}

TEST_F(PluginManagerTest, TheProjectListDecidesFirstThenTheDescriptor)
{
	// The four plug-ins cover the ways to decide. Listed is off by default but the project turns
	// it on; Refused is on by default but the project turns it off. Unlisted is named by neither
	// side and so is enabled, while OffByDefault has only its descriptor to go by and stays off.
	WritePlugin("Listed", "Listed", PluginText(", \"EnabledByDefault\": false"));
	WritePlugin("Refused", "Refused", PluginText(", \"EnabledByDefault\": true"));
	WritePlugin("Unlisted", "Unlisted", PluginText(", \"CanContainContent\": true"));
	WritePlugin("OffByDefault", "OffByDefault", PluginText(", \"EnabledByDefault\": false"));
	// The project writes "listed" in lower case, so the match with the plug-in's name must ignore
	// case.
	ASSERT_TRUE(LoadProject(R"({ "Name": "listed", "Enabled": true }, { "Name": "Refused", "Enabled": false })"));

	EXPECT_THAT(Names(Manager.GetEnabledPlugins()), ::testing::ElementsAre("Listed", "Unlisted"));
	// Listed is enabled too, but its descriptor does not say that it can contain content.
	EXPECT_THAT(Names(Manager.GetEnabledPluginsWithContent()), ::testing::ElementsAre("Unlisted"));
	EXPECT_FALSE(Manager.FindPlugin(TEXT("OffByDefault"))->IsEnabled());
}

TEST_F(PluginManagerTest, SearchesAddedFoldersAfterTheProjectAndKeepsTheFirstOfTwoNames)
{
	WritePlugin("Shared", "Shared", PluginText(", \"VersionName\": \"project\""));
	TestSupport::FScopedTempDir Extra("PluginManagerExtra");
	// Has the same plug-in name as the project's Shared but another VersionName, which shows below
	// which of the two was kept.
	WriteText(Extra.GetPath() / "Shared" / "Shared.uplugin", PluginText(", \"VersionName\": \"extra\""));
	WriteText(Extra.GetPath() / "Added" / "Added.uplugin", PluginText());
	ASSERT_TRUE(LoadProject(""));

	// The call returns true for a new folder and false for a known one. Paths are compared after
	// normalizing, so a trailing "." does not make a folder new.
	EXPECT_TRUE(Manager.AddPluginSearchPath(ToFString(Extra.GetPath())));
	EXPECT_FALSE(Manager.AddPluginSearchPath(ToFString(Extra.GetPath() / "."))) << "the same folder twice";
	// No refresh is called in between: adding a folder must make its plug-ins available at once.
	ASSERT_TRUE(Manager.FindPlugin(TEXT("Added")).IsValid());
	EXPECT_EQ(ToUtf8(Manager.FindPlugin(TEXT("Shared"))->GetDescriptor().VersionName), "project");
}

TEST_F(PluginManagerTest, KeepsTheCurrentProjectWhenAnotherCannotBeRead)
{
	WritePlugin("Kept", "Kept", PluginText());
	ASSERT_TRUE(LoadProject(""));
	// The file was never written, so loading fails, and the project and plug-ins loaded before
	// must remain in place.
	EXPECT_FALSE(IProjectManager::Get().LoadProjectFile(ToFString(Dir.GetPath() / "Missing.uproject")));
	ASSERT_NE(IProjectManager::Get().GetCurrentProject(), nullptr);
	EXPECT_TRUE(Manager.FindPlugin(TEXT("Kept")).IsValid());
}

TEST_F(PluginManagerTest, APluginLoadsOnlyWhenThePluginsItNeedsAreThere)
{
	// No descriptor is written for Niagara or HairStrands, yet the second load below must succeed,
	// so the manager has to count them as present without a file in the project.
	WritePlugin("UsesEngine", "UsesEngine",
		PluginText(
			R"(, "Plugins": [ { "Name": "Niagara", "Enabled": true }, { "Name": "HairStrands", "Enabled": true } ])"));
	WritePlugin("UsesMissing", "UsesMissing",
		PluginText(R"(, "Plugins": [ { "Name": "NoSuchPlugin", "Enabled": true } ])"));
	WritePlugin("UsesOptional", "UsesOptional",
		PluginText(R"(, "Plugins": [ { "Name": "NoSuchPlugin", "Enabled": true, "Optional": true } ])"));
	ASSERT_TRUE(LoadProject(""));
	// One plug-in with an unmet need is enough to make the whole call return false.
	EXPECT_FALSE(Manager.LoadModulesForEnabledPlugins(ELoadingPhase::Default)) << "UsesMissing cannot load";

	// Replaces the descriptor so that it needs a plug-in that exists. UsesOptional still names a
	// missing one, so the success below also shows that an optional need does not block loading.
	WritePlugin("UsesMissing", "UsesMissing",
		PluginText(R"(, "Plugins": [ { "Name": "UsesEngine", "Enabled": true } ])"));
	// The manager still holds the old descriptor until it is told to read the folders again.
	Manager.RefreshPluginsList();
	EXPECT_TRUE(Manager.LoadModulesForEnabledPlugins(ELoadingPhase::Default)) << "another enabled plug-in is there";
}

TEST_F(PluginManagerTest, MountsTheContentOfEnabledPluginsOnceBeforeTheirModulesLoad)
{
	WritePlugin("Decals", "Decals", PluginText(", \"CanContainContent\": true"));
	WritePlugin("CodeOnly", "CodeOnly", PluginText());
	WritePlugin("Switched", "Switched", PluginText(", \"CanContainContent\": true"));
	ASSERT_TRUE(LoadProject(R"({ "Name": "Switched", "Enabled": false })"));
	std::vector<std::pair<std::string, std::string>> Mounted;
	// The lambda records each mount in a local vector held by reference, so it must be unbound
	// before the test ends.
	Manager.SetRegisterMountPointDelegate(IPluginManager::FRegisterMountPointDelegate::CreateLambda(
		[&Mounted](const FString& Root, const FString& ContentPath)
	{ Mounted.emplace_back(ToUtf8(Root), ToUtf8(ContentPath)); }));

	// Two phases are loaded but only one mount is expected, so later phases must not mount again.
	// CodeOnly has no content and Switched is turned off, which leaves Decals.
	EXPECT_TRUE(Manager.LoadModulesForEnabledPlugins(ELoadingPhase::PostConfigInit));
	EXPECT_TRUE(Manager.LoadModulesForEnabledPlugins(ELoadingPhase::Default));
	const std::string ContentDir = (Dir.GetPath() / "Plugins" / "Decals" / "Content").generic_string();
	EXPECT_THAT(Mounted, ::testing::ElementsAre(::testing::Pair("/Decals/", ContentDir)));

	// Another project's plug-in of the same name is mounted where it is.
	TestSupport::FScopedTempDir Other("PluginManagerOther");
	// The same name gives the same root, "/Decals/", but another folder. A manager that remembered
	// only the root would skip this mount.
	WriteText(Other.GetPath() / "Plugins" / "Decals" / "Decals.uplugin", PluginText(", \"CanContainContent\": true"));
	WriteText(Other.GetPath() / "Other.uproject", "{ \"FileVersion\": 3 }");
	ASSERT_TRUE(IProjectManager::Get().LoadProjectFile(ToFString(Other.GetPath() / "Other.uproject")));
	EXPECT_TRUE(Manager.LoadModulesForEnabledPlugins(ELoadingPhase::Default));
	// Unbinds the lambda while Mounted still exists, since the manager outlives this test.
	Manager.SetRegisterMountPointDelegate(IPluginManager::FRegisterMountPointDelegate());
	EXPECT_THAT(Mounted,
		::testing::ElementsAre(::testing::Pair("/Decals/", ContentDir),
			::testing::Pair("/Decals/", (Other.GetPath() / "Plugins" / "Decals" / "Content").generic_string())));
}
