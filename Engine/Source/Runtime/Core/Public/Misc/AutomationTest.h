/*
 * Declares a framework in which each test is an object registered by name, and one test runs at a
 * time. A run goes from StartTestByName through repeated ExecuteLatentCommands calls, until no
 * queued command is left, to StopTest, which hands back the result. Meanwhile the test's checks
 * compare values through the helper templates in the private namespace and record failures with
 * AddError. The macros at the end generate test classes with their static instances, and command
 * classes for work spread over several frames.
 */
#pragma once

#include "CoreMinimal.h"

#include <bit>
#include <cmath>
#include <concepts>
#include <mutex>
#include <type_traits>
#include <utility>

// Packs several independent groups into one 32-bit value: contexts, features, a disabled bit,
// priorities and filters. Each group has its own bit range, so combining with its mask isolates
// it.
enum class EAutomationTestFlags : uint32
{
	None = 0,

	// Where a test may run; a test names at least one.
	EditorContext = 0x00000001,
	ClientContext = 0x00000002,
	ServerContext = 0x00000004,
	CommandletContext = 0x00000008,
	ProgramContext = 0x00000010,
	// IMPLEMENT_SIMPLE_AUTOMATION_TEST tests the flags against this mask, so a new context must be
	// added here to count as one.
	ApplicationContextMask = EditorContext | ClientContext | ServerContext | CommandletContext | ProgramContext,

	NonNullRHI = 0x00000100,
	RequiresUser = 0x00000200,
	FeatureMask = NonNullRHI | RequiresUser,

	// Belongs to none of the masks, so it has to be tested on its own.
	Disabled = 0x00010000,

	CriticalPriority = 0x00100000,
	HighPriority = 0x00200000,
	// A union of levels, not a level of its own: combining a test's flags with it by & is nonzero
	// for critical or high priority.
	HighPriorityAndAbove = CriticalPriority | HighPriority,
	MediumPriority = 0x00400000,
	MediumPriorityAndAbove = CriticalPriority | HighPriority | MediumPriority,
	LowPriority = 0x00800000,
	PriorityMask = CriticalPriority | HighPriority | MediumPriority | LowPriority,

	// Which suite a test belongs to; a test names exactly one.
	SmokeFilter = 0x01000000,
	EngineFilter = 0x02000000,
	ProductFilter = 0x04000000,
	PerfFilter = 0x08000000,
	StressFilter = 0x10000000,
	NegativeFilter = 0x20000000,
	// The test macro requires exactly one bit inside this mask: SmokeFilter | EngineFilter sets
	// two and does not compile.
	FilterMask = SmokeFilter | EngineFilter | ProductFilter | PerfFilter | StressFilter | NegativeFilter,
};

// A scoped enum has no bitwise operators of its own, so these go through uint32. They are
// constexpr because the test macro evaluates flags in static_assert.
constexpr EAutomationTestFlags operator|(EAutomationTestFlags A, EAutomationTestFlags B)
{
	return static_cast<EAutomationTestFlags>(static_cast<uint32>(A) | static_cast<uint32>(B));
}
constexpr EAutomationTestFlags operator&(EAutomationTestFlags A, EAutomationTestFlags B)
{
	return static_cast<EAutomationTestFlags>(static_cast<uint32>(A) & static_cast<uint32>(B));
}
// Also sets bits that no enumerator names, so the result is useful as a mask for &, not as a set
// of flags.
constexpr EAutomationTestFlags operator~(EAutomationTestFlags A)
{
	return static_cast<EAutomationTestFlags>(~static_cast<uint32>(A));
}
constexpr EAutomationTestFlags& operator|=(EAutomationTestFlags& A, EAutomationTestFlags B)
{
	return A = A | B;
}
constexpr EAutomationTestFlags& operator&=(EAutomationTestFlags& A, EAutomationTestFlags B)
{
	return A = A & B;
}
// Scoped enums do not convert to bool; this makes the form !!(Flags & Mask) work as a test for any
// common bit.
constexpr bool operator!(EAutomationTestFlags A)
{
	return static_cast<uint32>(A) == 0;
}

enum class EAutomationEventType : uint8
{
	Info,
	Warning,
	Error,
};

struct FAutomationEvent
{
	EAutomationEventType Type = EAutomationEventType::Info;
	FString Message;
};

struct FAutomationExecutionEntry
{
	FAutomationEvent Event;
};

// What one run of a test reported.
struct CORE_API FAutomationTestExecutionInfo
{
	void Clear();
	void AddEvent(const FAutomationEvent& Event);

	const TArray<FAutomationExecutionEntry>& GetEntries() const { return Entries; }
	int32 GetErrorTotal() const { return Errors; }
	int32 GetWarningTotal() const { return Warnings; }

	// Starts as false, so a result that was never filled in does not read as a pass.
	bool bSuccessful = false;
	double Duration = 0.0;

private:
	// Private together with the two counters, so that outside code cannot add an entry without
	// going through AddEvent, where the totals can be kept in step.
	TArray<FAutomationExecutionEntry> Entries;
	int32 Errors = 0;
	int32 Warnings = 0;
};

namespace EAutomationExpectedErrorFlags
{
	// An unscoped enum inside a namespace: values are written
	// EAutomationExpectedErrorFlags::Contains, while MatchType stays usable as a type.
	enum MatchType
	{
		// The whole message, without regard to case.
		Exact,
		// Part of the message, without regard to case.
		Contains,
	};
}

// An error or warning a test announces it will cause; it then does not count against the test.
struct FAutomationExpectedMessage
{
	// Plain text; Matches applies no wildcards or regular expressions.
	FString MessagePattern;
	EAutomationExpectedErrorFlags::MatchType CompareType = EAutomationExpectedErrorFlags::Contains;
	// 0: any number, but at least one.
	int32 ExpectedNumberOfOccurrences = 1;
	int32 ActualNumberOfOccurrences = 0;

	// Only answers the question and leaves the occurrence count to the caller. The pattern "not
	// found" matches "File NOT FOUND: a" under Contains, but not under Exact, which compares whole
	// strings.
	bool Matches(const FString& Message) const
	{
		return CompareType == EAutomationExpectedErrorFlags::Exact
			? Message.Equals(MessagePattern, ESearchCase::IgnoreCase)
			: Message.Contains(MessagePattern);
	}
};

// One runnable entry as the framework lists it.
class FAutomationTestInfo
{
public:
	FAutomationTestInfo(const FString& InDisplayName, const FString& InFullTestPath, const FString& InTestName,
		EAutomationTestFlags InTestFlags, const FString& InTestParameter, const FString& InSourceFile,
		int32 InSourceFileLine)
		: DisplayName(InDisplayName)
		, FullTestPath(InFullTestPath)
		, TestName(InTestName)
		, TestParameter(InTestParameter)
		, SourceFile(InSourceFile)
		, SourceFileLine(InSourceFileLine)
		, TestFlags(InTestFlags)
	{
	}

	const FString& GetDisplayName() const { return DisplayName; }
	const FString& GetFullTestPath() const { return FullTestPath; }
	// The registered name (the test's class), as StartTestByName expects it.
	const FString& GetTestName() const { return TestName; }
	// Follows the test name and a space in the string given to StartTestByName. Tests made by the
	// simple macro supply an empty command, so they need the name alone.
	const FString& GetTestParameter() const { return TestParameter; }
	const FString& GetSourceFile() const { return SourceFile; }
	int32 GetSourceFileLine() const { return SourceFileLine; }
	EAutomationTestFlags GetTestFlags() const { return TestFlags; }

private:
	FString DisplayName;
	FString FullTestPath;
	FString TestName;
	FString TestParameter;
	FString SourceFile;
	int32 SourceFileLine;
	EAutomationTestFlags TestFlags;
};

namespace UE::Automation::Private
{
	// The engine's default tolerance for comparing floating-point values.
	inline constexpr double DefaultTolerance = 1.e-4;

	// Arithmetic types and nullptr are excluded explicitly, so that a possible conversion to
	// FString cannot make a number or a null literal be treated as text.
	template <typename T>
	concept CStringLike =
		std::is_convertible_v<const T&, FString> && !std::is_arithmetic_v<T> && !std::is_same_v<T, std::nullptr_t>;

	// Value is const here, so a type whose ToString is not a const method does not qualify.
	template <typename T>
	concept CHasToString = requires(const T& Value) {
		{ Value.ToString() } -> std::convertible_to<FString>;
	};

	// Detects types whose Equals takes another value and a tolerance. AreEqual uses it to prefer
	// such a method over ==.
	template <typename A, typename B>
	concept CComparableWithTolerance = requires(const A& Actual, const B& Expected) {
		{ Actual.Equals(Expected, DefaultTolerance) } -> std::convertible_to<bool>;
	};

	// Words a value for failure messages. The order of the branches matters, because a type can
	// satisfy several conditions and the first match wins.
	template <typename T>
	FString Describe(const T& Value)
	{
		// Must come before the integer branches, since bool is an integral type and would
		// otherwise print as a number.
		if constexpr (std::is_same_v<T, bool>)
		{
			return Value ? TEXT("true") : TEXT("false");
		}
		else if constexpr (std::is_floating_point_v<T>)
		{
			return FString::SanitizeFloat(static_cast<double>(Value));
		}
		else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>)
		{
			// Widening first makes small integer types print as numbers instead of characters.
			return LexToString(static_cast<int64>(Value));
		}
		else if constexpr (std::is_integral_v<T>)
		{
			// Kept apart from the signed branch so that values above the int64 maximum are not
			// shown as negative.
			return LexToString(static_cast<uint64>(Value));
		}
		else if constexpr (std::is_enum_v<T>)
		{
			// Enumerators appear by number: one with the value 2 prints as 2, not by its name.
			return LexToString(static_cast<int64>(Value));
		}
		else if constexpr (CStringLike<T>)
		{
			// The quotes make empty strings and leading or trailing spaces visible in a message.
			// This branch precedes the pointer branch so that a TCHAR pointer prints its text and
			// not its address.
			return FString(TEXT("\"")) + FString(Value) + TEXT("\"");
		}
		else if constexpr (CHasToString<T>)
		{
			return Value.ToString();
		}
		else if constexpr (std::is_pointer_v<T>)
		{
			return FString::Printf(TEXT("%p"), static_cast<const void*>(Value));
		}
		else
		{
			// Lets types without any text form still be compared; the message then simply cannot
			// show the value.
			return TEXT("(value)");
		}
	}

	// Strings compare with case, numbers by value whatever their types, floating-point values and values with
	// Equals(Other, Tolerance) (vectors, rotators...) within the default tolerance, everything else with its own ==.
	template <typename A, typename B>
	bool AreEqual(const A& Actual, const B& Expected)
	{
		if constexpr (std::is_arithmetic_v<A> && std::is_arithmetic_v<B>)
		{
			// One floating-point side is enough to choose the tolerant comparison, so an integer
			// against a double is also compared within the tolerance.
			if constexpr (std::is_floating_point_v<A> || std::is_floating_point_v<B>)
			{
				// The limit is inclusive: 1.00005 equals 1.0, while 1.0002 does not. NaN is equal
				// to nothing, itself included.
				return std::abs(static_cast<double>(Actual) - static_cast<double>(Expected)) <= DefaultTolerance;
			}
			else if constexpr (std::is_same_v<A, bool> || std::is_same_v<B, bool>)
			{
				// Handled separately because std::cmp_equal does not accept bool. Any nonzero
				// integer therefore equals true, so 2 and true match.
				return static_cast<bool>(Actual) == static_cast<bool>(Expected);
			}
			else
			{
				// Compares mathematical values: -1 and 4294967295u differ, whereas a plain == on
				// 32-bit types would convert the -1 and call them equal.
				return std::cmp_equal(Actual, Expected);
			}
		}
		else if constexpr (CStringLike<A> && CStringLike<B>)
		{
			// The case rule is passed explicitly because the == of FString ignores case: "Log" and
			// "log" must differ here. Two TCHAR pointers are likewise compared by content and not
			// by address.
			return FString(Actual).Equals(FString(Expected), ESearchCase::CaseSensitive);
		}
		else if constexpr (std::is_same_v<A, FText> && std::is_same_v<B, FText>)
		{
			// FText has no == operator, so the displayed strings are compared.
			return Actual.ToString().Equals(Expected.ToString(), ESearchCase::CaseSensitive);
		}
		else if constexpr (CComparableWithTolerance<A, B>)
		{
			return Actual.Equals(Expected, DefaultTolerance);
		}
		else
		{
			// Exact, and it needs a usable ==; without one the test does not compile. Pointers
			// that are not strings compare by address.
			return Actual == Expected;
		}
	}

	// The caller's tolerance replaces DefaultTolerance. Numbers are compared as doubles with an
	// inclusive limit, so a tolerance of 0 demands equality and a negative one is never met.
	template <typename A, typename B, typename ToleranceType>
	bool AreNearlyEqual(const A& Actual, const B& Expected, ToleranceType Tolerance)
	{
		if constexpr (std::is_arithmetic_v<A> && std::is_arithmetic_v<B>)
		{
			return std::abs(static_cast<double>(Actual) - static_cast<double>(Expected))
				<= static_cast<double>(Tolerance);
		}
		else
		{
			// The meaning of the tolerance is left to the type's own Equals, which must accept it
			// as the second argument.
			return Actual.Equals(Expected, Tolerance);
		}
	}
}

/**
 * One automation test. Its static instance registers it with the framework when its module loads and unregisters
 * it when the module unloads. A test fails when RunTest returns false or when it recorded an error; errors logged and
 * ensures that fail while it runs are recorded as its errors unless it announced them with AddExpectedError.
 */
class CORE_API FAutomationTestBase
{
public:
	FAutomationTestBase(const FString& InName, const bool bInComplexTask);
	virtual ~FAutomationTestBase();

	// The framework is given a plain pointer to the registered instance, so a copy would be a
	// second object under the same name that was never registered by that pointer.
	FAutomationTestBase(const FAutomationTestBase&) = delete;
	FAutomationTestBase& operator=(const FAutomationTestBase&) = delete;

	// The macro overrides this group of pure virtuals; a test class written by hand has to supply
	// them itself, along with GetTests and RunTest.
	virtual EAutomationTestFlags GetTestFlags() const = 0;
	virtual FString GetBeautifiedTestName() const = 0;
	virtual uint32 GetRequiredDeviceNum() const = 0;
	virtual FString GetTestSourceFileName() const { return FString(); }
	virtual int32 GetTestSourceFileLine() const { return 0; }
	virtual bool IsStressTest() const { return false; }

	const FString& GetTestName() const { return TestName; }
	bool IsComplexTask() const { return bComplexTask; }

	// StackOffset and bCaptureStack keep the engine's signatures; no call stacks are recorded.
	virtual void AddError(const FString& InError, int32 StackOffset = 0);
	virtual void AddWarning(const FString& InWarning, int32 StackOffset = 0);
	virtual void AddInfo(const FString& InLogItem, int32 StackOffset = 0, bool bCaptureStack = false);
	// TestNotNull, TestValid and similar checks return this result as their own verdict.
	bool AddErrorIfFalse(bool bCondition, const FString& InError, int32 StackOffset = 0);
	// With the default arguments one message that contains the pattern is expected. Pass 0 when
	// the number is unknown but at least one must appear.
	void AddExpectedError(const FString& ExpectedErrorPattern,
		EAutomationExpectedErrorFlags::MatchType CompareType = EAutomationExpectedErrorFlags::Contains,
		int32 Occurrences = 1);
	bool HasAnyErrors() const;

	bool TestTrue(const FString& What, bool Value);
	bool TestFalse(const FString& What, bool Value);

	// The engine's overload set: integers of one kind, floating-point values, vectors, rotators and transforms within a
	// tolerance, colours, strings, and two values of one type. A call that mixes other types does not build, as in the
	// engine.
	bool TestEqual(const FString& What, const int32 Actual, const int32 Expected)
	{
		// Integer overloads share the private template and compare without tolerance.
		return TestEqualValues(What, Actual, Expected);
	}
	bool TestEqual(const FString& What, const int64 Actual, const int64 Expected)
	{
		return TestEqualValues(What, Actual, Expected);
	}
	bool TestEqual(const FString& What, const SIZE_T Actual, const SIZE_T Expected)
	{
		return TestEqualValues(What, Actual, Expected);
	}
	// Overloads with a Tolerance parameter go through TestNearlyEqual, so the caller's value is
	// used in place of DefaultTolerance.
	bool TestEqual(const FString& What, const float Actual, const float Expected,
		float Tolerance = UE_KINDA_SMALL_NUMBER)
	{
		return TestNearlyEqual(What, Actual, Expected, Tolerance);
	}
	bool TestEqual(const FString& What, const double Actual, const double Expected,
		double Tolerance = UE_KINDA_SMALL_NUMBER)
	{
		return TestNearlyEqual(What, Actual, Expected, Tolerance);
	}
	bool TestEqual(const FString& What, const FVector& Actual, const FVector& Expected,
		float Tolerance = UE_KINDA_SMALL_NUMBER)
	{
		return TestNearlyEqual(What, Actual, Expected, Tolerance);
	}
	bool TestEqual(const FString& What, const FTransform& Actual, const FTransform& Expected,
		float Tolerance = UE_KINDA_SMALL_NUMBER)
	{
		return TestNearlyEqual(What, Actual, Expected, Tolerance);
	}
	bool TestEqual(const FString& What, const FRotator& Actual, const FRotator& Expected,
		float Tolerance = UE_KINDA_SMALL_NUMBER)
	{
		return TestNearlyEqual(What, Actual, Expected, Tolerance);
	}
	bool TestEqual(const FString& What, const FColor& Actual, const FColor& Expected)
	{
		return TestEqualValues(What, Actual, Expected);
	}
	// Takes no tolerance argument: AreEqual uses the type's own Equals with DefaultTolerance if it
	// has a suitable one, and == otherwise.
	bool TestEqual(const FString& What, const FLinearColor& Actual, const FLinearColor& Expected)
	{
		return TestEqualValues(What, Actual, Expected);
	}
	// Compares the characters, since AreEqual treats TCHAR pointers as strings.
	bool TestEqual(const FString& What, const TCHAR* Actual, const TCHAR* Expected)
	{
		return TestEqualValues(What, Actual, Expected);
	}
	bool TestEqual(const FString& What, const FString& Actual, const TCHAR* Expected)
	{
		return TestEqualValues(What, Actual, Expected);
	}
	bool TestEqual(const FString& What, const TCHAR* Actual, const FString& Expected)
	{
		return TestEqualValues(What, Actual, Expected);
	}
	bool TestEqual(const FString& What, const FString& Actual, const FString& Expected)
	{
		return TestEqualValues(What, Actual, Expected);
	}

	// Both arguments must deduce the same ValueType, so values of two different types do not match
	// this template. When a non-template overload above fits equally well, that one is chosen.
	template <typename ValueType>
	bool TestEqual(const FString& What, const ValueType& Actual, const ValueType& Expected)
	{
		return TestEqualValues(What, Actual, Expected);
	}

	template <typename ActualType, typename ExpectedType, typename ToleranceType>
		requires std::is_arithmetic_v<ToleranceType>
	bool TestNearlyEqual(const FString& What, const ActualType& Actual, const ExpectedType& Expected,
		ToleranceType Tolerance)
	{
		// A passing check records nothing; messages are put together only after a failure.
		if (UE::Automation::Private::AreNearlyEqual(Actual, Expected, Tolerance))
		{
			return true;
		}
		// An example is: Expected 'Speed' to be 10.0, but it was 9.5 within tolerance 0.1. The
		// temporary strings live until the whole statement ends, so the pointers taken with * stay
		// valid during Printf.
		AddError(FString::Printf(TEXT("Expected '%s' to be %s, but it was %s within tolerance %s."), *What,
			*UE::Automation::Private::Describe(Expected), *UE::Automation::Private::Describe(Actual),
			*UE::Automation::Private::Describe(Tolerance)));
		return false;
	}

	bool TestEqualInsensitive(const FString& What, const FString& Actual, const FString& Expected);

	// Unlike the TestEqual template, it accepts two different types.
	template <typename ActualType, typename ExpectedType>
	bool TestNotEqual(const FString& What, const ActualType& Actual, const ExpectedType& Expected)
	{
		// Uses the same tolerance as equality does, so 1.0 and 1.00005 count as equal and this
		// check fails for them.
		if (!UE::Automation::Private::AreEqual(Actual, Expected))
		{
			return true;
		}
		AddError(FString::Printf(TEXT("Expected '%s' to differ from %s, but it was %s."), *What,
			*UE::Automation::Private::Describe(Expected), *UE::Automation::Private::Describe(Actual)));
		return false;
	}

	template <typename ValueType>
	bool TestNotNull(const FString& What, const ValueType* Pointer)
	{
		// The message is an argument and is therefore built even when the pointer is fine, which
		// can matter in tight loops.
		return AddErrorIfFalse(Pointer != nullptr, FString::Printf(TEXT("Expected '%s' to be not null."), *What));
	}

	template <typename ValueType>
	bool TestNull(const FString& What, const ValueType* Pointer)
	{
		return AddErrorIfFalse(Pointer == nullptr, FString::Printf(TEXT("Expected '%s' to be null."), *What));
	}

	// Anything with IsValid(): shared and weak pointers, GUIDs, object handles.
	template <typename ValueType>
	bool TestValid(const FString& What, const ValueType& Value)
	{
		// IsValid is called with a dot, so raw pointers do not fit here; TestNotNull serves them.
		return AddErrorIfFalse(Value.IsValid(), FString::Printf(TEXT("Expected '%s' to be valid."), *What));
	}

	template <typename ValueType>
	bool TestInvalid(const FString& What, const ValueType& Value)
	{
		return AddErrorIfFalse(!Value.IsValid(), FString::Printf(TEXT("Expected '%s' to be invalid."), *What));
	}

	// The very same object, not an equal one.
	template <typename ValueType>
	bool TestSame(const FString& What, const ValueType& Actual, const ValueType& Expected)
	{
		// Both parameters are references, so their addresses are those of the caller's objects.
		// Two separate variables holding the same number fail.
		return AddErrorIfFalse(&Actual == &Expected,
			FString::Printf(TEXT("Expected '%s' to be the same object."), *What));
	}

	template <typename ValueType>
	bool TestNotSame(const FString& What, const ValueType& Actual, const ValueType& Expected)
	{
		return AddErrorIfFalse(&Actual != &Expected,
			FString::Printf(TEXT("Expected '%s' to be a different object."), *What));
	}

protected:
	// Fills the two arrays in pairs, a display name and a command. The macro adds one pair with an
	// empty command, so its tests have a single entry.
	virtual void GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const = 0;
	virtual bool RunTest(const FString& Parameters) = 0;

private:
	// Gives the framework access to the private run methods and to the protected GetTests and
	// RunTest.
	friend class FAutomationTestFramework;

	// Takes two types so that overloads mixing FString and TCHAR pointers can share it.
	template <typename ActualType, typename ExpectedType>
	bool TestEqualValues(const FString& What, const ActualType& Actual, const ExpectedType& Expected)
	{
		if (UE::Automation::Private::AreEqual(Actual, Expected))
		{
			return true;
		}
		// The expected value is printed before the actual one, the reverse of the parameter order.
		// For an actual 2 and an expected 3 it reads: Expected 'Count' to be 3, but it was 2.
		AddError(FString::Printf(TEXT("Expected '%s' to be %s, but it was %s."), *What,
			*UE::Automation::Private::Describe(Expected), *UE::Automation::Private::Describe(Actual)));
		return false;
	}

	// Used by the framework around one run; the lock guards what log lines from other threads add meanwhile.
	void BeginRun();
	void EndRun(bool bRunResult, FAutomationTestExecutionInfo& OutExecutionInfo);
	void AddLoggedMessage(const FString& Message, const FName& Category, bool bIsError);
	bool ConsumeExpected(const FString& Message);
	void AddEvent(EAutomationEventType Type, const FString& Message);

	FString TestName;
	// The simple test macro passes false for this.
	bool bComplexTask;
	// Mutable so that const methods can lock it too.
	mutable std::mutex Lock;
	FAutomationTestExecutionInfo ExecutionInfo;
	TArray<FAutomationExpectedMessage> ExpectedMessages;
};

/**
 * Work a test leaves for later frames: after RunTest returns, the host runs the engine loop and updates the queued
 * commands in order, one after the other, until all are done; the test ends after the last one.
 */
class CORE_API IAutomationLatentCommand : public TSharedFromThis<IAutomationLatentCommand>
{
public:
	// Virtual because commands are held through pointers to this base class, and derived members
	// such as a stored function must be destroyed with them.
	virtual ~IAutomationLatentCommand() = default;

	// Called once per frame until it returns true.
	virtual bool Update() = 0;

protected:
	// Seconds on the engine's clock since the first Update.
	double GetCurrentRunTime() const;

private:
	// Lets the framework reach the private InternalUpdate, which derived commands cannot call;
	// they implement Update instead.
	friend class FAutomationTestFramework;

	bool InternalUpdate();

	// Has a meaning only once bStarted is true, as 0.0 alone cannot tell an unstarted command from
	// one started at time zero.
	double StartTime = 0.0;
	bool bStarted = false;
};

// Runs a function every frame until it returns true.
class CORE_API FFunctionLatentCommand : public IAutomationLatentCommand
{
public:
	// The function is moved in with its captures and runs in frames after RunTest has returned, so
	// it must not capture local variables of RunTest by reference.
	explicit FFunctionLatentCommand(TFunction<bool()> InLatentPredicate) : LatentPredicate(MoveTemp(InLatentPredicate))
	{
	}
	virtual bool Update() override;

private:
	TFunction<bool()> LatentPredicate;
};

// Runs a function once, when Delay seconds have passed on the engine's clock.
class CORE_API FDelayedFunctionLatentCommand : public IAutomationLatentCommand
{
public:
	// The delay is in seconds, a tenth of a second by default. The callback returns nothing, so
	// unlike the predicate of FFunctionLatentCommand it cannot ask to be called again. Its
	// captures must likewise outlive RunTest.
	explicit FDelayedFunctionLatentCommand(TFunction<void()> InCallback, float InDelay = 0.1f)
		: Callback(MoveTemp(InCallback)), Delay(InDelay)
	{
	}
	virtual bool Update() override;

private:
	TFunction<void()> Callback;
	float Delay;
};

/**
 * The registry of every test of the loaded modules, and the runner of one test at a time on the game thread.
 */
class CORE_API FAutomationTestFramework
{
public:
	// The way to reach the framework from outside, since the constructor is private and copying is
	// deleted.
	static FAutomationTestFramework& Get();

	FAutomationTestFramework(const FAutomationTestFramework&) = delete;
	FAutomationTestFramework& operator=(const FAutomationTestFramework&) = delete;

	// False when a test of that name is registered already.
	bool RegisterAutomationTest(const FString& InTestNameToRegister, FAutomationTestBase* InTestToRegister);
	// Looks the test up by name; the private overload takes the instance instead.
	bool UnregisterAutomationTest(const FString& InTestNameToUnregister);
	bool ContainsTest(const FString& InTestName) const;

	// Which suites GetValidTestNames offers (default: all of them).
	void SetRequestedTestFilter(const EAutomationTestFlags InRequestedTestFlags);
	// The enabled tests that run in this application's context and requested suites, by full test path.
	void GetValidTestNames(TArray<FAutomationTestInfo>& TestInfo) const;

	// InTestToRun is the registered test name, then a space and the test's parameter when it has one.
	void StartTestByName(const FString& InTestToRun, const int32 InRoleIndex,
		const FString& InFullTestPath = FString());
	// Ends the test that StartTestByName began; returns whether it passed. Latent commands still queued are dropped
	// and fail the test.
	bool StopTest(FAutomationTestExecutionInfo& OutExecutionInfo);

	// Takes a shared pointer, so the queued command stays alive after the code that created it has
	// returned. Commands run in order, so one that never finishes holds up those behind it.
	void EnqueueLatentCommand(TSharedPtr<IAutomationLatentCommand> NewCommand);
	// Updates the queued commands in order until one is not done yet; true when none is left.
	bool ExecuteLatentCommands();
	FAutomationTestBase* GetCurrentTest() const;

private:
	// Gives the test base class access to the private members, among them the overload that
	// unregisters by instance.
	friend class FAutomationTestBase;

	class FTestOutputDevice;

	FAutomationTestFramework();
	// Identifies a test by its address, which can tell apart two instances that carry the same
	// name.
	void UnregisterAutomationTest(const FAutomationTestBase* InTest);
	void HandleLoggedMessage(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category);

	// The framework's data lives behind a pointer to a type that is only declared here, so
	// changing it does not force code that includes this header to be rebuilt.
	struct FImpl;
	FImpl* Impl;
};

// Declares RunTest but does not define it: the use of the macro is followed by the body of
// TClass::RunTest. The flags must be a constant expression, because both static_asserts evaluate
// them, and PrettyName must be a string literal for TEXT. The class name doubles as the registered
// name, so it has to be unique among tests. The instance sits in an unnamed namespace, and its
// constructor runs during static initialisation. The file and line reported are those of the
// macro's use.
#define IMPLEMENT_SIMPLE_AUTOMATION_TEST(TClass, PrettyName, TFlags)                                                \
	static_assert(!!((TFlags) & EAutomationTestFlags::ApplicationContextMask),                                      \
		#TClass " names no application context, so it would never run");                                            \
	static_assert(std::has_single_bit(static_cast<uint32>((TFlags) & EAutomationTestFlags::FilterMask)),            \
		#TClass " must name exactly one filter");                                                                   \
	class TClass : public FAutomationTestBase                                                                       \
	{                                                                                                               \
	public:                                                                                                         \
		TClass(const FString& InName) : FAutomationTestBase(InName, false)                                          \
		{                                                                                                           \
		}                                                                                                           \
		virtual EAutomationTestFlags GetTestFlags() const override                                                  \
		{                                                                                                           \
			return TFlags;                                                                                          \
		}                                                                                                           \
		virtual bool IsStressTest() const override                                                                  \
		{                                                                                                           \
			return false;                                                                                           \
		}                                                                                                           \
		virtual uint32 GetRequiredDeviceNum() const override                                                        \
		{                                                                                                           \
			return 1;                                                                                               \
		}                                                                                                           \
		virtual FString GetTestSourceFileName() const override                                                      \
		{                                                                                                           \
			return FString(__FILE__);                                                                               \
		}                                                                                                           \
		virtual int32 GetTestSourceFileLine() const override                                                        \
		{                                                                                                           \
			return __LINE__;                                                                                        \
		}                                                                                                           \
		virtual FString GetBeautifiedTestName() const override                                                      \
		{                                                                                                           \
			return TEXT(PrettyName);                                                                                \
		}                                                                                                           \
                                                                                                                    \
	protected:                                                                                                      \
		virtual void GetTests(TArray<FString>& OutBeautifiedNames, TArray<FString>& OutTestCommands) const override \
		{                                                                                                           \
			OutBeautifiedNames.Add(GetBeautifiedTestName());                                                        \
			OutTestCommands.Add(FString());                                                                         \
		}                                                                                                           \
		virtual bool RunTest(const FString& Parameters) override;                                                   \
	};                                                                                                              \
	namespace                                                                                                       \
	{                                                                                                               \
		TClass TClass##AutomationTestInstance(TEXT(#TClass));                                                       \
	}

// Leaves out the final semicolon, which the user writes, and the body of CommandName::Update,
// which must be defined separately.
#define DEFINE_LATENT_AUTOMATION_COMMAND(CommandName)   \
	class CommandName : public IAutomationLatentCommand \
	{                                                   \
	public:                                             \
		virtual bool Update() override;                 \
	}

// The argument is stored under the name ParamName for use in Update. The command outlives the
// function that queues it, so a pointer or reference type needs a target that lives just as long.
#define DEFINE_LATENT_AUTOMATION_COMMAND_ONE_PARAMETER(CommandName, ParamType, ParamName) \
	class CommandName : public IAutomationLatentCommand                                   \
	{                                                                                     \
	public:                                                                               \
		explicit CommandName(ParamType InputParam) : ParamName(InputParam)                \
		{                                                                                 \
		}                                                                                 \
		virtual bool Update() override;                                                   \
                                                                                          \
	private:                                                                              \
		ParamType ParamName;                                                              \
	}

// A type with a comma outside parentheses, such as a map of two types, would be split into two
// macro arguments; give it an alias first.
#define DEFINE_LATENT_AUTOMATION_COMMAND_TWO_PARAMETER(CommandName, ParamType0, ParamName0, ParamType1, ParamName1)    \
	class CommandName : public IAutomationLatentCommand                                                                \
	{                                                                                                                  \
	public:                                                                                                            \
		CommandName(ParamType0 InputParam0, ParamType1 InputParam1) : ParamName0(InputParam0), ParamName1(InputParam1) \
		{                                                                                                              \
		}                                                                                                              \
		virtual bool Update() override;                                                                                \
                                                                                                                       \
	private:                                                                                                           \
		ParamType0 ParamName0;                                                                                         \
		ParamType1 ParamName1;                                                                                         \
	}

// Parameters are given as alternating types and names, and the constructor takes its values in
// that same order.
#define DEFINE_LATENT_AUTOMATION_COMMAND_THREE_PARAMETER(CommandName, ParamType0, ParamName0, ParamType1, ParamName1, \
	ParamType2, ParamName2)                                                                                           \
	class CommandName : public IAutomationLatentCommand                                                               \
	{                                                                                                                 \
	public:                                                                                                           \
		CommandName(ParamType0 InputParam0, ParamType1 InputParam1, ParamType2 InputParam2)                           \
			: ParamName0(InputParam0), ParamName1(InputParam1), ParamName2(InputParam2)                               \
		{                                                                                                             \
		}                                                                                                             \
		virtual bool Update() override;                                                                               \
                                                                                                                      \
	private:                                                                                                          \
		ParamType0 ParamName0;                                                                                        \
		ParamType1 ParamName1;                                                                                        \
		ParamType2 ParamName2;                                                                                        \
	}

// ClassDeclaration is pasted after new, so it is a class name with its constructor arguments, such
// as FWait(2.0f). The expansion ends with its own semicolon, so put braces around it in an if that
// has an else.
#define ADD_LATENT_AUTOMATION_COMMAND(ClassDeclaration) \
	FAutomationTestFramework::Get().EnqueueLatentCommand(MakeShareable(new ClassDeclaration));
