/*
 * Gives Slate tests a shared base with a manual clock, a driver and a helper that opens windows,
 * plus a string conversion for failure messages.
 */
#pragma once

#include "CoreMinimal.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/StandInClock.h"
#include "Testing/SlateTestDriver.h"
#include "Widgets/SWindow.h"

#include <gtest/gtest.h>

#include <string>

inline std::string ToUtf8(const FString& Text)
{
	/* The converted buffer lasts only for this expression, so the text is copied out. */
	return std::string(TCHAR_TO_UTF8(*Text));
}

/** A fresh Slate application on the manual clock for each test. */
class FSlateTest : public ::testing::Test
{
protected:
	void TearDown() override { FSlateApplication::Shutdown(); }

	TSharedRef<SWindow> OpenWindow(const TSharedRef<SWidget>& Content, const TCHAR* Title = TEXT("Test window"))
	{
		return FSlateApplication::Get().AddWindow(
			SNew(SWindow).Title(FText::FromString(Title)).ClientSize(FVector2D(400.0, 300.0))[Content]);
	}

	FScopedManualClock Clock;
	FSlateTestDriver Driver;
};
