/*
 * Follows windows from opening to closing, with the request panel as content. Closing is normally
 * a request that the next tick carries out, so many tests check the state both before and after a
 * tick. Replies are posted to the game thread's queue, which the driver also runs. Other tests
 * cover close overrides, child windows, activation order and declared arguments.
 */
#include "Async/Async.h"
#include "SlateTestFixture.h"
#include "TestWidgets.h"

class FWindowTest : public FSlateTest
{
};

TEST_F(FWindowTest, ClosedWithARequestInFlightReleasesItsWidgetsAndDropsTheReply)
{
	FPendingRequest Request;
	TWeakPtr<SRequestPanel> WeakPanel;
	TArray<FString> ClosedTitles;
	// The window is held for the whole test while the panel is held strongly only inside the block
	// below. After that block the window's content is what keeps the panel alive, so WeakPanel
	// shows when the window lets go.
	TSharedPtr<SWindow> Window;
	{
		const TSharedRef<SRequestPanel> Panel = SNew(SRequestPanel).Request(&Request);
		WeakPanel = Panel;
		Window = OpenWindow(Panel, TEXT("Uploads"));
	}
	Window->SetOnWindowClosed(FOnWindowClosed::CreateLambda(
		[&ClosedTitles](const TSharedRef<SWindow>& Closed) { ClosedTitles.Add(Closed->GetTitle().ToString()); }));
	ASSERT_TRUE(Driver.ClickButton(Window.ToSharedRef(), TEXT("Send")));
	EXPECT_TRUE(Driver.ReadText(WeakPanel.Pin()->Status.ToSharedRef()).Equals(TEXT("sending")));

	// The reply reaches the game thread's queue while the window is being closed.
	TOptional<bool> bDelivered;
	AsyncTask(ENamedThreads::GameThread,
		[&Request, &bDelivered]() { bDelivered = Request.OnComplete.ExecuteIfBound(); });
	Driver.CloseWindow(Window.ToSharedRef());
	EXPECT_TRUE(Driver.IsOpen(Window.ToSharedRef())) << "closing waits for the next tick";
	Driver.Tick();

	EXPECT_FALSE(Driver.IsOpen(Window.ToSharedRef()));
	EXPECT_EQ(ClosedTitles, TArray<FString>{TEXT("Uploads")});
	EXPECT_FALSE(WeakPanel.IsValid()) << "the window still exists, but its widgets are gone";
	// The completion was bound weakly to the panel, so once the panel is gone ExecuteIfBound
	// returns false instead of calling OnReply.
	EXPECT_EQ(bDelivered, TOptional<bool>(false));
	EXPECT_TRUE(Driver.GetOpenWindows().IsEmpty());
}

TEST_F(FWindowTest, AReplyToAnOpenWindowArrivesThroughTheEngineLoop)
{
	FPendingRequest Request;
	TSharedPtr<SRequestPanel> Panel;
	const TSharedRef<SWindow> Window = OpenWindow(SAssignNew(Panel, SRequestPanel).Request(&Request));
	ASSERT_TRUE(Driver.ClickButton(Window, TEXT("Send")));
	AsyncTask(ENamedThreads::GameThread, [&Request]() { Request.OnComplete.ExecuteIfBound(); });
	// Posting the task does not run it; the reply waits until the driver advances the loop.
	EXPECT_EQ(Panel->Replies, 0);

	Driver.AdvanceTime(0.1);
	EXPECT_EQ(Panel->Replies, 1);
	EXPECT_TRUE(Driver.ReadText(Panel->Status.ToSharedRef()).Equals(TEXT("done")));
}

TEST_F(FWindowTest, ACloseOverrideDecidesWhetherTheWindowCloses)
{
	bool bAllowClose = false;
	int32 Asked = 0;
	const TSharedRef<SWindow> Window = OpenWindow(SNew(SRequestPanel));
	Window->SetRequestDestroyWindowOverride(
		FRequestDestroyWindowOverride::CreateLambda([&](const TSharedRef<SWindow>& Closing)
	{
		++Asked;
		if (bAllowClose)
		{
			// This call only queues the window and does not consult the override again, so the
			// override can use it to approve the close without recursing.
			FSlateApplication::Get().RequestDestroyWindow(Closing);
		}
	}));

	Driver.CloseWindow(Window);
	Driver.Tick();
	EXPECT_TRUE(Driver.IsOpen(Window));
	bAllowClose = true;
	Driver.CloseWindow(Window);
	Driver.Tick();
	EXPECT_FALSE(Driver.IsOpen(Window));
	// Both close attempts asked the override: the first was refused and left the window open, the
	// second was approved.
	EXPECT_EQ(Asked, 2);
}

TEST_F(FWindowTest, ChildWindowsCloseWithTheirParentFirst)
{
	TArray<FString> Order;
	auto Record = [&Order](const TSharedRef<SWindow>& Closed) { Order.Add(Closed->GetTitle().ToString()); };
	const TSharedRef<SWindow> Root = OpenWindow(SNew(SRequestPanel), TEXT("Root"));
	const TSharedRef<SWindow> Child =
		FSlateApplication::Get().AddWindowAsNativeChild(SNew(SWindow).Title(FText::FromString(TEXT("Child"))), Root);
	// Both windows share one recorder, so Order shows the sequence across the two of them.
	Root->GetOnWindowClosedEvent().AddLambda(Record);
	Child->GetOnWindowClosedEvent().AddLambda(Record);

	EXPECT_EQ(Child->GetParentWindow(), Root.ToSharedPtr());
	EXPECT_EQ(Driver.GetOpenWindows().Num(), 2);
	FSlateApplication::Get().RequestDestroyWindow(Root);
	Driver.Tick();
	// Only Root was asked to close. Its children are destroyed before its own closed event fires,
	// which puts Child first.
	EXPECT_EQ(Order, (TArray<FString>{TEXT("Child"), TEXT("Root")}));
	EXPECT_FALSE(Driver.IsOpen(Child));
}

TEST_F(FWindowTest, CleanUpDestroysEveryWindowWithoutAskingItsOverride)
{
	const TSharedRef<SWindow> Guarded = OpenWindow(SNew(SRequestPanel), TEXT("Guarded"));
	// An empty override never passes the request on, so an ordinary close would leave this window
	// open for good.
	Guarded->SetRequestDestroyWindowOverride(
		FRequestDestroyWindowOverride::CreateLambda([](const TSharedRef<SWindow>&) {}));
	FSlateApplication::Get().AddWindowAsNativeChild(SNew(SWindow), Guarded);
	OpenWindow(SNew(SRequestPanel), TEXT("Plain"));

	Driver.DestroyAllWindows();
	EXPECT_TRUE(Driver.GetOpenWindows().IsEmpty()) << ToUtf8(Driver.DumpAllWindows());
}

TEST_F(FWindowTest, KnowsTheWindowOfAWidgetAndTheActiveWindow)
{
	TSharedPtr<SRequestPanel> Panel;
	const TSharedRef<SWindow> First = OpenWindow(SAssignNew(Panel, SRequestPanel), TEXT("First"));
	const TSharedRef<SWindow> Second = OpenWindow(SNew(SRequestPanel), TEXT("Second"));

	// The text block sits several parents below the window, so this covers the climb through the
	// button panel's layout.
	EXPECT_EQ(FSlateApplication::Get().FindWidgetWindow(Panel->Status.ToSharedRef()), First.ToSharedPtr());
	// Second was opened last and so became the active window.
	EXPECT_EQ(FSlateApplication::Get().GetActiveTopLevelWindow(), Second.ToSharedPtr());
	First->BringToFront();
	EXPECT_EQ(FSlateApplication::Get().GetActiveTopLevelWindow(), First.ToSharedPtr());
	EXPECT_EQ(First->GetBringToFrontCount(), 1);

	First->DestroyWindowImmediately();
	// The search starts at the widget itself, so a window is its own answer.
	EXPECT_EQ(FSlateApplication::Get().FindWidgetWindow(Second), Second.ToSharedPtr());
	// Destroying First removes it from the activation order, and the most recent window still open
	// takes over.
	EXPECT_EQ(FSlateApplication::Get().GetActiveTopLevelWindow(), Second.ToSharedPtr());
	EXPECT_EQ(Driver.FindWindow(TEXT("Second")), Second.ToSharedPtr());
	EXPECT_FALSE(Driver.FindWindow(TEXT("First")).IsValid());
}

TEST_F(FWindowTest, KeepsTheArgumentsItWasDeclaredWith)
{
	// clang-format off
	const TSharedRef<SWindow> Window = SNew(SWindow)
		.Title(FText::FromString(TEXT("Settings")))
		.ClientSize(FVector2D(1080.0, 760.0))
		.MinWidth(760.0f)
		.MinHeight(480.0f)
		.SizingRule(ESizingRule::FixedSize)
		.SupportsMaximize(false)
		.SupportsMinimize(false);
	// clang-format on

	EXPECT_TRUE(Window->GetTitle().ToString().Equals(TEXT("Settings")));
	EXPECT_EQ(Window->GetClientSizeInScreen(), FVector2D(1080.0, 760.0));
	EXPECT_EQ(Window->GetSizeLimits().GetMinWidth().Get(0.0f), 760.0f);
	EXPECT_EQ(Window->GetSizeLimits().GetMinHeight().Get(0.0f), 480.0f);
	// No maximum was declared, so the limit stays unset rather than becoming zero.
	EXPECT_FALSE(Window->GetSizeLimits().GetMaxWidth().IsSet());
	EXPECT_EQ(Window->GetSizingRule(), ESizingRule::FixedSize);
	EXPECT_FALSE(Window->HasMaximizeBox());
	EXPECT_FALSE(Window->HasMinimizeBox());
	EXPECT_TRUE(Window->HasCloseBox());
}
