/*
 * Drives Slate widgets for tests: it searches widget trees, reads what widgets show, sends them
 * input and moves time on. Searches share one depth-first walk that visits a widget before its
 * children, so the first match is the first in tree order. Click, Hover, Type and PickItem ask
 * CanInteract first and return false when input could not reach the widget. Windows, modal
 * handlers and problems live in the Slate application, which the constructor creates if needed, so
 * make a driver before calling functions that use it.
 */
#include "Testing/SlateTestDriver.h"

#include "Framework/Application/SlateApplication.h"
#include "HAL/PlatformTime.h"
#include "HAL/StandInClock.h"
#include "Misc/StandInEngineLoop.h"
#include "Layout/Children.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/HeadlessItemPicker.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SMultiLineEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SSeparator.h"
#include "Widgets/Notifications/SProgressBar.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

#include <algorithm>

namespace
{
	// Null when the widget is not of this type. Derived types match too, and an interface such as
	// IHeadlessItemPicker can be asked for. The pointer does not keep the widget alive; the
	// caller's reference must.
	template <typename WidgetType>
	WidgetType* As(const TSharedRef<SWidget>& Widget)
	{
		return dynamic_cast<WidgetType*>(&Widget.Get());
	}

	// Children are copied out before anything is called on them: a visit may change the tree.
	TArray<TSharedRef<SWidget>> GetChildrenOf(const TSharedRef<SWidget>& Widget)
	{
		TArray<TSharedRef<SWidget>> Children;
		FChildren* WidgetChildren = Widget->GetChildren();
		for (int32 Index = 0; WidgetChildren != nullptr && Index < WidgetChildren->Num(); ++Index)
		{
			Children.Add(WidgetChildren->GetChildAt(Index));
		}
		return Children;
	}

	// False means the visitor stopped the walk, true that the whole subtree was visited. The
	// shared null widget is a placeholder, so it is passed over without calling the visitor.
	bool VisitDepthFirst(const TSharedRef<SWidget>& Widget, TFunctionRef<bool(const TSharedRef<SWidget>&)> Visitor)
	{
		if (Widget == SNullWidget::NullWidget)
		{
			return true;
		}
		if (!Visitor(Widget))
		{
			return false;
		}
		for (const TSharedRef<SWidget>& Child : GetChildrenOf(Widget))
		{
			// Passing the false up through every level ends the whole walk, remaining siblings
			// included.
			if (!VisitDepthFirst(Child, Visitor))
			{
				return false;
			}
		}
		return true;
	}

	// A template because the two kinds of text box are handled as separate types that offer the
	// same calls. A read-only box is left untouched.
	template <typename TextBoxType>
	bool TypeInto(TextBoxType& TextBox, const FString& Text, TOptional<ETextCommit::Type> CommitMethod)
	{
		if (TextBox.IsReadOnly())
		{
			return false;
		}
		TextBox.SimulateTyping(FText::FromString(Text), CommitMethod);
		return true;
	}

	bool IsPassword(const TSharedRef<SWidget>& Widget)
	{
		const SEditableTextBox* TextBox = As<SEditableTextBox>(Widget);
		return TextBox != nullptr && TextBox->IsPassword();
	}

	FString ColorToString(const FSlateColor& Color)
	{
		// A colour that is not specified outright, such as the inherited foreground, has no
		// components of its own to print.
		if (!Color.IsColorSpecified())
		{
			return TEXT("foreground");
		}
		const FLinearColor& Linear = Color.GetSpecifiedColor();
		return FString::Printf(TEXT("(%g, %g, %g, %g)"), Linear.R, Linear.G, Linear.B, Linear.A);
	}

	FString Quote(const FString& Text)
	{
		// Backslashes go first; later, the ones added by the other replacements would be doubled.
		// Line breaks become escapes so that each widget stays on one line of a dump.
		return TEXT("\"")
			+ Text.Replace(TEXT("\\"), TEXT("\\\\"))
				  .Replace(TEXT("\""), TEXT("\\\""))
				  .Replace(TEXT("\r"), TEXT("\\r"))
				  .Replace(TEXT("\n"), TEXT("\\n"))
			+ TEXT("\"");
	}

	// Gives a line such as: SButton [disabled] color=(1, 1, 1, 1) tag=Save. Visibility and enabled
	// state are the widget's own, so a child of a disabled panel is not marked.
	FString DescribeWidget(const TSharedRef<SWidget>& Widget)
	{
		const FName Type = Widget->GetType();
		FString Line = Type.IsNone() ? FString(TEXT("SWidget")) : Type.ToString();
		const FString OwnText = FSlateTestDriver::GetOwnText(Widget).ToString();
		if (!OwnText.IsEmpty())
		{
			// A password is shown as the user sees it, so dumps never carry one.
			Line += TEXT(" ") + (IsPassword(Widget) ? FString(TEXT("\"********\"")) : Quote(OwnText));
		}
		// IsVisible also holds for the hit-test-invisible kinds, so only hidden and collapsed
		// widgets are marked.
		if (!Widget->GetVisibility().IsVisible())
		{
			Line += TEXT(" [") + Widget->GetVisibility().ToString() + TEXT("]");
		}
		if (!Widget->IsEnabled())
		{
			Line += TEXT(" [disabled]");
		}
		if (const SWindow* Window = As<SWindow>(Widget))
		{
			Line += FSlateApplication::Get().IsWindowOpen(*Window) ? TEXT(" [open]") : TEXT(" [closed]");
			Line += Window->IsModalWindow() ? TEXT(" [modal]") : TEXT("");
		}
		if (const SCheckBox* CheckBox = As<SCheckBox>(Widget))
		{
			const ECheckBoxState State = CheckBox->GetCheckedState();
			Line += State == ECheckBoxState::Checked
				? TEXT(" [checked]")
				: (State == ECheckBoxState::Unchecked ? TEXT(" [unchecked]") : TEXT(" [undetermined]"));
		}
		// Limited to these two types because ReadColor answers with the foreground colour for
		// widgets it does not know, which would say nothing here.
		if (As<STextBlock>(Widget) || As<SButton>(Widget))
		{
			Line += TEXT(" color=") + ColorToString(FSlateTestDriver::ReadColor(Widget));
		}
		const TOptional<float> Percent = FSlateTestDriver::ReadPercent(Widget);
		// Unset for widgets other than progress bars, and for a bar that has no percent.
		if (Percent.IsSet())
		{
			Line += FString::Printf(TEXT(" percent=%g"), Percent.GetValue());
		}
		const FString ToolTip = Widget->GetToolTipText().ToString();
		if (!ToolTip.IsEmpty())
		{
			Line += TEXT(" tooltip=") + Quote(ToolTip);
		}
		if (!Widget->GetTag().IsNone())
		{
			Line += TEXT(" tag=") + Widget->GetTag().ToString();
		}
		return Line;
	}

	void DumpInto(const TSharedRef<SWidget>& Widget, int32 Depth, FString& Out)
	{
		if (Widget == SNullWidget::NullWidget)
		{
			return;
		}
		// Two spaces per level: a widget at depth 3 is indented by six. Hidden widgets are listed
		// as well.
		Out += FString::ChrN(Depth * 2, TEXT(' ')) + DescribeWidget(Widget) + TEXT("\n");
		for (const TSharedRef<SWidget>& Child : GetChildrenOf(Widget))
		{
			DumpInto(Child, Depth + 1, Out);
		}
	}

	// Lists each window ahead of its own child windows, at any depth.
	void CollectOpenWindows(const TArray<TSharedRef<SWindow>>& Windows, TArray<TSharedRef<SWindow>>& Out)
	{
		for (const TSharedRef<SWindow>& Window : Windows)
		{
			Out.Add(Window);
			CollectOpenWindows(Window->GetChildWindows(), Out);
		}
	}

	bool IsSameOrChildWindow(TSharedPtr<SWindow> Window, const TSharedRef<SWindow>& Ancestor)
	{
		// Climbs from Window through its parents. A null Window skips the loop and gives false.
		for (; Window.IsValid(); Window = Window->GetParentWindow())
		{
			if (Window == Ancestor)
			{
				return true;
			}
		}
		return false;
	}
}

FSlateTestDriver::FSlateTestDriver()
{
	// The application is shared: a later driver finds it initialized and uses the same windows.
	if (!FSlateApplication::IsInitialized())
	{
		FSlateApplication::Create();
	}
}

TArray<TSharedRef<SWidget>> FSlateTestDriver::FindAll(const TSharedRef<SWidget>& Root,
	TFunctionRef<bool(const TSharedRef<SWidget>&)> Predicate)
{
	TArray<TSharedRef<SWidget>> Found;
	// The visitor never stops the walk, so matches nested inside other matches are found too, and
	// Root itself can be one.
	VisitDepthFirst(Root, [&Found, &Predicate](const TSharedRef<SWidget>& Widget)
	{
		if (Predicate(Widget))
		{
			Found.Add(Widget);
		}
		return true;
	});
	return Found;
}

TSharedPtr<SWidget> FSlateTestDriver::FindFirst(const TSharedRef<SWidget>& Root,
	TFunctionRef<bool(const TSharedRef<SWidget>&)> Predicate)
{
	TSharedPtr<SWidget> Found;
	// The visitor's result means "go on", the reverse of the predicate's: a match returns false to
	// end the walk.
	VisitDepthFirst(Root, [&Found, &Predicate](const TSharedRef<SWidget>& Widget)
	{
		if (!Predicate(Widget))
		{
			return true;
		}
		Found = Widget;
		return false;
	});
	return Found;
}

TSharedPtr<SWidget> FSlateTestDriver::FindByTypeName(const TSharedRef<SWidget>& Root, FName TypeName)
{
	// Compares the exact type name, so a derived widget that reports another name is not found,
	// unlike with a cast.
	return FindFirst(Root, [TypeName](const TSharedRef<SWidget>& Widget) { return Widget->GetType() == TypeName; });
}

// Looks at the widget alone: a button gives empty text even when a text block inside it has a
// label. Use ReadText to search downwards. A password box gives its real text; the masking is done
// in DescribeWidget.
FText FSlateTestDriver::GetOwnText(const TSharedRef<SWidget>& Widget)
{
	if (const STextBlock* TextBlock = As<STextBlock>(Widget))
	{
		return TextBlock->GetText();
	}
	if (const SEditableTextBox* TextBox = As<SEditableTextBox>(Widget))
	{
		return TextBox->GetText();
	}
	if (const SMultiLineEditableTextBox* TextBox = As<SMultiLineEditableTextBox>(Widget))
	{
		return TextBox->GetText();
	}
	if (const SWindow* Window = As<SWindow>(Widget))
	{
		return Window->GetTitle();
	}
	return FText::GetEmpty();
}

FString FSlateTestDriver::ReadText(const TSharedRef<SWidget>& Widget)
{
	// The first non-empty text in tree order wins, so a titled window gives its title, not its
	// content.
	const TSharedPtr<SWidget> WithText =
		FindFirst(Widget, [](const TSharedRef<SWidget>& Candidate) { return !GetOwnText(Candidate).IsEmpty(); });
	return WithText.IsValid() ? GetOwnText(WithText.ToSharedRef()).ToString() : FString();
}

FSlateColor FSlateTestDriver::ReadColor(const TSharedRef<SWidget>& Widget)
{
	if (const STextBlock* TextBlock = As<STextBlock>(Widget))
	{
		return TextBlock->GetColorAndOpacity();
	}
	// Must stay ahead of the border test: in Slate SButton derives from SBorder, so a button would
	// otherwise report its border background. This is the button's own tint, not its label's
	// colour.
	if (const SButton* Button = As<SButton>(Widget))
	{
		return Button->GetButtonColorAndOpacity();
	}
	if (const SBorder* Border = As<SBorder>(Widget))
	{
		return Border->GetBorderBackgroundColor();
	}
	if (const SImage* Image = As<SImage>(Widget))
	{
		return Image->GetColorAndOpacity();
	}
	if (const SSeparator* Separator = As<SSeparator>(Widget))
	{
		return Separator->GetColorAndOpacity();
	}
	if (const SProgressBar* ProgressBar = As<SProgressBar>(Widget))
	{
		return ProgressBar->GetFillColorAndOpacity();
	}
	return FSlateColor::UseForeground();
}

TOptional<float> FSlateTestDriver::ReadPercent(const TSharedRef<SWidget>& Widget)
{
	const SProgressBar* ProgressBar = As<SProgressBar>(Widget);
	return ProgressBar ? ProgressBar->GetPercent() : TOptional<float>();
}

bool FSlateTestDriver::CanInteract(const TSharedRef<SWidget>& Widget)
{
	// Every ancestor has to let input through, as one disabled or collapsed panel blocks all it
	// holds. The walk ends at the topmost parent, so a widget outside any window can pass.
	for (TSharedPtr<SWidget> Current = Widget; Current.IsValid(); Current = Current->GetParentWidget())
	{
		const EVisibility Visibility = Current->GetVisibility();
		// The widget must take hits itself, while an ancestor only has to let its children take
		// them. A self-hit-test-invisible panel therefore does not block a button inside it, but
		// cannot be clicked itself.
		const bool bReachable =
			Current == Widget ? Visibility.IsHitTestVisible() : Visibility.AreChildrenHitTestVisible();
		if (!Current->IsEnabled() || !Visibility.IsVisible() || !bReachable)
		{
			return false;
		}
	}
	// While a modal window is up, only it (and its own child windows) takes input.
	const TSharedPtr<SWindow> ModalWindow = FSlateApplication::Get().GetActiveModalWindow();
	// While a modal window is up, a widget that belongs to no window is refused, because its
	// window is null.
	return !ModalWindow.IsValid()
		|| IsSameOrChildWindow(FSlateApplication::Get().FindWidgetWindow(Widget), ModalWindow.ToSharedRef());
}

// True means the click was delivered, not that it changed anything. Widgets other than buttons and
// check boxes give false.
bool FSlateTestDriver::Click(const TSharedRef<SWidget>& Widget)
{
	if (!CanInteract(Widget))
	{
		return false;
	}
	if (SButton* Button = As<SButton>(Widget))
	{
		Button->SimulateClick();
		return true;
	}
	if (SCheckBox* CheckBox = As<SCheckBox>(Widget))
	{
		CheckBox->ToggleCheckedState();
		return true;
	}
	return false;
}

bool FSlateTestDriver::ClickButton(const TSharedRef<SWidget>& Root, const FString& Text)
{
	const TSharedPtr<SButton> Button = FindWithText<SButton>(Root, Text);
	// Validity is tested first because ToSharedRef must not be called on a null pointer. No
	// matching button gives false.
	return Button.IsValid() && Click(Button.ToSharedRef());
}

bool FSlateTestDriver::Hover(const TSharedRef<SWidget>& Button)
{
	SButton* AsButton = As<SButton>(Button);
	if (AsButton == nullptr || !CanInteract(Button))
	{
		return false;
	}
	AsButton->SimulateHover(true);
	return true;
}

// Does not ask CanInteract, so the pointer can still leave a button that was disabled or hidden
// while hovered.
bool FSlateTestDriver::Unhover(const TSharedRef<SWidget>& Button)
{
	SButton* AsButton = As<SButton>(Button);
	if (AsButton == nullptr)
	{
		return false;
	}
	AsButton->SimulateHover(false);
	return true;
}

bool FSlateTestDriver::Type(const TSharedRef<SWidget>& TextBox, const FString& Text,
	TOptional<ETextCommit::Type> CommitMethod)
{
	// Covers visibility, enabled state and modal windows; TypeInto adds the read-only check.
	if (!CanInteract(TextBox))
	{
		return false;
	}
	if (SEditableTextBox* OneLine = As<SEditableTextBox>(TextBox))
	{
		return TypeInto(*OneLine, Text, CommitMethod);
	}
	if (SMultiLineEditableTextBox* MultiLine = As<SMultiLineEditableTextBox>(TextBox))
	{
		return TypeInto(*MultiLine, Text, CommitMethod);
	}
	return false;
}

bool FSlateTestDriver::SetChecked(const TSharedRef<SWidget>& CheckBox, ECheckBoxState State)
{
	const SCheckBox* AsCheckBox = As<SCheckBox>(CheckBox);
	if (AsCheckBox == nullptr)
	{
		return false;
	}
	// Undetermined goes to checked, then unchecked: two clicks reach any state a click can reach.
	for (int32 Attempt = 0; Attempt < 2 && AsCheckBox->GetCheckedState() != State; ++Attempt)
	{
		if (!Click(CheckBox))
		{
			return false;
		}
	}
	// A box already in State gives true without a click, even when disabled. Asking an unchecked
	// box for undetermined clicks it twice and gives false, as clicks do not lead there.
	return AsCheckBox->GetCheckedState() == State;
}

bool FSlateTestDriver::PickItem(const TSharedRef<SWidget>& ComboBox, int32 Index)
{
	IHeadlessItemPicker* Picker = As<IHeadlessItemPicker>(ComboBox);
	// The picker is tested before it is asked for its count. With three items, indices 0 to 2
	// pass.
	if (Picker == nullptr || Index < 0 || Index >= Picker->GetNumItems() || !CanInteract(ComboBox))
	{
		return false;
	}
	Picker->PickItem(Index);
	return true;
}

bool FSlateTestDriver::PickItem(const TSharedRef<SWidget>& ComboBox, const FString& Text)
{
	// An unknown text gives INDEX_NONE (-1), which the range check refuses. Of several items with
	// the same text, the first is picked.
	return PickItem(ComboBox, ListItems(ComboBox).IndexOfByKey(Text));
}

TArray<FString> FSlateTestDriver::ListItems(const TSharedRef<SWidget>& ComboBox)
{
	TArray<FString> Items;
	IHeadlessItemPicker* Picker = As<IHeadlessItemPicker>(ComboBox);
	for (int32 Index = 0; Picker != nullptr && Index < Picker->GetNumItems(); ++Index)
	{
		// An item without text still adds an empty entry, so positions in this list match the
		// picker's indices.
		Items.Add(ReadText(Picker->GenerateItemWidget(Index)));
	}
	return Items;
}

TArray<TSharedRef<SWindow>> FSlateTestDriver::GetOpenWindows()
{
	TArray<TSharedRef<SWindow>> Windows;
	CollectOpenWindows(FSlateApplication::Get().GetTopLevelWindows(), Windows);
	return Windows;
}

TSharedPtr<SWindow> FSlateTestDriver::FindWindow(const FString& Title)
{
	for (const TSharedRef<SWindow>& Window : GetOpenWindows())
	{
		// The whole title must match, case included. Of equal titles, the first in GetOpenWindows
		// order is returned.
		if (Window->GetTitle().ToString().Equals(Title))
		{
			return Window;
		}
	}
	return nullptr;
}

bool FSlateTestDriver::IsOpen(const TSharedRef<SWindow>& Window)
{
	return FSlateApplication::Get().IsWindowOpen(*Window);
}

void FSlateTestDriver::CloseWindow(const TSharedRef<SWindow>& Window)
{
	// Goes through the window's close request, so a handler bound to that request has its say;
	// DestroyAllWindows does not ask.
	Window->RequestDestroyWindow();
}

void FSlateTestDriver::DestroyAllWindows()
{
	// A copy, since destroying a window changes the application's own list during the loop.
	const TArray<TSharedRef<SWindow>> Windows = FSlateApplication::Get().GetTopLevelWindows();
	for (const TSharedRef<SWindow>& Window : Windows)
	{
		Window->DestroyWindowImmediately();
	}
}

// Call this before the code that opens the modal window: Slate's modal call does not return until
// that window has closed.
void FSlateTestDriver::ExpectModalWindow(TFunction<void(const TSharedRef<SWindow>&)> Handler)
{
	FSlateApplication::Get().ModalWindowHandlers.Add(MoveTemp(Handler));
}

TArray<FString> FSlateTestDriver::TakeProblems()
{
	// Moving the list out empties it, so the next call reports only problems that came up since.
	return MoveTemp(FSlateApplication::Get().Problems);
}

void FSlateTestDriver::AdvanceTime(double Seconds)
{
	checkf(FStandInClock::IsManual(), TEXT("AdvanceTime moves the manual clock; start one first (FScopedManualClock)"));
	// Keeps a rounding remainder from costing one more, tiny frame.
	constexpr double Tolerance = 1.0e-7;
	// A fixed end time, compared with the clock anew each frame, so rounding errors do not add up.
	// Zero or negative Seconds runs no frame.
	const double Target = FPlatformTime::Seconds() + Seconds;
	for (double Now = FPlatformTime::Seconds(); Target - Now > Tolerance; Now = FPlatformTime::Seconds())
	{
		double Step = std::min(FrameSeconds, Target - Now);
		const TOptional<double> NextTimer = FSlateApplication::Get().GetNextActiveTimerTime();
		// Shortens the frame to land on the next timer. If frames were 0.1 s and a timer were due
		// in 0.25 s, advancing 0.3 s would tick 0.1, 0.1, 0.05 and 0.05. A timer already due is
		// left out, as it would make the step zero or negative and the loop would not progress.
		if (NextTimer.IsSet() && NextTimer.GetValue() - Now > Tolerance && NextTimer.GetValue() - Now < Step)
		{
			Step = NextTimer.GetValue() - Now;
		}
		FStandInEngineLoop::Tick(static_cast<float>(Step));
	}
}

void FSlateTestDriver::Tick()
{
	// Runs one frame with no time passing, for work that waits for a frame and not for the clock.
	FStandInEngineLoop::Tick(0.0f);
}

FString FSlateTestDriver::DumpWidget(const TSharedRef<SWidget>& Root)
{
	FString Out;
	DumpInto(Root, 0, Out);
	return Out;
}

FString FSlateTestDriver::DumpWindow(const TSharedRef<SWindow>& Window)
{
	return DumpWidget(Window);
}

FString FSlateTestDriver::DumpAllWindows()
{
	FString Out;
	for (const TSharedRef<SWindow>& Window : GetOpenWindows())
	{
		// Child windows come as entries of their own at depth 0, not indented under their parent.
		DumpInto(Window, 0, Out);
	}
	return Out;
}

bool FSlateTestDriver::ShowsText(const TSharedRef<SWidget>& Widget, const FString& Text)
{
	return FindFirst(Widget, [&Text](const TSharedRef<SWidget>& Candidate)
	{
		// One widget must hold exactly this text, case included: "Save" does not match "Save all",
		// nor a text split over two blocks. Visibility is not considered.
		return GetOwnText(Candidate).ToString().Equals(Text);
	}).IsValid();
}

bool FSlateTestDriver::HasToolTip(const TSharedRef<SWidget>& Widget, const FString& ToolTip)
{
	// Reads this widget's own tooltip; those of its children and parents do not count.
	return Widget->GetToolTipText().ToString().Equals(ToolTip);
}

bool FSlateTestDriver::HasTag(const TSharedRef<SWidget>& Widget, FName Tag)
{
	// NAME_None matches a widget without a tag. FName comparison ignores case.
	return Widget->GetTag() == Tag;
}
