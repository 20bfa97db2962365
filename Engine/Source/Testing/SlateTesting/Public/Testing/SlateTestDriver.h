#pragma once

#include "CoreMinimal.h"
#include "Misc/MessageDialogScript.h"
#include "Styling/SlateColor.h"
#include "Styling/SlateTypes.h"
#include "Types/SlateEnums.h"

class SWidget;
class SWindow;

/**
 * Stand-in only (not an engine API): drives the headless widget tree from a test the way a user would.
 *
 *   FSlateTestDriver Driver;
 *   TSharedRef<SWindow> Window = ...open the tool's window...;
 *   TSharedPtr<SButton> Login = Driver.FindWithText<SButton>(Window, TEXT("登录"));
 *   Driver.Type(Driver.FindWithToolTip<SEditableTextBox>(Window, TEXT("账号")).ToSharedRef(), TEXT("alice"));
 *   TestTrue(TEXT("clicked"), Driver.Click(Login.ToSharedRef()));
 *   Driver.AdvanceTime(1.0);
 *   TestEqual(TEXT("status"), Driver.ReadText(Status.ToSharedRef()), TEXT("登录成功"));
 *   AddInfo(Driver.DumpWindow(Window));
 *
 * Finding walks a widget and its descendants in order. "Own text" is what a widget shows itself: a text block's
 * text, a text box's text, a window's title. A widget "with text" shows it itself or somewhere inside it, so a
 * button is found by its label. Clicks, typing and picks reach a widget only when it and all its ancestors are
 * enabled and visible; they report whether they reached it.
 */
class SLATETESTING_API FSlateTestDriver
{
public:
	/** Starts the Slate application when it is not running yet. */
	FSlateTestDriver();

	static TArray<TSharedRef<SWidget>> FindAll(const TSharedRef<SWidget>& Root,
		TFunctionRef<bool(const TSharedRef<SWidget>&)> Predicate);
	static TSharedPtr<SWidget> FindFirst(const TSharedRef<SWidget>& Root,
		TFunctionRef<bool(const TSharedRef<SWidget>&)> Predicate);

	template <typename WidgetType>
	static TArray<TSharedRef<WidgetType>> FindAllOfType(const TSharedRef<SWidget>& Root)
	{
		TArray<TSharedRef<WidgetType>> Result;
		for (const TSharedRef<SWidget>& Widget : FindAll(Root, [](const TSharedRef<SWidget>& Candidate)
		{ return dynamic_cast<WidgetType*>(&Candidate.Get()) != nullptr; }))
		{
			Result.Add(StaticCastSharedRef<WidgetType>(Widget));
		}
		return Result;
	}

	template <typename WidgetType>
	static TSharedPtr<WidgetType> FindByType(const TSharedRef<SWidget>& Root)
	{
		return Cast<WidgetType>(FindFirst(Root, [](const TSharedRef<SWidget>& Candidate)
		{ return dynamic_cast<WidgetType*>(&Candidate.Get()) != nullptr; }));
	}

	/** The first widget declared as TypeName (the name given to SNew, "SButton"). */
	static TSharedPtr<SWidget> FindByTypeName(const TSharedRef<SWidget>& Root, FName TypeName);

	/** The first WidgetType that shows Text itself or somewhere inside it. */
	template <typename WidgetType = SWidget>
	static TSharedPtr<WidgetType> FindWithText(const TSharedRef<SWidget>& Root, const FString& Text)
	{
		return Cast<WidgetType>(FindFirst(Root, [&Text](const TSharedRef<SWidget>& Candidate)
		{ return dynamic_cast<WidgetType*>(&Candidate.Get()) != nullptr && ShowsText(Candidate, Text); }));
	}

	template <typename WidgetType = SWidget>
	static TSharedPtr<WidgetType> FindWithToolTip(const TSharedRef<SWidget>& Root, const FString& ToolTip)
	{
		return Cast<WidgetType>(FindFirst(Root, [&ToolTip](const TSharedRef<SWidget>& Candidate)
		{ return dynamic_cast<WidgetType*>(&Candidate.Get()) != nullptr && HasToolTip(Candidate, ToolTip); }));
	}

	template <typename WidgetType = SWidget>
	static TSharedPtr<WidgetType> FindWithTag(const TSharedRef<SWidget>& Root, FName Tag)
	{
		return Cast<WidgetType>(FindFirst(Root, [Tag](const TSharedRef<SWidget>& Candidate)
		{ return dynamic_cast<WidgetType*>(&Candidate.Get()) != nullptr && HasTag(Candidate, Tag); }));
	}

	/** What the widget shows itself; empty for widgets without text of their own. */
	static FText GetOwnText(const TSharedRef<SWidget>& Widget);
	/** The widget's own text, or the first text shown inside it (a button's label). */
	static FString ReadText(const TSharedRef<SWidget>& Widget);
	/** The colour of a text block, the tint of a button, image or separator, the background of a border. */
	static FSlateColor ReadColor(const TSharedRef<SWidget>& Widget);
	/** The fraction of a progress bar. */
	static TOptional<float> ReadPercent(const TSharedRef<SWidget>& Widget);

	/** Enabled here and in every ancestor, visible here and in every ancestor, and not hidden from the pointer. */
	static bool CanInteract(const TSharedRef<SWidget>& Widget);

	/** Clicks a button, or a check box (which toggles it). */
	static bool Click(const TSharedRef<SWidget>& Widget);
	/** Clicks the first button that shows Text; false when there is none or it cannot be clicked. */
	static bool ClickButton(const TSharedRef<SWidget>& Root, const FString& Text);
	static bool Hover(const TSharedRef<SWidget>& Button);
	static bool Unhover(const TSharedRef<SWidget>& Button);
	/** Types into a text box and commits the text as Enter would, unless CommitMethod is unset. */
	static bool Type(const TSharedRef<SWidget>& TextBox, const FString& Text,
		TOptional<ETextCommit::Type> CommitMethod = ETextCommit::OnEnter);
	/** Clicks a check box until it shows State; false when it cannot be clicked. */
	static bool SetChecked(const TSharedRef<SWidget>& CheckBox, ECheckBoxState State);
	/** Opens a combo box and picks the item at Index. */
	static bool PickItem(const TSharedRef<SWidget>& ComboBox, int32 Index);
	/** Opens a combo box and picks the first item whose list entry shows Text. */
	static bool PickItem(const TSharedRef<SWidget>& ComboBox, const FString& Text);
	/** The texts of a combo box's list entries, in order. */
	static TArray<FString> ListItems(const TSharedRef<SWidget>& ComboBox);

	/** Every open window, top-level windows first, each followed by its child windows. */
	static TArray<TSharedRef<SWindow>> GetOpenWindows();
	static TSharedPtr<SWindow> FindWindow(const FString& Title);
	static bool IsOpen(const TSharedRef<SWindow>& Window);
	/** The user closes the window from its title bar: the window's close override decides. */
	static void CloseWindow(const TSharedRef<SWindow>& Window);
	/** Clean-up after a test: every open window is destroyed now, without asking close overrides. */
	static void DestroyAllWindows();

	/** What the user does in the next modal window; handlers are used in the order they were given. */
	void ExpectModalWindow(TFunction<void(const TSharedRef<SWindow>&)> Handler);
	/** Unexpected modal windows and modal windows left open since the last call. */
	TArray<FString> TakeProblems();

	/** The answer the user gives to the next message dialog (FMessageDialog::Open); answers are used in order. */
	static void AnswerNextMessageDialog(EAppReturnType::Type Answer) { FMessageDialogScript::AddAnswer(Answer); }
	/** Every message dialog shown since the dialog script was last reset, oldest first. */
	static TArray<FShownMessageDialog> GetShownMessageDialogs() { return FMessageDialogScript::GetShown(); }

	/**
	 * Runs the engine loop (FStandInEngineLoop) for Seconds on the manual clock: frames of at most FrameSeconds, with
	 * a frame exactly when an active timer is due. Each frame ticks the core ticker and Slate and runs the game
	 * thread's queue (AsyncTask, HTTP completions).
	 */
	void AdvanceTime(double Seconds);
	/** One frame without moving the clock: queued game-thread tasks run, windows waiting to close close. */
	void Tick();
	void SetFrameSeconds(double InFrameSeconds) { FrameSeconds = InFrameSeconds; }

	/** The window and its widgets as indented text, one widget a line, for failure messages. */
	static FString DumpWidget(const TSharedRef<SWidget>& Root);
	static FString DumpWindow(const TSharedRef<SWindow>& Window);
	static FString DumpAllWindows();

private:
	template <typename WidgetType>
	static TSharedPtr<WidgetType> Cast(const TSharedPtr<SWidget>& Widget)
	{
		return Widget.IsValid() ? StaticCastSharedRef<WidgetType>(Widget.ToSharedRef()).ToSharedPtr() : nullptr;
	}

	static bool ShowsText(const TSharedRef<SWidget>& Widget, const FString& Text);
	static bool HasToolTip(const TSharedRef<SWidget>& Widget, const FString& ToolTip);
	static bool HasTag(const TSharedRef<SWidget>& Widget, FName Tag);

	double FrameSeconds = 1.0 / 60.0;
};
