/*
 * Tests the automation framework by running automation tests inside GoogleTest cases. A case
 * usually hands a script to RunScripted, which stores it in GScript, starts the registered
 * scripted test by name, stops it and returns the verdict with the recorded entries. The
 * latent-command case drives those steps itself, because it must poll between start and stop.
 * Other small registered tests exist to be listed or filtered out. The framework, its requested
 * filter and GScript are shared by the whole process, so a case that changes them has to put them
 * back.
 */
#include "CoreMinimal.h"
#include "CoreTestText.h"
#include "Misc/AutomationTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace
{
	// What the scripted test below runs; each GoogleTest sets it and runs the automation test through the framework.
	TFunction<bool(FAutomationTestBase&)> GScript;

	struct FPoint
	{
		double X = 0.0;
		bool operator==(const FPoint& Other) const { return X == Other.X; }
		// The tolerance is inclusive. With 0.5, the values 1.0 and 1.2 are near (0.2 apart) and
		// 1.0 and 2.0 are not.
		bool Equals(const FPoint& Other, double Tolerance) const { return std::abs(X - Other.X) <= Tolerance; }
		// This text shows up in failure messages: an X of 2 reads "X=2.000", which the comparison
		// table below expects.
		FString ToString() const { return FString::Printf(TEXT("X=%.3f"), X); }
	};

	struct FRunResult
	{
		bool bPassed = false;
		FAutomationTestExecutionInfo Info;

		// Keeps the recorded order, so callers can match the messages with ElementsAre.
		std::vector<std::string> Messages(EAutomationEventType Type) const
		{
			std::vector<std::string> Result;
			for (const FAutomationExecutionEntry& Entry : Info.GetEntries())
			{
				if (Entry.Event.Type == Type)
				{
					Result.push_back(ToUtf8(Entry.Event.Message));
				}
			}
			return Result;
		}
	};

	// Starts and stops with no polling in between, so a script that queues latent commands cannot
	// finish them here.
	FRunResult RunScripted(TFunction<bool(FAutomationTestBase&)> Script)
	{
		GScript = MoveTemp(Script);
		FRunResult Result;
		FAutomationTestFramework::Get().StartTestByName(TEXT("FScriptedAutomationTest"), 0);
		Result.bPassed = FAutomationTestFramework::Get().StopTest(Result.Info);
		// Scripts often capture the caller's locals by reference, so the script must not stay
		// behind once the caller returns.
		GScript = nullptr;
		return Result;
	}

	// Asks the framework for a new list on every call, so the answer follows the current filter
	// and the tests registered at that moment.
	bool HasTestPath(const FString& FullTestPath)
	{
		TArray<FAutomationTestInfo> Tests;
		FAutomationTestFramework::Get().GetValidTestNames(Tests);
		return Tests.ContainsByPredicate(
			[&FullTestPath](const FAutomationTestInfo& Test) { return Test.GetFullTestPath() == FullTestPath; });
	}

	constexpr EAutomationTestFlags TestFlags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// A test built by hand, to register a second test under a name that is taken.
	class FHandMadeTest : public FAutomationTestBase
	{
	public:
		// Construction registers the test and destruction unregisters it; the test on taken names
		// relies on both.
		explicit FHandMadeTest(const FString& InName) : FAutomationTestBase(InName, false) {}
		virtual EAutomationTestFlags GetTestFlags() const override { return TestFlags; }
		virtual FString GetBeautifiedTestName() const override { return TEXT("Core.Automation.HandMade"); }
		virtual uint32 GetRequiredDeviceNum() const override { return 1; }

	protected:
		virtual void GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const override
		{
			// The two arrays are matched by position, so each gets one entry; the command is empty
			// because the test takes no parameters.
			OutBeautifiedNames.Add(GetBeautifiedTestName());
			OutTestCommands.Add(FString());
		}
		virtual bool RunTest(const FString& Parameters) override { return true; }
	};
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FScriptedAutomationTest, "Core.Automation.Scripted", TestFlags)
bool FScriptedAutomationTest::RunTest(const FString& Parameters)
{
	// Without a script the test passes, so it does no harm when something other than RunScripted
	// runs it.
	return GScript ? GScript(*this) : true;
}

// Carries the smoke filter and not the engine filter, so it stays listed when only smoke tests are
// requested.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FSmokeOnlyAutomationTest, "Core.Automation.SmokeOnly",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::SmokeFilter)
bool FSmokeOnlyAutomationTest::RunTest(const FString& Parameters)
{
	return true;
}

// Has the same filter as the scripted test but a different context, so only the context can keep
// it off the list.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FServerOnlyAutomationTest, "Core.Automation.ServerOnly",
	EAutomationTestFlags::ServerContext | EAutomationTestFlags::EngineFilter)
bool FServerOnlyAutomationTest::RunTest(const FString& Parameters)
{
	return true;
}

TEST(AutomationTest, FlagsCombineToTheEngineValues)
{
	// Contexts sit in the low five bits (0x1F) and filters in bits 24 to 29 (0x3F000000), so the
	// two can be combined without overlap: 0x2000000 | 0x1 = 0x2000001.
	EXPECT_EQ(static_cast<uint32>(EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter),
		0x2000001u);
	EXPECT_EQ(static_cast<uint32>(EAutomationTestFlags::ApplicationContextMask), 0x1Fu);
	EXPECT_EQ(static_cast<uint32>(EAutomationTestFlags::FilterMask), 0x3F000000u);
}

TEST(AutomationTest, ListsASimpleTestUnderItsNameWithOneEntry)
{
	TArray<FAutomationTestInfo> Tests;
	FAutomationTestFramework::Get().GetValidTestNames(Tests);
	// The result points into Tests, so the array must stay unchanged while it is used.
	const FAutomationTestInfo* Scripted = Tests.FindByPredicate(
		[](const FAutomationTestInfo& Test) { return Test.GetTestName() == TEXT("FScriptedAutomationTest"); });
	// Stops the test here on null, since the lines below dereference the pointer.
	ASSERT_NE(Scripted, nullptr);
	EXPECT_EQ(ToUtf8(Scripted->GetFullTestPath()), "Core.Automation.Scripted");
	EXPECT_EQ(ToUtf8(Scripted->GetDisplayName()), "Core.Automation.Scripted");
	EXPECT_EQ(ToUtf8(Scripted->GetTestParameter()), "");
	EXPECT_EQ(Scripted->GetTestFlags(), TestFlags);
	// Only the ending is compared, because the directory part depends on where the build ran.
	EXPECT_THAT(ToUtf8(Scripted->GetSourceFile()), ::testing::EndsWith("AutomationTestTest.cpp"));
	EXPECT_GT(Scripted->GetSourceFileLine(), 0);
}

TEST(AutomationTest, OffersOnlyTestsOfTheEditorContextAndTheRequestedSuites)
{
	EXPECT_TRUE(HasTestPath(TEXT("Core.Automation.Scripted")));
	EXPECT_TRUE(HasTestPath(TEXT("Core.Automation.SmokeOnly")));
	EXPECT_FALSE(HasTestPath(TEXT("Core.Automation.ServerOnly")));

	// The filter stays in the framework after this test. The checks are EXPECTs, which do not
	// leave the function, so the reset to the full mask below is reached even if one fails.
	FAutomationTestFramework::Get().SetRequestedTestFilter(EAutomationTestFlags::SmokeFilter);
	EXPECT_FALSE(HasTestPath(TEXT("Core.Automation.Scripted")));
	EXPECT_TRUE(HasTestPath(TEXT("Core.Automation.SmokeOnly")));
	FAutomationTestFramework::Get().SetRequestedTestFilter(EAutomationTestFlags::FilterMask);
}

namespace
{
	// Asks whether the call would compile without making it, which lets the build itself check
	// that a mix of types is rejected.
	template <typename ActualType, typename ExpectedType>
	concept CTestEqualBuilds = requires(FAutomationTestBase& Test, const ActualType& Actual,
		const ExpectedType& Expected) { Test.TestEqual(TEXT("x"), Actual, Expected); };
}

// The engine's overload set: a call that mixes these types does not build, as it would not against the engine.
static_assert(CTestEqualBuilds<int32, int32> && CTestEqualBuilds<SIZE_T, SIZE_T>
	&& CTestEqualBuilds<FString, const TCHAR*> && CTestEqualBuilds<FName, FName>);
// Callers have to cast one side, as the int64(5), int64(5) case below does. A change that lets
// these mixes through stops the build.
static_assert(!CTestEqualBuilds<int64, int32> && !CTestEqualBuilds<SIZE_T, int32> && !CTestEqualBuilds<float, double>
	&& !CTestEqualBuilds<FString, FText>);

// Covers passing and failing forms of the checks. Some values are chosen to catch a wrong
// comparison: int64 -1 and 4294967295 share the low 32 bits 0xFFFFFFFF, so comparing them as
// 32-bit values would wrongly pass. 1.0f and 1.00001f differ by about 0.00001, inside the default
// 0.0001, while 1.0 and 1.5 do not.
TEST(AutomationTest, ComparisonsPassOrRecordOneError)
{
	// Captured by reference in the table, so both must be declared before it and live until the
	// loop ends.
	int32 Value = 0;
	const TSharedPtr<int32> Shared = MakeShared<int32>(1);
	const struct
	{
		const char* Description;
		TFunction<bool(FAutomationTestBase&)> Check;
		// Null means the check must pass. Otherwise this is the start of the one error expected,
		// so a message may go on after it.
		const char* Error;
	} Cases[] = {
		{"true", [](FAutomationTestBase& T) { return T.TestTrue(TEXT("flag"), true); }, nullptr},
		{"false as true", [](FAutomationTestBase& T) { return T.TestTrue(TEXT("flag"), false); },
			"Expected 'flag' to be true."},
		{"false", [](FAutomationTestBase& T) { return T.TestFalse(TEXT("flag"), false); }, nullptr},
		{"equal ints", [](FAutomationTestBase& T) { return T.TestEqual(TEXT("count"), 3, 3); }, nullptr},
		{"different ints", [](FAutomationTestBase& T) { return T.TestEqual(TEXT("count"), 2, 3); },
			"Expected 'count' to be 3, but it was 2."},
		{"int64 values", [](FAutomationTestBase& T) { return T.TestEqual(TEXT("size"), int64(5), int64(5)); }, nullptr},
		{"int64 values apart", [](FAutomationTestBase& T)
	{ return T.TestEqual(TEXT("n"), int64(-1), int64(4294967295)); }, "Expected 'n' to be 4294967295, but it was -1."},
		{"sizes", [](FAutomationTestBase& T) { return T.TestEqual(TEXT("size"), SIZE_T(7), SIZE_T(7)); }, nullptr},
		{"strings with case",
			[](FAutomationTestBase& T) { return T.TestEqual(TEXT("name"), FString(TEXT("Abc")), TEXT("abc")); },
			"Expected 'name' to be \"abc\", but it was \"Abc\"."},
		{"strings without case", [](FAutomationTestBase& T)
	{ return T.TestEqualInsensitive(TEXT("name"), TEXT("Abc"), TEXT("abc")); }, nullptr},
		{"names ignore case", [](FAutomationTestBase& T)
	{ return T.TestEqual(TEXT("name"), FName(TEXT("Bone")), FName(TEXT("BONE"))); }, nullptr},
		{"floats within the default tolerance",
			[](FAutomationTestBase& T) { return T.TestEqual(TEXT("x"), 1.0f, 1.00001f); }, nullptr},
		{"doubles apart", [](FAutomationTestBase& T) { return T.TestEqual(TEXT("x"), 1.0, 1.5); },
			"Expected 'x' to be 1.5, but it was 1.0 within tolerance 0.0001."},
		{"doubles within a tolerance", [](FAutomationTestBase& T) { return T.TestEqual(TEXT("x"), 1.0, 1.05, 0.1); },
			nullptr},
		{"doubles outside a tolerance", [](FAutomationTestBase& T) { return T.TestEqual(TEXT("x"), 1.0, 1.5, 0.1); },
			"Expected 'x' to be 1.5, but it was 1.0 within tolerance 0.1"},
		{"values with Equals", [](FAutomationTestBase& T)
	{ return T.TestNearlyEqual(TEXT("p"), FPoint{1.0}, FPoint{1.2}, 0.5); }, nullptr},
		{"values with Equals apart",
			[](FAutomationTestBase& T) { return T.TestNearlyEqual(TEXT("p"), FPoint{1.0}, FPoint{2.0}, 0.5); },
			"Expected 'p' to be X=2.000, but it was X=1.000 within tolerance 0.5."},
		{"vectors within the default tolerance", [](FAutomationTestBase& T)
	{ return T.TestEqual(TEXT("v"), FVector(1, 2, 3), FVector(1, 2, 3.00001)); }, nullptr},
		{"vectors apart",
			[](FAutomationTestBase& T) { return T.TestEqual(TEXT("v"), FVector(1, 2, 3.5), FVector(1, 2, 3)); },
			"Expected 'v' to be X=1.000 Y=2.000 Z=3.000, but it was X=1.000 Y=2.000 Z=3.500 within tolerance 0.0001."},
		{"rotators within a tolerance", [](FAutomationTestBase& T)
	{ return T.TestEqual(TEXT("r"), FRotator(10, 20, 30), FRotator(10.05, 20, 30), 0.1f); }, nullptr},
		{"not equal", [](FAutomationTestBase& T) { return T.TestNotEqual(TEXT("id"), 1, 2); }, nullptr},
		{"not equal but equal",
			[](FAutomationTestBase& T) { return T.TestNotEqual(TEXT("id"), FString(TEXT("a")), TEXT("a")); },
			"Expected 'id' to differ from \"a\", but it was \"a\"."},
		{"not null", [&Value](FAutomationTestBase& T) { return T.TestNotNull(TEXT("ptr"), &Value); }, nullptr},
		{"null as not null", [](FAutomationTestBase& T)
	{ return T.TestNotNull(TEXT("ptr"), static_cast<int32*>(nullptr)); }, "Expected 'ptr' to be not null."},
		{"null", [](FAutomationTestBase& T) { return T.TestNull(TEXT("ptr"), static_cast<int32*>(nullptr)); }, nullptr},
		{"valid", [&Shared](FAutomationTestBase& T) { return T.TestValid(TEXT("shared"), Shared); }, nullptr},
		{"invalid as valid", [](FAutomationTestBase& T) { return T.TestValid(TEXT("shared"), TSharedPtr<int32>()); },
			"Expected 'shared' to be valid."},
		{"invalid", [](FAutomationTestBase& T) { return T.TestInvalid(TEXT("shared"), TSharedPtr<int32>()); }, nullptr},
		{"same", [&Value](FAutomationTestBase& T) { return T.TestSame(TEXT("ref"), Value, Value); }, nullptr},
		{"equal but not the same",
			[&Value](FAutomationTestBase& T)
	{
		// Equal in value but at another address, which shows that TestSame compares identity.
		int32 Copy = Value;
		return T.TestSame(TEXT("ref"), Copy, Value);
	}, "Expected 'ref' to be the same object."},
	};
	for (const auto& Case : Cases)
	{
		bool bReturned = false;
		// The script returns true whatever the check says, so a failed run can come only from a
		// recorded error. The check's own result is carried out through bReturned and tested
		// separately.
		const FRunResult Run = RunScripted([&](FAutomationTestBase& Test)
		{
			bReturned = Case.Check(Test);
			return true;
		});
		EXPECT_EQ(Run.bPassed, Case.Error == nullptr) << Case.Description;
		EXPECT_EQ(bReturned, Case.Error == nullptr) << Case.Description;
		if (Case.Error)
		{
			// ElementsAre with a single matcher also demands that exactly one error was recorded.
			EXPECT_THAT(Run.Messages(EAutomationEventType::Error),
				::testing::ElementsAre(::testing::StartsWith(Case.Error)))
				<< Case.Description;
		}
	}
}

TEST(AutomationTest, EveryCheckRunsAfterAFailedOne)
{
	const FRunResult Run = RunScripted([](FAutomationTestBase& Test)
	{
		// The result is ignored on purpose: a failed check records its error and returns, and the
		// script carries on. Both errors and the later info entry must therefore be present.
		Test.TestTrue(TEXT("first"), false);
		Test.TestEqual(TEXT("second"), 1, 2);
		Test.AddInfo(TEXT("[SNAPSHOT] kept"));
		return true;
	});
	EXPECT_FALSE(Run.bPassed);
	EXPECT_EQ(Run.Info.GetErrorTotal(), 2);
	EXPECT_THAT(Run.Messages(EAutomationEventType::Info), ::testing::ElementsAre("[SNAPSHOT] kept"));
}

TEST(AutomationTest, ReturningFalseFailsWithoutErrors)
{
	// The return value alone can fail a run. The error total stays 0, so a caller that looks only
	// at the error count would miss this failure.
	const FRunResult Run = RunScripted([](FAutomationTestBase&) { return false; });
	EXPECT_FALSE(Run.bPassed);
	EXPECT_EQ(Run.Info.GetErrorTotal(), 0);
}

TEST(AutomationTest, LoggedErrorsEnsuresAndWarningsAreRecordedFromAnyThread)
{
	const FRunResult Run = RunScripted([](FAutomationTestBase& Test)
	{
		UE_LOG(LogTemp, Error, TEXT("broken %d"), 1);
		// Joining at once keeps the worker's message inside the run and fixes its place between
		// the other errors, which the ordered match below needs.
		std::thread([] { UE_LOG(LogTemp, Error, TEXT("broken on a worker")); }).join();
		UE_LOG(LogTemp, Warning, TEXT("odd"));
		// Must turn up in neither list below: both matchers are exact, so an extra entry would
		// fail them.
		UE_LOG(LogTemp, Display, TEXT("just saying"));
		// False at run time, since the running test has a name. The variable's own name becomes
		// part of the recorded ensure message.
		const bool bNever = Test.GetTestName().IsEmpty();
		ensureMsgf(bNever, TEXT("never holds"));
		return true;
	});
	EXPECT_FALSE(Run.bPassed);
	// Log entries carry their category as a prefix. For the ensure, only the start and the end are
	// fixed and the text between is left open.
	EXPECT_THAT(Run.Messages(EAutomationEventType::Error),
		::testing::ElementsAre("LogTemp: broken 1", "LogTemp: broken on a worker",
			::testing::AllOf(::testing::StartsWith("LogCore: Ensure condition failed: bNever"),
				::testing::EndsWith("never holds"))));
	EXPECT_THAT(Run.Messages(EAutomationEventType::Warning), ::testing::ElementsAre("LogTemp: odd"));
}

TEST(AutomationTest, ExpectedErrorsDoNotFailWhenTheyOccurAsAnnounced)
{
	// Occurrences is the exact number required, except that 0 means one or more: three logged pass
	// and none fails. The upper-case pattern shows that matching ignores case. An exact pattern
	// must equal the whole logged text, without the "LogTemp: " prefix that recorded messages
	// have.
	const struct
	{
		const char* Description;
		const TCHAR* Pattern;
		EAutomationExpectedErrorFlags::MatchType Match;
		int32 Occurrences;
		int32 Logged;
		bool bPasses;
	} Cases[] = {
		{"contains, once", TEXT("DISK FULL"), EAutomationExpectedErrorFlags::Contains, 1, 1, true},
		{"contains, twice of two", TEXT("disk full"), EAutomationExpectedErrorFlags::Contains, 2, 2, true},
		{"contains, once of two", TEXT("disk full"), EAutomationExpectedErrorFlags::Contains, 2, 1, false},
		{"contains, not logged", TEXT("disk full"), EAutomationExpectedErrorFlags::Contains, 1, 0, false},
		{"any number, three", TEXT("disk full"), EAutomationExpectedErrorFlags::Contains, 0, 3, true},
		{"any number, none", TEXT("disk full"), EAutomationExpectedErrorFlags::Contains, 0, 0, false},
		{"exact, whole message", TEXT("write failed: disk full"), EAutomationExpectedErrorFlags::Exact, 1, 1, true},
		{"exact, part only", TEXT("disk full"), EAutomationExpectedErrorFlags::Exact, 1, 1, false},
	};
	for (const auto& Case : Cases)
	{
		const FRunResult Run = RunScripted([&Case](FAutomationTestBase& Test)
		{
			// Announced before the errors are logged. The script returns true, so the verdict
			// rests on whether errors and announcements agree; with 2 announced and 1 logged, the
			// missing one fails the run.
			Test.AddExpectedError(Case.Pattern, Case.Match, Case.Occurrences);
			for (int32 Index = 0; Index < Case.Logged; ++Index)
			{
				UE_LOG(LogTemp, Error, TEXT("write failed: disk full"));
			}
			return true;
		});
		EXPECT_EQ(Run.bPassed, Case.bPasses) << Case.Description;
	}
}

TEST(AutomationTest, CapturesOnlyWhileATestRuns)
{
	FRunResult First = RunScripted([](FAutomationTestBase& Test)
	{
		// A failure here goes to GoogleTest, not to the automation test that is running, so it
		// would not change First.bPassed.
		EXPECT_TRUE(GIsAutomationTesting);
		return true;
	});
	EXPECT_TRUE(First.bPassed);
	EXPECT_FALSE(GIsAutomationTesting);
	// Logged while no test runs. It must neither fail the next run nor appear among its entries,
	// which the check for an empty list below proves.
	UE_LOG(LogTemp, Error, TEXT("between tests"));
	const FRunResult Second = RunScripted([](FAutomationTestBase&) { return true; });
	EXPECT_TRUE(Second.bPassed);
	EXPECT_TRUE(Second.Info.GetEntries().IsEmpty());
}

TEST(AutomationTest, StoppingAnUnknownTestFails)
{
	// Starting an unknown name gives nothing to check here; the problem is reported by StopTest,
	// as a false result and one error that names the test.
	FAutomationTestFramework::Get().StartTestByName(TEXT("FNoSuchAutomationTest"), 0);
	FAutomationTestExecutionInfo Info;
	EXPECT_FALSE(FAutomationTestFramework::Get().StopTest(Info));
	// Guards the access to entry 0 on the next line.
	ASSERT_EQ(Info.GetErrorTotal(), 1);
	EXPECT_THAT(ToUtf8(Info.GetEntries()[0].Event.Message), ::testing::HasSubstr("FNoSuchAutomationTest"));
}

TEST(AutomationTest, ASecondTestUnderATakenNameIsIgnoredAndLeavesTheFirst)
{
	{
		FHandMadeTest First(TEXT("FHandMadeTest"));
		{
			// The inner scope destroys the ignored duplicate while the first test is still alive.
			// Its destructor must not unregister by name alone, or the first would disappear from
			// the framework here.
			FHandMadeTest Second(TEXT("FHandMadeTest"));
			EXPECT_TRUE(FAutomationTestFramework::Get().ContainsTest(TEXT("FHandMadeTest")));
		}
		EXPECT_TRUE(FAutomationTestFramework::Get().ContainsTest(TEXT("FHandMadeTest")))
			<< "destroying the ignored one keeps the first";
		EXPECT_TRUE(HasTestPath(TEXT("Core.Automation.HandMade")));
	}
	// Only the end of the registered test itself frees the name.
	EXPECT_FALSE(FAutomationTestFramework::Get().ContainsTest(TEXT("FHandMadeTest")));
}

TEST(AutomationTest, LatentCommandsRunInOrderAndUnfinishedOnesFailTheTest)
{
	FAutomationTestFramework& Framework = FAutomationTestFramework::Get();
	TArray<FString> Order;
	int32 Polls = 0;
	// Set directly instead of through RunScripted, because the queued commands need polling before
	// StopTest. Order and Polls are captured by reference and must outlive those polls.
	GScript = [&Order, &Polls](FAutomationTestBase&)
	{
		ADD_LATENT_AUTOMATION_COMMAND(FFunctionLatentCommand([&Order, &Polls]()
		{
			Order.Add(TEXT("first"));
			// Returning false keeps the command at the head of the queue for another poll. The
			// first call makes Polls 1 and is not done; the second makes it 2 and finishes.
			return ++Polls == 2;
		}));
		// With a delay of zero it is due as soon as the command before it finishes.
		ADD_LATENT_AUTOMATION_COMMAND(FDelayedFunctionLatentCommand([&Order]() { Order.Add(TEXT("second")); }, 0.0f));
		return true;
	};
	Framework.StartTestByName(TEXT("FScriptedAutomationTest"), 0);
	// The result tells whether the queue is empty. The first poll runs only "first", which is
	// unfinished and holds back "second". The next poll finishes "first" and goes on to "second"
	// in the same call, giving first, first, second.
	EXPECT_FALSE(Framework.ExecuteLatentCommands());
	EXPECT_TRUE(Framework.ExecuteLatentCommands());
	FAutomationTestExecutionInfo Info;
	EXPECT_TRUE(Framework.StopTest(Info));
	EXPECT_EQ(Order, (TArray<FString>{TEXT("first"), TEXT("first"), TEXT("second")}));

	GScript = [](FAutomationTestBase&)
	{
		// Never finishes, so it is still queued when the test is stopped.
		ADD_LATENT_AUTOMATION_COMMAND(FFunctionLatentCommand([]() { return false; }));
		return true;
	};
	Framework.StartTestByName(TEXT("FScriptedAutomationTest"), 0);
	EXPECT_FALSE(Framework.ExecuteLatentCommands());
	// The script itself returned true and logged nothing; the leftover command alone makes the run
	// fail.
	EXPECT_FALSE(Framework.StopTest(Info));
	ASSERT_EQ(Info.GetErrorTotal(), 1);
	EXPECT_EQ(ToUtf8(Info.GetEntries()[0].Event.Message),
		"1 latent command(s) had not finished when the test was stopped");
	// True means an empty queue: StopTest discarded the leftover, so it cannot run on into the
	// next test.
	EXPECT_TRUE(Framework.ExecuteLatentCommands()) << "the unfinished command was dropped";
	// Leaves the scripted test with no script, as RunScripted does, so that it passes again when
	// run by itself.
	GScript = nullptr;
}
