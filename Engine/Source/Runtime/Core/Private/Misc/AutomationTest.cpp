/*
 * Runs registered tests one at a time and gathers what happens into a result record. A test object
 * registers itself on construction; starting it by name clears its record, routes logged errors
 * and warnings to it and calls its body, after which queued latent commands are pumped until none
 * is left. Stopping detaches the log, settles the expected messages and copies the record out, so
 * the order is start, pump, stop. The framework's mutex guards the registry and current test, a
 * lock in the test guards its record, and where both are held the framework's comes first.
 */
#include "Misc/AutomationTest.h"
#include "Containers/Map.h"
#include "CoreGlobals.h"
#include "HAL/PlatformTime.h"
#include "Logging/LogMacros.h"
#include "Misc/OutputDevice.h"

#include <chrono>

DEFINE_LOG_CATEGORY_STATIC(LogAutomationTest, Log, All);

void FAutomationTestExecutionInfo::Clear()
{
	Entries.Reset();
	Errors = 0;
	Warnings = 0;
	bSuccessful = false;
	Duration = 0.0;
}

void FAutomationTestExecutionInfo::AddEvent(const FAutomationEvent& Event)
{
	Entries.Add(FAutomationExecutionEntry{Event});
	if (Event.Type == EAutomationEventType::Error)
	{
		++Errors;
	}
	else if (Event.Type == EAutomationEventType::Warning)
	{
		++Warnings;
	}
}

FAutomationTestBase::FAutomationTestBase(const FString& InName, const bool bInComplexTask)
	: TestName(InName), bComplexTask(bInComplexTask)
{
	// The derived object is not built yet at this point, so registering may store the pointer but
	// must not call into the test. The result is not looked at: a test with a duplicate name stays
	// constructed but unregistered.
	FAutomationTestFramework::Get().RegisterAutomationTest(InName, this);
}

FAutomationTestBase::~FAutomationTestBase()
{
	FAutomationTestFramework::Get().UnregisterAutomationTest(this);
}

void FAutomationTestBase::AddError(const FString& InError, int32 StackOffset)
{
	std::lock_guard<std::mutex> Guard(Lock);
	// A message that matches an expectation is counted there and not recorded. Lock is not
	// recursive, so ConsumeExpected and AddEvent take no lock and rely on the caller holding it.
	if (!ConsumeExpected(InError))
	{
		AddEvent(EAutomationEventType::Error, InError);
	}
}

void FAutomationTestBase::AddWarning(const FString& InWarning, int32 StackOffset)
{
	std::lock_guard<std::mutex> Guard(Lock);
	if (!ConsumeExpected(InWarning))
	{
		AddEvent(EAutomationEventType::Warning, InWarning);
	}
}

void FAutomationTestBase::AddInfo(const FString& InLogItem, int32 StackOffset, bool bCaptureStack)
{
	std::lock_guard<std::mutex> Guard(Lock);
	AddEvent(EAutomationEventType::Info, InLogItem);
}

bool FAutomationTestBase::AddErrorIfFalse(bool bCondition, const FString& InError, int32 StackOffset)
{
	if (!bCondition)
	{
		AddError(InError, StackOffset);
	}
	return bCondition;
}

// Must be called during the run, since BeginRun empties the list. Occurrences of 0 means one or
// more; any other number must be met exactly.
void FAutomationTestBase::AddExpectedError(const FString& ExpectedErrorPattern,
	EAutomationExpectedErrorFlags::MatchType CompareType, int32 Occurrences)
{
	std::lock_guard<std::mutex> Guard(Lock);
	FAutomationExpectedMessage Expected;
	Expected.MessagePattern = ExpectedErrorPattern;
	Expected.CompareType = CompareType;
	Expected.ExpectedNumberOfOccurrences = Occurrences;
	ExpectedMessages.Add(MoveTemp(Expected));
}

bool FAutomationTestBase::HasAnyErrors() const
{
	std::lock_guard<std::mutex> Guard(Lock);
	return ExecutionInfo.GetErrorTotal() > 0;
}

bool FAutomationTestBase::TestTrue(const FString& What, bool Value)
{
	return AddErrorIfFalse(Value, FString::Printf(TEXT("Expected '%s' to be true."), *What));
}

bool FAutomationTestBase::TestFalse(const FString& What, bool Value)
{
	return AddErrorIfFalse(!Value, FString::Printf(TEXT("Expected '%s' to be false."), *What));
}

bool FAutomationTestBase::TestEqualInsensitive(const FString& What, const FString& Actual, const FString& Expected)
{
	return AddErrorIfFalse(Actual.Equals(Expected, ESearchCase::IgnoreCase),
		FString::Printf(TEXT("Expected '%s' to be \"%s\" (ignoring case), but it was \"%s\"."), *What, *Expected,
			*Actual));
}

void FAutomationTestBase::BeginRun()
{
	std::lock_guard<std::mutex> Guard(Lock);
	ExecutionInfo.Clear();
	ExpectedMessages.Reset();
}

void FAutomationTestBase::EndRun(bool bRunResult, FAutomationTestExecutionInfo& OutExecutionInfo)
{
	std::lock_guard<std::mutex> Guard(Lock);
	for (const FAutomationExpectedMessage& Expected : ExpectedMessages)
	{
		// With 2 expected, both 1 and 3 matches fail; with 0 expected, 1 or 3 pass and none fails.
		const bool bMet = Expected.ExpectedNumberOfOccurrences == 0
			? Expected.ActualNumberOfOccurrences > 0
			: Expected.ActualNumberOfOccurrences == Expected.ExpectedNumberOfOccurrences;
		if (!bMet)
		{
			// AddEvent is called directly because AddError would lock Lock a second time and could
			// let another expectation swallow this message.
			AddEvent(EAutomationEventType::Error,
				FString::Printf(TEXT("Expected %s of an error matching \"%s\", but it occurred %d time(s)."),
					Expected.ExpectedNumberOfOccurrences == 0
						? TEXT("at least one occurrence")
						: *FString::Printf(TEXT("%d occurrence(s)"), Expected.ExpectedNumberOfOccurrences),
					*Expected.MessagePattern, Expected.ActualNumberOfOccurrences));
		}
	}
	ExpectedMessages.Reset();
	ExecutionInfo.bSuccessful = bRunResult && ExecutionInfo.GetErrorTotal() == 0;
	OutExecutionInfo = ExecutionInfo;
}

void FAutomationTestBase::AddLoggedMessage(const FString& Message, const FName& Category, bool bIsError)
{
	std::lock_guard<std::mutex> Guard(Lock);
	if (ConsumeExpected(Message))
	{
		return;
	}
	const FString Text = Category.IsNone() ? Message : Category.ToString() + TEXT(": ") + Message;
	AddEvent(bIsError ? EAutomationEventType::Error : EAutomationEventType::Warning, Text);
}

bool FAutomationTestBase::ConsumeExpected(const FString& Message)
{
	for (FAutomationExpectedMessage& Expected : ExpectedMessages)
	{
		// The first matching expectation in the order added takes the message, and later ones do
		// not see it. Matches beyond the expected number are swallowed too; EndRun reports the
		// wrong count.
		if (Expected.Matches(Message))
		{
			++Expected.ActualNumberOfOccurrences;
			return true;
		}
	}
	return false;
}

void FAutomationTestBase::AddEvent(EAutomationEventType Type, const FString& Message)
{
	ExecutionInfo.AddEvent(FAutomationEvent{Type, Message});
}

// Hands what is logged while a test runs, on any thread, to that test as errors and warnings.
class FAutomationTestFramework::FTestOutputDevice : public FOutputDevice
{
public:
	virtual void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override
	{
		FAutomationTestFramework::Get().HandleLoggedMessage(Message, Verbosity, Category);
	}
};

namespace
{
	EAutomationTestFlags GetApplicationContext()
	{
		return GIsEditor ? EAutomationTestFlags::EditorContext : EAutomationTestFlags::ClientContext;
	}
}

double IAutomationLatentCommand::GetCurrentRunTime() const
{
	return bStarted ? FPlatformTime::Seconds() - StartTime : 0.0;
}

bool IAutomationLatentCommand::InternalUpdate()
{
	// The clock starts at the first update, not when the command is queued, so time spent waiting
	// behind other commands does not count towards a delay.
	if (!bStarted)
	{
		bStarted = true;
		StartTime = FPlatformTime::Seconds();
	}
	return Update();
}

bool FFunctionLatentCommand::Update()
{
	return LatentPredicate();
}

bool FDelayedFunctionLatentCommand::Update()
{
	// With a Delay of 2.0, updates at 0.0 and 1.9 seconds return false and one at 2.0 runs
	// Callback once; returning true then takes the command off the queue. A Delay of 0 fires on
	// the first update.
	if (GetCurrentRunTime() < Delay)
	{
		return false;
	}
	Callback();
	return true;
}

struct FAutomationTestFramework::FImpl
{
	// Never held while logging: the log holds its own lock while it calls the output device, which takes this one.
	mutable std::mutex Mutex;
	TMap<FString, FAutomationTestBase*> Tests;
	EAutomationTestFlags RequestedTestFilter = EAutomationTestFlags::FilterMask;
	FAutomationTestBase* CurrentTest = nullptr;
	// Lets StopTest tell a name that was not found from a test destroyed during its run; both
	// leave CurrentTest null.
	FString MissingTestName;
	bool bCurrentRunResult = false;
	std::chrono::steady_clock::time_point StartTime;
	FTestOutputDevice OutputDevice;
	// Game thread only, like running tests.
	TArray<TSharedPtr<IAutomationLatentCommand>> LatentCommands;
};

void FAutomationTestFramework::HandleLoggedMessage(const TCHAR* Message, ELogVerbosity::Type Verbosity,
	const FName& Category)
{
	if (Verbosity != ELogVerbosity::Error && Verbosity != ELogVerbosity::Warning)
	{
		return;
	}
	// Mutex stays held through AddLoggedMessage, so the test's base destructor, which needs it to
	// unregister, waits until the message is recorded.
	std::lock_guard<std::mutex> Guard(Impl->Mutex);
	if (Impl->CurrentTest)
	{
		Impl->CurrentTest->AddLoggedMessage(FString(Message), Category, Verbosity == ELogVerbosity::Error);
	}
}

// Created on first use, so tests constructed during static initialisation can register whatever
// order the objects are built in.
FAutomationTestFramework& FAutomationTestFramework::Get()
{
	// Never destroyed: test instances unregister while the process exits, in no particular order.
	static FAutomationTestFramework* Framework = new FAutomationTestFramework();
	return *Framework;
}

FAutomationTestFramework::FAutomationTestFramework() : Impl(new FImpl())
{
}

bool FAutomationTestFramework::RegisterAutomationTest(const FString& InTestNameToRegister,
	FAutomationTestBase* InTestToRegister)
{
	{
		std::lock_guard<std::mutex> Guard(Impl->Mutex);
		if (!Impl->Tests.Contains(InTestNameToRegister))
		{
			Impl->Tests.Add(InTestNameToRegister, InTestToRegister);
			return true;
		}
	}
	UE_LOG(LogAutomationTest, Error, TEXT("An automation test named '%s' is registered already; this one is ignored"),
		*InTestNameToRegister);
	return false;
}

bool FAutomationTestFramework::UnregisterAutomationTest(const FString& InTestNameToUnregister)
{
	std::lock_guard<std::mutex> Guard(Impl->Mutex);
	return Impl->Tests.Remove(InTestNameToUnregister) > 0;
}

void FAutomationTestFramework::UnregisterAutomationTest(const FAutomationTestBase* InTest)
{
	std::lock_guard<std::mutex> Guard(Impl->Mutex);
	const FAutomationTestBase* const* Registered = Impl->Tests.Find(InTest->GetTestName());
	// Compared by pointer because a test whose duplicate name was refused also ends up here, and
	// must not remove the one that holds the name.
	if (Registered && *Registered == InTest)
	{
		Impl->Tests.Remove(InTest->GetTestName());
	}
	if (Impl->CurrentTest == InTest)
	{
		Impl->CurrentTest = nullptr;
	}
}

bool FAutomationTestFramework::ContainsTest(const FString& InTestName) const
{
	std::lock_guard<std::mutex> Guard(Impl->Mutex);
	return Impl->Tests.Contains(InTestName);
}

void FAutomationTestFramework::SetRequestedTestFilter(const EAutomationTestFlags InRequestedTestFlags)
{
	std::lock_guard<std::mutex> Guard(Impl->Mutex);
	Impl->RequestedTestFilter = InRequestedTestFlags & EAutomationTestFlags::FilterMask;
}

void FAutomationTestFramework::GetValidTestNames(TArray<FAutomationTestInfo>& TestInfo) const
{
	TestInfo.Reset();
	const EAutomationTestFlags Context = GetApplicationContext();
	std::lock_guard<std::mutex> Guard(Impl->Mutex);
	for (const auto& Pair : Impl->Tests)
	{
		const FAutomationTestBase& Test = *Pair.Value;
		const EAutomationTestFlags Flags = Test.GetTestFlags();
		if (!!(Flags & EAutomationTestFlags::Disabled) || !(Flags & Context) || !(Flags & Impl->RequestedTestFilter))
		{
			continue;
		}
		TArray<FString> BeautifiedNames;
		TArray<FString> TestCommands;
		// Runs with Mutex held, so GetTests must not call framework methods that take it.
		Test.GetTests(BeautifiedNames, TestCommands);
		for (int32 Index = 0; Index < BeautifiedNames.Num(); ++Index)
		{
			// A complex test yields one entry per case: the name "Maps" with the case "Arena"
			// becomes "Maps.Arena". A simple test's path is its own name.
			const FString FullTestPath = Test.IsComplexTask()
				? Test.GetBeautifiedTestName() + TEXT(".") + BeautifiedNames[Index]
				: Test.GetBeautifiedTestName();
			const FString Command = TestCommands.IsValidIndex(Index) ? TestCommands[Index] : FString();
			TestInfo.Add(FAutomationTestInfo(BeautifiedNames[Index], FullTestPath, Test.GetTestName(), Flags, Command,
				Test.GetTestSourceFileName(), Test.GetTestSourceFileLine()));
		}
	}
}

void FAutomationTestFramework::StartTestByName(const FString& InTestToRun, const int32 InRoleIndex,
	const FString& InFullTestPath)
{
	FString TestName;
	FString Parameters;
	// Splits at the first space: "Maps Arena fast" gives the name "Maps" and the parameters "Arena
	// fast". A test name with a space in it could therefore not be found.
	if (!InTestToRun.Split(TEXT(" "), &TestName, &Parameters, ESearchCase::CaseSensitive))
	{
		TestName = InTestToRun;
	}

	FAutomationTestBase* Test = nullptr;
	{
		std::lock_guard<std::mutex> Guard(Impl->Mutex);
		FAutomationTestBase** Found = Impl->Tests.Find(TestName);
		Test = Found ? *Found : nullptr;
		// Stays null until BeginRun has emptied the record, so a message from another thread
		// cannot land in the old one and be lost.
		Impl->CurrentTest = nullptr;
		Impl->MissingTestName = Test ? FString() : TestName;
	}
	if (!Test)
	{
		UE_LOG(LogAutomationTest, Error, TEXT("No automation test named '%s' is registered"), *TestName);
		return;
	}

	Test->BeginRun();
	{
		std::lock_guard<std::mutex> Guard(Impl->Mutex);
		Impl->CurrentTest = Test;
	}
	GLog->AddOutputDevice(&Impl->OutputDevice);
	GIsAutomationTesting = true;
	Impl->StartTime = std::chrono::steady_clock::now();
	// Called without Mutex, since the test may log, query the framework or queue latent commands.
	// Its result is kept for StopTest, because those commands can outlast it.
	Impl->bCurrentRunResult = Test->RunTest(Parameters);
}

bool FAutomationTestFramework::StopTest(FAutomationTestExecutionInfo& OutExecutionInfo)
{
	FAutomationTestBase* Test = nullptr;
	FString MissingTestName;
	{
		std::lock_guard<std::mutex> Guard(Impl->Mutex);
		Test = Exchange(Impl->CurrentTest, nullptr);
		MissingTestName = Impl->MissingTestName;
	}
	// Leftover commands are dropped without being run, and count as a failure unless the test
	// expects that message. The error has to come before EndRun, which decides success.
	const int32 UnfinishedCommands = Impl->LatentCommands.Num();
	Impl->LatentCommands.Reset();
	if (Test && UnfinishedCommands > 0)
	{
		Test->AddError(FString::Printf(TEXT("%d latent command(s) had not finished when the test was stopped"),
			UnfinishedCommands));
	}
	GLog->RemoveOutputDevice(&Impl->OutputDevice);
	GIsAutomationTesting = false;

	OutExecutionInfo.Clear();
	if (!Test)
	{
		OutExecutionInfo.AddEvent(FAutomationEvent{EAutomationEventType::Error,
			MissingTestName.IsEmpty()
				? FString(TEXT("The test ended before it was stopped (its module was unloaded)"))
				: FString::Printf(TEXT("No automation test named '%s' is registered"), *MissingTestName)});
		return false;
	}
	Test->EndRun(Impl->bCurrentRunResult, OutExecutionInfo);
	// Set after EndRun, which overwrites the whole record. It covers the latent commands as well
	// as RunTest.
	OutExecutionInfo.Duration =
		std::chrono::duration<double>(std::chrono::steady_clock::now() - Impl->StartTime).count();
	return OutExecutionInfo.bSuccessful;
}

void FAutomationTestFramework::EnqueueLatentCommand(TSharedPtr<IAutomationLatentCommand> NewCommand)
{
	Impl->LatentCommands.Add(MoveTemp(NewCommand));
}

bool FAutomationTestFramework::ExecuteLatentCommands()
{
	// Runs commands in the order queued and stops at the first unfinished one, so the caller has
	// to call again until this returns true. Commands that finish at once let the next one run in
	// the same call.
	while (!Impl->LatentCommands.IsEmpty())
	{
		// Held here: the command may queue further ones while it runs.
		const TSharedPtr<IAutomationLatentCommand> Command = Impl->LatentCommands[0];
		if (!Command->InternalUpdate())
		{
			return false;
		}
		Impl->LatentCommands.RemoveAt(0);
	}
	return true;
}

FAutomationTestBase* FAutomationTestFramework::GetCurrentTest() const
{
	std::lock_guard<std::mutex> Guard(Impl->Mutex);
	return Impl->CurrentTest;
}
