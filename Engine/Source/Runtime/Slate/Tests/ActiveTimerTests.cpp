/*
 * Checks when active timers run, using a panel that records the time and delta of each call. Time
 * moves through Driver.AdvanceTime, so runs can be compared with exact due times.
 */
#include "HAL/PlatformTime.h"
#include "SlateTestFixture.h"
#include "TestWidgets.h"

namespace
{
	class STickingPanel : public SCompoundWidget
	{
	public:
		SLATE_BEGIN_ARGS(STickingPanel)
			{
			}
		SLATE_END_ARGS()

		void Construct(const FArguments& InArgs, float Period, int32 InStopAfter)
		{
			StopAfter = InStopAfter;
			RegisterActiveTimer(Period, FWidgetActiveTimerDelegate::CreateSP(this, &STickingPanel::OnTick));
		}

		EActiveTimerReturnType OnTick(double InCurrentTime, float InDeltaTime)
		{
			Times.Add(InCurrentTime);
			Deltas.Add(InDeltaTime);
			// The current run has already been added, so it counts: with StopAfter 3, runs one and
			// two continue and run three stops.
			return Times.Num() >= StopAfter ? EActiveTimerReturnType::Stop : EActiveTimerReturnType::Continue;
		}

		TArray<double> Times;
		TArray<float> Deltas;
		int32 StopAfter = 0;
	};
}

class FActiveTimerTest : public FSlateTest
{
};

TEST_F(FActiveTimerTest, RunsAtItsPeriodOnTheTestClockUntilItStops)
{
	const double Start = FPlatformTime::Seconds();
	TSharedPtr<STickingPanel> Panel;
	OpenWindow(SAssignNew(Panel, STickingPanel, 0.5f, 3));

	// Stops just short of the 0.5 second period, to show that the timer does not run at
	// registration or early.
	Driver.AdvanceTime(0.49);
	EXPECT_TRUE(Panel->Times.IsEmpty());
	// Brings the total to 3.0 seconds, enough for six periods, so finding three runs shows that
	// Stop was obeyed.
	Driver.AdvanceTime(2.51);

	ASSERT_EQ(Panel->Times.Num(), 3);
	for (int32 Index = 0; Index < 3; ++Index)
	{
		// Expects 0.5, 1.0 and 1.5 seconds after Start: each run sees its own due time, even
		// though the clock was moved in one large step.
		EXPECT_NEAR(Panel->Times[Index] - Start, 0.5 * (Index + 1), 1.0e-6);
		EXPECT_NEAR(Panel->Deltas[Index], 0.5f, 1.0e-5f);
	}
	EXPECT_FALSE(Panel->HasRegisteredActiveTimers());
}

TEST_F(FActiveTimerTest, RunsOnlyInAnOpenWindowAndEndsWithItsWidget)
{
	TSharedPtr<STickingPanel> Outside = SNew(STickingPanel, 0.5f, 100);
	TSharedPtr<STickingPanel> Inside;
	const TSharedRef<SWindow> Window = OpenWindow(SAssignNew(Inside, STickingPanel, 0.5f, 100));
	Driver.AdvanceTime(1.0);
	EXPECT_TRUE(Outside->Times.IsEmpty());
	EXPECT_EQ(Inside->Times.Num(), 2);

	const TWeakPtr<STickingPanel> WeakInside = Inside;
	// The test's own strong pointer must go first, or the weak pointer below would stay valid
	// whatever the window does.
	Inside.Reset();
	Driver.CloseWindow(Window);
	Driver.AdvanceTime(1.0);
	EXPECT_FALSE(WeakInside.IsValid());
	// Outside is still alive here and its timer never ran, yet it must not count as a pending
	// timer.
	EXPECT_FALSE(FSlateApplication::Get().GetNextActiveTimerTime().IsSet());
}
