/*
 * Loads and unloads real fixture libraries through the module manager and watches the effects from
 * outside. FLogCapture collects the startup and shutdown lines, and the presence of a fixture
 * automation test shows whether a library is still loaded. The manager is one shared object, so
 * the test fixture unloads both modules after each test. Failure cases use files placed in a
 * temporary folder.
 */
#include "CoreMinimal.h"
#include "Misc/AutomationTest.h"
#include "Modules/ModuleManager.h"
#include "ScopedTempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>

// The fixture modules HostFixture and HostFixtureLate (a module that links HostFixture) are built into the binaries
// folder next to this program; each logs "<Name>: StartupModule" and "<Name>: ShutdownModule".
namespace
{
	// The mutex guards Lines because log output can arrive on another thread while a test reads
	// it. GetLines returns a copy, so callers can iterate without the lock.
	class FLogCapture : public FOutputDevice
	{
	public:
		FLogCapture() { GLog->AddOutputDevice(this); }
		~FLogCapture() override { GLog->RemoveOutputDevice(this); }

		virtual void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			Lines.push_back(TCHAR_TO_UTF8(Message));
		}

		std::vector<std::string> GetLines()
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return Lines;
		}

	private:
		std::mutex Mutex;
		std::vector<std::string> Lines;
	};

	std::vector<std::string> LifecycleLines(FLogCapture& Capture)
	{
		std::vector<std::string> Result;
		for (const std::string& Line : Capture.GetLines())
		{
			// rfind with position 0 tests for a prefix, so lines from HostFixtureLate match too.
			// Other log output is dropped, which lets tests compare the exact sequence.
			if (Line.find("Module") != std::string::npos && Line.rfind("HostFixture", 0) == 0)
			{
				Result.push_back(Line);
			}
		}
		return Result;
	}

	// Tells whether the library itself is in memory, independently of the manager's own
	// bookkeeping.
	bool IsFixtureTestRegistered()
	{
		return FAutomationTestFramework::Get().ContainsTest(TEXT("FHostFixturePassesTest"));
	}

	class ModuleManagerTest : public ::testing::Test
	{
	protected:
		void TearDown() override
		{
			// HostFixtureLate links HostFixture, so it goes first. Unloading a module that isn't
			// loaded returns false, so this works after tests that already unloaded them.
			FModuleManager::Get().UnloadModule(TEXT("HostFixtureLate"));
			FModuleManager::Get().UnloadModule(TEXT("HostFixture"));
		}

		FModuleManager& Manager = FModuleManager::Get();
	};
}

TEST_F(ModuleManagerTest, LoadsStartsShutsDownAndReleasesAModuleByName)
{
	FLogCapture Capture;
	// Guards against a module left over from another test, which would make the checks below
	// meaningless.
	ASSERT_FALSE(Manager.IsModuleLoaded(TEXT("HostFixture")));
	ASSERT_FALSE(IsFixtureTestRegistered());

	IModuleInterface* Module = Manager.LoadModule(TEXT("HostFixture"));
	ASSERT_NE(Module, nullptr);
	EXPECT_TRUE(Manager.IsModuleLoaded(TEXT("HostFixture")));
	EXPECT_EQ(Manager.GetModule(TEXT("HostFixture")), Module);
	EXPECT_EQ(Manager.LoadModule(TEXT("HostFixture")), Module) << "a second load returns the loaded module";
	EXPECT_TRUE(IsFixtureTestRegistered()) << "the library's automation tests register when it loads";

	EXPECT_TRUE(Manager.UnloadModule(TEXT("HostFixture")));
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("HostFixture")));
	EXPECT_EQ(Manager.GetModule(TEXT("HostFixture")), nullptr);
	EXPECT_FALSE(IsFixtureTestRegistered()) << "the library was released, and its tests with it";
	EXPECT_FALSE(Manager.UnloadModule(TEXT("HostFixture")));

	// One startup line despite two LoadModule calls, and one shutdown line despite two
	// UnloadModule calls.
	EXPECT_THAT(LifecycleLines(Capture),
		::testing::ElementsAre("HostFixture: StartupModule", "HostFixture: ShutdownModule"));
}

TEST_F(ModuleManagerTest, ReloadsAModuleAfterItWasUnloaded)
{
	FLogCapture Capture;
	ASSERT_NE(Manager.LoadModule(TEXT("HostFixture")), nullptr);
	ASSERT_TRUE(Manager.UnloadModule(TEXT("HostFixture")));
	ASSERT_NE(Manager.LoadModule(TEXT("HostFixture")), nullptr);
	EXPECT_TRUE(IsFixtureTestRegistered());
	// The second StartupModule line proves that the reload ran the startup again instead of
	// handing back an old object.
	EXPECT_THAT(LifecycleLines(Capture),
		::testing::ElementsAre("HostFixture: StartupModule", "HostFixture: ShutdownModule",
			"HostFixture: StartupModule"));
}

TEST_F(ModuleManagerTest, FindsTheLibraryWhateverTheCaseOfTheName)
{
	// File names on Linux are case-sensitive, so the library must be found by a search that
	// ignores case. The loaded module then answers to either spelling.
	IModuleInterface* Module = Manager.LoadModule(TEXT("hostFIXTURE"));
	ASSERT_NE(Module, nullptr);
	EXPECT_EQ(Manager.GetModule(TEXT("HostFixture")), Module);
}

TEST_F(ModuleManagerTest, TypedAccessorsReturnTheLoadedModule)
{
	// This must precede the first load, since it shows that the accessor returns null rather than
	// loading the module.
	EXPECT_EQ(FModuleManager::GetModulePtr<IModuleInterface>(TEXT("HostFixture")), nullptr)
		<< "GetModulePtr does not load";
	IModuleInterface& Loaded = FModuleManager::LoadModuleChecked<IModuleInterface>(TEXT("HostFixture"));
	EXPECT_EQ(&FModuleManager::GetModuleChecked<IModuleInterface>(TEXT("HostFixture")), &Loaded);
	EXPECT_EQ(FModuleManager::GetModulePtr<IModuleInterface>(TEXT("HostFixture")), &Loaded);
	EXPECT_EQ(FModuleManager::LoadModulePtr<IModuleInterface>(TEXT("HostFixture")), &Loaded);
}

TEST_F(ModuleManagerTest, ShutsModulesDownInTheReverseOrderOfLoading)
{
	FLogCapture Capture;
	ASSERT_NE(Manager.LoadModule(TEXT("HostFixture")), nullptr);
	ASSERT_NE(Manager.LoadModule(TEXT("HostFixtureLate")), nullptr);

	TArray<FModuleStatus> Statuses;
	Manager.QueryModules(Statuses);
	TArray<FString> Loaded;
	// The query can also list modules that aren't loaded, so those are filtered out before the
	// order is compared.
	for (const FModuleStatus& Status : Statuses)
	{
		if (Status.bIsLoaded)
		{
			Loaded.Add(Status.Name);
		}
	}
	EXPECT_EQ(Loaded, (TArray<FString>{TEXT("HostFixture"), TEXT("HostFixtureLate")}));

	// The dependent module has to shut down while the one it links is still running, hence the
	// reverse order expected below.
	Manager.UnloadModulesAtShutdown();
	EXPECT_THAT(LifecycleLines(Capture),
		::testing::ElementsAre("HostFixture: StartupModule", "HostFixtureLate: StartupModule",
			"HostFixtureLate: ShutdownModule", "HostFixture: ShutdownModule"));
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("HostFixtureLate")));
	EXPECT_FALSE(Manager.IsModuleLoaded(TEXT("HostFixture")));
}

TEST_F(ModuleManagerTest, ReportsWhyAModuleCannotBeLoaded)
{
	TestSupport::FScopedTempDir Dir("ModuleManagerTest");
	// The link resolves to the running program, so the fixture is found whatever the working
	// directory is.
	const std::filesystem::path Binaries = std::filesystem::read_symlink("/proc/self/exe").parent_path();
	// A real library that declares another module than its file name says.
	std::filesystem::copy_file(Binaries / "libUnrealEditor-HostFixture.so",
		Dir.GetPath() / "libUnrealEditor-Impostor.so");
	// A file that is no library at all.
	std::ofstream(Dir.GetPath() / "libUnrealEditor-Garbage.so") << "not a library";
	// The folder must be registered before the loads below, or Impostor and Garbage would be
	// reported as missing files.
	Manager.AddBinariesDirectory(UTF8_TO_TCHAR(Dir.GetPath().string().c_str()), false);

	const struct
	{
		const TCHAR* Name;
		EModuleLoadResult Expected;
	} Cases[] = {
		{TEXT("NoSuchModule"), EModuleLoadResult::FileNotFound},
		{TEXT("Impostor"), EModuleLoadResult::FileIncompatible},
		{TEXT("Garbage"), EModuleLoadResult::CouldNotBeLoadedByOS},
	};
	for (const auto& Case : Cases)
	{
		// Starts as Success so that a failed load which forgets to set the reason is caught.
		EModuleLoadResult Result = EModuleLoadResult::Success;
		EXPECT_EQ(Manager.LoadModuleWithFailureReason(Case.Name, Result), nullptr) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_EQ(Result, Case.Expected) << TCHAR_TO_UTF8(Case.Name);
		EXPECT_FALSE(Manager.IsModuleLoaded(Case.Name));
	}
	EXPECT_FALSE(Manager.ModuleExists(TEXT("NoSuchModule")));
	// ModuleExists looks for a library without loading it, so it is true here although HostFixture
	// isn't loaded.
	EXPECT_TRUE(Manager.ModuleExists(TEXT("HostFixture")));
	// Impostor is a copy of HostFixture and carries the same automation test, which would still be
	// registered if the rejected library had stayed in memory.
	EXPECT_FALSE(IsFixtureTestRegistered()) << "the impostor library was released again";
}
