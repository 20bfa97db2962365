/*
 * Registers console variables through scoped owner objects and checks them both through those
 * owners and through the process-wide IConsoleManager. A variable is reached by name, set from
 * text or a typed value, and read back as any of several types. Names stay registered while their
 * owner lives, so the variables are locals with names of their own.
 */
#include "CoreMinimal.h"
#include "HAL/IConsoleManager.h"

#include "CoreTestText.h"

#include <gtest/gtest.h>

#include <thread>

TEST(ConsoleVariables, RegisterFindAndReadAcrossTypes)
{
	TAutoConsoleVariable<bool> Enable(TEXT("test.Cvar.Enable"), true, TEXT("有効 / Enable"));
	TAutoConsoleVariable<float> Thickness(TEXT("test.Cvar.Thickness"), 1.0f, TEXT("Thickness"));
	TAutoConsoleVariable<int32> MaxAge(TEXT("test.Cvar.MaxAge"), 60, TEXT("Frames"), ECVF_Default);
	TAutoConsoleVariable<FString> Label(TEXT("test.Cvar.Label"), TEXT("none"), TEXT("Label"));

	EXPECT_TRUE(Enable.GetValueOnGameThread());
	EXPECT_EQ(Thickness.GetValueOnAnyThread(), 1.0f);
	EXPECT_EQ(MaxAge.GetValueOnGameThread(), 60);
	EXPECT_EQ(ToUtf8(Label.GetValueOnAnyThread()), "none");
	EXPECT_EQ(ToUtf8(Enable->GetHelp()), "有効 / Enable");

	IConsoleVariable* Found = IConsoleManager::Get().FindConsoleVariable(TEXT("TEST.cvar.maxage"));
	// Comparing pointers shows that lookup ignores case and returns the registered variable
	// itself, not a copy.
	ASSERT_EQ(Found, MaxAge.AsVariable());
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("test.Cvar.Missing")), nullptr);
	EXPECT_EQ(IConsoleManager::Get().FindTConsoleVariableDataInt(TEXT("test.Cvar.MaxAge")), Found->AsVariableInt());
	// The typed view exists only for the variable's own type; it does not convert, unlike
	// GetFloat.
	EXPECT_EQ(Found->AsVariableFloat(), nullptr);

	// One text is set once and then read back through all four getters.
	struct FCase
	{
		IConsoleVariable* Variable;
		const TCHAR* Text;
		bool bBool;
		int32 Int;
		float Float;
		const char* String;
	};
	// Text is converted to the variable's type when set, and getters convert from that. "2" on a
	// bool becomes true, so GetInt gives 1; "7.9" on an int stores 7, so GetFloat gives 7.0. A
	// string keeps "12abc" whole, while its numeric getters read the leading 12.
	const FCase Cases[] = {
		{Enable.AsVariable(), TEXT("off"), false, 0, 0.0f, "false"},
		{Enable.AsVariable(), TEXT("2"), true, 1, 1.0f, "true"},
		{Thickness.AsVariable(), TEXT("2.5"), true, 2, 2.5f, "2.5"},
		{MaxAge.AsVariable(), TEXT("-1"), true, -1, -1.0f, "-1"},
		{MaxAge.AsVariable(), TEXT("7.9"), true, 7, 7.0f, "7"},
		{Label.AsVariable(), TEXT("12abc"), true, 12, 12.0f, "12abc"},
	};
	for (const FCase& Case : Cases)
	{
		Case.Variable->Set(Case.Text);
		EXPECT_EQ(Case.Variable->GetBool(), Case.bBool) << ToUtf8(Case.Text);
		EXPECT_EQ(Case.Variable->GetInt(), Case.Int) << ToUtf8(Case.Text);
		EXPECT_EQ(Case.Variable->GetFloat(), Case.Float) << ToUtf8(Case.Text);
		EXPECT_EQ(ToUtf8(Case.Variable->GetString()), Case.String) << ToUtf8(Case.Text);
	}
}

TEST(ConsoleVariables, TypedSetsReachEveryThreadAtOnce)
{
	TAutoConsoleVariable<float> Interval(TEXT("test.Cvar.Interval"), 1.0f, TEXT("Seconds"));
	IConsoleManager::Get().FindConsoleVariable(TEXT("test.Cvar.Interval"))->Set(0.3f);
	float SeenOnWorker = 0.0f;
	// join returns only after the worker has stored its result, so SeenOnWorker is read without a
	// race.
	std::thread([&]() { SeenOnWorker = Interval.GetValueOnAnyThread(); }).join();
	EXPECT_EQ(SeenOnWorker, 0.3f);
	Interval->Set(4);
	EXPECT_EQ(Interval.GetValueOnGameThread(), 4.0f);
}

TEST(ConsoleVariables, SetByPriorityAndReadOnly)
{
	TAutoConsoleVariable<int32> Variable(TEXT("test.Cvar.Priority"), 1, TEXT("Priority"), ECVF_ReadOnly);
	// ReadOnly refuses a change from the console, so the value stays 1, but the command line below
	// may still set it.
	Variable->Set(TEXT("2"), ECVF_SetByConsole);
	EXPECT_EQ(Variable.GetValueOnGameThread(), 1);
	Variable->Set(TEXT("3"), ECVF_SetByCommandline);
	EXPECT_EQ(Variable.GetValueOnGameThread(), 3);
	// A project setting ranks below the command line that set 3, so it is ignored.
	Variable->Set(TEXT("4"), ECVF_SetByProjectSetting);
	EXPECT_EQ(Variable.GetValueOnGameThread(), 3);
	// Without an explicit source, Set counts as code, which outranks the command line and is not
	// stopped by ReadOnly.
	Variable->Set(TEXT("5"));
	EXPECT_EQ(Variable.GetValueOnGameThread(), 5);
	EXPECT_TRUE(Variable->TestFlags(ECVF_ReadOnly));
	// The mask isolates the source bits, because the same flags word also carries ReadOnly.
	EXPECT_EQ(Variable->GetFlags() & ECVF_SetByMask, ECVF_SetByCode);
}

TEST(ConsoleVariables, ReferencesAndUnregistrationWithTheirOwner)
{
	// Declared outside the block because Ref works on this integer directly and must not outlive
	// it.
	int32 Backing = 10;
	{
		FAutoConsoleVariableRef Ref(TEXT("test.Cvar.Ref"), Backing, TEXT("Backed"));
		EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("test.Cvar.Ref"))->GetInt(), 10);
		Ref->Set(TEXT("11"));
		EXPECT_EQ(Backing, 11);
		// Written behind the variable's back: GetString must read the integer afresh rather than a
		// cached text.
		Backing = 12;
		EXPECT_EQ(ToUtf8(Ref->GetString()), "12");
		EXPECT_EQ(Ref->AsVariableInt(), nullptr);
	}
	// Leaving the block destroyed Ref, which removed its name from the manager.
	EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable(TEXT("test.Cvar.Ref")), nullptr);
	// The name is free again.
	TAutoConsoleVariable<bool> Reused(TEXT("test.Cvar.Ref"), false, TEXT("Again"));
	EXPECT_FALSE(Reused.GetValueOnGameThread());
}
