/*
 * Starts the host through RunHost with various arguments and checks its exit code, standard output
 * and standard error. Some tests open the repository's own project; the fixture tests first
 * describe a small project in a temporary folder, write it, and then start the host on it. Module
 * lists and test results are read from standard output, while start-up, shutdown and log messages
 * are looked for in standard error. The expected exit codes are 0 for success, 1 for a failed run
 * and 2 when start-up fails, apart from the crash test, which expects a signal's code.
 */
#include "HostProcess.h"
#include "ScopedTempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>

using namespace EditorHostTest;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;
using ::testing::Not;

namespace
{
	// The two fixture modules differ in loading phase, and Default comes before PostDefault, so
	// their start order can be predicted.
	const std::string RuntimeFixture = R"({"Name": "HostFixture", "Type": "Runtime", "LoadingPhase": "Default"})";
	const std::string LateFixture = R"({"Name": "HostFixtureLate", "Type": "Editor", "LoadingPhase": "PostDefault"})";

	// A module added here is also expected to have a test module of the same name plus "Tests".
	const std::vector<std::string> PluginModules{"BounzelPhysics", "BounzelPhysicsEd", "MerrowComponent", "Vandel",
		"VandelEditor"};

	// The host loads the editor's menu system and main frame by name too; these tests look at plug-in modules.
	std::vector<std::string> WithoutEditorShellModules(std::vector<std::string> Lines)
	{
		const std::vector<std::string> ShellModules{"ToolMenus", "MainFrame"};
		Lines.erase(std::remove_if(Lines.begin(), Lines.end(), [&](const std::string& Line)
		{ return std::find(ShellModules.begin(), ShellModules.end(), Line) != ShellModules.end(); }),
			Lines.end());
		return Lines;
	}

	// Each "[PASS] Name" or "[FAIL] Name" line with the indented lines printed below it.
	std::map<std::string, std::vector<std::string>> ResultBlocks(const FHostRun& Run)
	{
		std::map<std::string, std::vector<std::string>> Blocks;
		std::string Current;
		for (const std::string& Line : Run.OutputLines())
		{
			if (Line.rfind("[PASS] ", 0) == 0 || Line.rfind("[FAIL] ", 0) == 0)
			{
				Current = Line;
				// Indexing creates the entry, so a test with nothing printed below it still has an
				// empty block that can be found.
				Blocks[Current];
			}
			else if (Line.rfind("    ", 0) == 0 && !Current.empty())
			{
				Blocks[Current].push_back(Line);
			}
			else
			{
				// Any other line, such as the totals, closes the block, so indented text after it
				// is not credited to the previous test.
				Current.clear();
			}
		}
		return Blocks;
	}

	size_t PositionOf(const std::string& Text, const std::string& Part)
	{
		// A missing part is reported but does not stop the test. The npos returned is the largest
		// size_t, so order checks that use it say nothing reliable.
		const size_t Position = Text.find(Part);
		EXPECT_NE(Position, std::string::npos) << "missing: " << Part;
		return Position;
	}

	class EditorHostFixtureTest : public ::testing::Test
	{
	protected:
		// TempDir has to be declared before Project, whose initialiser uses its path; destruction
		// runs the other way, so the folder outlives Project.
		TestSupport::FScopedTempDir TempDir{"EditorHostTest"};
		FFixtureProject Project{TempDir.GetPath()};
	};
}

TEST(EditorHostTest, LoadsEveryModuleOfTheRepositoryPluginsOnceWithRuntimeModulesFirst)
{
	const FHostRun Run = RunHost({"-project=" EDITORHOST_REPOSITORY_PROJECT, "-list-modules"});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Errors;

	const std::vector<std::string> Lines = Run.OutputLines();
	// A superset is enough here, because the list also holds the editor's shell modules and the
	// test modules.
	EXPECT_THAT(Lines, IsSupersetOf(PluginModules));
	for (const std::string& Module : PluginModules)
	{
		EXPECT_EQ(std::count(Lines.begin(), Lines.end(), Module), 1) << Module;
	}
	// A module that is not listed gets the index Lines.size() and would seem to come last, so the
	// count checks are needed beside the order checks.
	const auto IndexOf = [&Lines](const std::string& Module)
	{ return std::find(Lines.begin(), Lines.end(), Module) - Lines.begin(); };
	EXPECT_LT(IndexOf("BounzelPhysics"), IndexOf("BounzelPhysicsEd"));
	EXPECT_LT(IndexOf("Vandel"), IndexOf("VandelEditor"));
	// Each plug-in module's test module (Tests/PluginTests) loads once, after every plug-in module.
	const auto LastPluginModule = std::max_element(PluginModules.begin(), PluginModules.end(),
		[&IndexOf](const std::string& A, const std::string& B) { return IndexOf(A) < IndexOf(B); });
	for (const std::string& Module : PluginModules)
	{
		EXPECT_EQ(std::count(Lines.begin(), Lines.end(), Module + "Tests"), 1) << Module;
		EXPECT_LT(IndexOf(*LastPluginModule), IndexOf(Module + "Tests")) << Module;
	}
}

TEST(EditorHostTest, OpensTheRepositoryProjectWhenNoneIsNamed)
{
	const FHostRun Named = RunHost({"-project=" EDITORHOST_REPOSITORY_PROJECT, "-list-modules"});
	const FHostRun Default = RunHost({"-list-modules"});
	ASSERT_EQ(Default.ExitCode, 0) << Default.Errors;
	// Comparing the whole text covers the order of the modules as well as their names.
	EXPECT_EQ(Default.Output, Named.Output);
}

TEST(EditorHostTest, ListsThePluginModuleTestsByPrefix)
{
	// The prefixes are given out of alphabetical order, so sorted output shows that the host
	// orders by test name and not by filter.
	const FHostRun Run = RunHost({"-list-tests=Merrow.Module+BounzelPhysics.Module"});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Errors;

	const std::vector<std::string> Lines = Run.OutputLines();
	EXPECT_THAT(Lines,
		IsSupersetOf({"BounzelPhysics.Module.Loads", "BounzelPhysics.Module.EditorLoads", "Merrow.Module.Loads"}));
	EXPECT_TRUE(std::is_sorted(Lines.begin(), Lines.end()));
	for (const std::string& Line : Lines)
	{
		EXPECT_TRUE(Line.rfind("Merrow.Module", 0) == 0 || Line.rfind("BounzelPhysics.Module", 0) == 0) << Line;
	}
}

TEST_F(EditorHostFixtureTest, StartsModulesByLoadingPhaseAndShutsThemDownInReverse)
{
	// Listed late first: the phase decides, not the order in the descriptor.
	Project.AddPlugin("FixturePlugin", {LateFixture, RuntimeFixture});
	Project.Write();

	const FHostRun Run = RunHost({Project.ProjectArgument(), "-list-modules"});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Errors;
	// ElementsAre allows nothing extra, so this checks the order and also that no other module was
	// loaded beside the shell.
	EXPECT_THAT(WithoutEditorShellModules(Run.OutputLines()), ElementsAre("HostFixture", "HostFixtureLate"));

	const size_t EarlyStart = PositionOf(Run.Errors, "HostFixture: StartupModule");
	const size_t LateStart = PositionOf(Run.Errors, "HostFixtureLate: StartupModule");
	const size_t LateStop = PositionOf(Run.Errors, "HostFixtureLate: ShutdownModule");
	const size_t EarlyStop = PositionOf(Run.Errors, "HostFixture: ShutdownModule");
	// Together the three comparisons fix one nested order: early start, late start, late stop,
	// early stop.
	EXPECT_LT(EarlyStart, LateStart);
	EXPECT_LT(LateStart, LateStop);
	EXPECT_LT(LateStop, EarlyStop);
}

TEST_F(EditorHostFixtureTest, LoadsOnlyEnabledPlugins)
{
	// The two disabled plug-ins both carry HostFixture and the enabled one carries
	// HostFixtureLate, so loading either by mistake would show up in the list.
	Project.AddPlugin("DisabledByProject", {RuntimeFixture}, "false");
	Project.AddPlugin("DisabledByDefault", {RuntimeFixture}, "", "\t\"EnabledByDefault\": false,\n");
	Project.AddPlugin("EnabledByDefault", {LateFixture}, "");
	Project.Write();

	const FHostRun Run = RunHost({Project.ProjectArgument(), "-list-modules"});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Errors;
	EXPECT_THAT(WithoutEditorShellModules(Run.OutputLines()), ElementsAre("HostFixtureLate"));
}

TEST_F(EditorHostFixtureTest, FailsToStartWhenAModuleCannotBeLoadedAndStillShutsDownTheOthers)
{
	Project.AddPlugin("FixturePlugin", {RuntimeFixture, R"({"Name": "NoSuchModule", "Type": "Runtime"})"});
	Project.Write();

	const FHostRun Run = RunHost({Project.ProjectArgument(), "-run-tests=HostFixture.Passes"});
	EXPECT_EQ(Run.ExitCode, 2);
	EXPECT_THAT(Run.Errors, HasSubstr("NoSuchModule"));
	// This line can appear only if HostFixture was loaded and main still went through its shutdown
	// steps after Run returned early.
	EXPECT_THAT(Run.Errors, HasSubstr("HostFixture: ShutdownModule"));
	// The filter names a test that would pass, so its absence shows that no tests run after a
	// failed start.
	EXPECT_THAT(Run.Output, Not(HasSubstr("[PASS]")));
}

TEST_F(EditorHostFixtureTest, ListsEnabledTestsOfThisContextOnly)
{
	Project.AddPlugin("FixturePlugin", {RuntimeFixture});
	Project.Write();

	const FHostRun Run = RunHost({Project.ProjectArgument(), "-list-tests=HostFixture"});
	ASSERT_EQ(Run.ExitCode, 0) << Run.Errors;
	// The prefix fits all four names, so the two absent ones must have been left out by the
	// framework's list of valid tests and not by the filter.
	EXPECT_THAT(Run.OutputLines(),
		AllOf(Contains("HostFixture.Passes"), Contains("HostFixture.Failing.Ensure"),
			Not(Contains("HostFixture.Disabled")), Not(Contains("HostFixture.ClientOnly"))));
}

TEST_F(EditorHostFixtureTest, PassesWhenEveryTestPasses)
{
	Project.AddPlugin("FixturePlugin", {RuntimeFixture});
	Project.Write();

	const FHostRun Run = RunHost({Project.ProjectArgument(),
		"-run-tests=HostFixture.Passes+HostFixture.ExpectedError+HostFixture.Warning+HostFixture.Latent"});
	EXPECT_EQ(Run.ExitCode, 0) << Run.Output << Run.Errors;
	// The filter's order is Passes, ExpectedError, Warning, Latent; the expected lines are sorted
	// by name. A logged warning and an announced error both leave a test passing.
	EXPECT_THAT(Run.OutputLines(),
		ElementsAre("[PASS] HostFixture.ExpectedError", "[PASS] HostFixture.Latent", "[PASS] HostFixture.Passes",
			"[PASS] HostFixture.Warning", "4 passed, 0 failed"));
}

TEST_F(EditorHostFixtureTest, ReportsEachFailureWithItsErrorsAndExitsNonZero)
{
	Project.AddPlugin("FixturePlugin", {RuntimeFixture});
	Project.Write();

	const FHostRun Run = RunHost({Project.ProjectArgument(), "-run-tests=HostFixture.Failing"});
	EXPECT_EQ(Run.ExitCode, 1);

	// Each text need only be part of one line in that test's block. The one for ReturnsFalse is
	// written by PrintProblems, because that test records no error of its own.
	const std::map<std::string, std::string> ExpectedErrors{
		{"HostFixture.Failing.AddError", "Error: Expected 'answer' to be 42, but it was 54."},
		{"HostFixture.Failing.LogsError", "Error: LogTemp: An unannounced problem"},
		{"HostFixture.Failing.LogsErrorOnWorkerThread", "Error: LogTemp: A problem on a worker thread"},
		{"HostFixture.Failing.Ensure", "deliberate ensure"},
		{"HostFixture.Failing.ReturnsFalse", "Error: the test returned false"},
		{"HostFixture.Failing.MissingExpectedError", "a problem that never comes"},
		{"HostFixture.Failing.LatentError", "Error: LogTemp: A problem in a later frame"},
	};
	const std::map<std::string, std::vector<std::string>> Blocks = ResultBlocks(Run);
	for (const auto& [Test, Error] : ExpectedErrors)
	{
		const auto Block = Blocks.find("[FAIL] " + Test);
		// This must be an ASSERT, since the next line dereferences Block.
		ASSERT_NE(Block, Blocks.end()) << Test << "\n" << Run.Output;
		EXPECT_THAT(Block->second, Contains(HasSubstr(Error))) << Test;
	}
	// The total catches what the loop cannot: a failing fixture test missing from the map would
	// make it more than 7.
	EXPECT_EQ(Run.OutputLines().back(), "0 passed, 7 failed");
}

TEST_F(EditorHostFixtureTest, FailsWhenAFilterMatchesNoTest)
{
	Project.AddPlugin("FixturePlugin", {RuntimeFixture});
	Project.Write();

	const FHostRun Run = RunHost({Project.ProjectArgument(), "-run-tests=HostFixture.Passes+NoSuchTest"});
	// The only selected test passes, so the exit code 1 comes from the unmatched prefix alone.
	EXPECT_EQ(Run.ExitCode, 1);
	EXPECT_THAT(Run.OutputLines(),
		ElementsAre("[PASS] HostFixture.Passes", "No test matches \"NoSuchTest\"", "1 passed, 0 failed"));
}

TEST_F(EditorHostFixtureTest, ShowsATestsOutputOnlyWhenItFailsAndEveryLineWhenAsked)
{
	Project.AddPlugin("FixturePlugin", {RuntimeFixture});
	Project.Write();
	// One test passes after logging a warning and the other fails, so a single run shows both
	// sides of the rule.
	const std::string Tests = "-run-tests=HostFixture.Warning+HostFixture.Output.Fails";

	const FHostRun Run = RunHost({Project.ProjectArgument(), Tests});
	EXPECT_EQ(Run.ExitCode, 1);
	EXPECT_THAT(Run.OutputLines(), Contains("[PASS] HostFixture.Warning"));
	// Both streams are searched, because a leaked log line could turn up on either.
	EXPECT_THAT(Run.Output + Run.Errors, Not(HasSubstr("A warning does not fail a test")))
		<< "a passing test's log is not shown";
	const std::map<std::string, std::vector<std::string>> Blocks = ResultBlocks(Run);
	const auto Failed = Blocks.find("[FAIL] HostFixture.Output.Fails");
	ASSERT_NE(Failed, Blocks.end()) << Run.Output;
	// Log and standard output share one capture file, so both lines appear in the failed test's
	// block on standard output.
	EXPECT_THAT(Failed->second,
		AllOf(Contains(HasSubstr("LogTemp: Display: A line of the failing test's log")),
			Contains(HasSubstr("A line written to standard output"))));
	EXPECT_EQ(Run.OutputLines().back(), "1 passed, 1 failed");

	const FHostRun Verbose = RunHost({Project.ProjectArgument(), Tests, "-log-all"});
	EXPECT_EQ(Verbose.ExitCode, 1);
	// With nothing captured, each line stays on its own stream: the log on standard error, the
	// test's direct write on standard output.
	EXPECT_THAT(Verbose.Errors, HasSubstr("LogTemp: Warning: A warning does not fail a test"));
	EXPECT_THAT(Verbose.Output, HasSubstr("A line written to standard output"));
	EXPECT_EQ(Verbose.OutputLines().back(), "1 passed, 1 failed");
}

TEST_F(EditorHostFixtureTest, ACrashInATestStillShowsWhatTheTestWrote)
{
	Project.AddPlugin("FixturePlugin", {RuntimeFixture});
	Project.Write();

	const FHostRun Run = RunHost({Project.ProjectArgument(), "-run-tests=HostFixture.Output.Crashes"});
	// The crash handler raises the signal again with its default action, so the host dies of
	// SIGABRT; as that is 6 on Linux, the expected code is 134.
	EXPECT_EQ(Run.ExitCode, 128 + SIGABRT);
	// The text is expected in standard error because the handler copies the capture file there;
	// the test never reaches its result line.
	EXPECT_THAT(Run.Errors, AllOf(HasSubstr("Logged before the crash"), HasSubstr("deliberate crash")));
}

TEST(EditorHostTest, RefusesBadCommandLinesAndMissingProjects)
{
	// The folder exists but holds no .uproject file, so one case fails on the count of 0 and
	// another on a path that does not exist.
	TestSupport::FScopedTempDir EmptyDir("EditorHostTest");
	// The first six cases are refused while parsing and the last two while finding the project.
	// "Vandel++Merrow" fails because its middle part is empty.
	const std::vector<std::vector<std::string>> Cases{
		{"-bogus"},
		{"-run-tests"},
		{"-run-tests="},
		{"-run-tests=Vandel++Merrow"},
		{"-list-modules=Vandel"},
		{"-log-all=yes"},
		{"-project=" + EmptyDir.GetPath().string(), "-list-modules"},
		{"-project=" + (EmptyDir.GetPath() / "Missing.uproject").string(), "-list-modules"},
	};
	for (const std::vector<std::string>& Arguments : Cases)
	{
		const FHostRun Run = RunHost(Arguments);
		EXPECT_EQ(Run.ExitCode, 2) << Arguments.front();
		// Standard output carries results only, so a refused start must leave it empty.
		EXPECT_EQ(Run.Output, "") << Arguments.front();
	}
}
