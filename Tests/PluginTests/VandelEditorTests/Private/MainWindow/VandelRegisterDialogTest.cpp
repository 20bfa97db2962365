/*
 * Drives the registration dialog that the login form's button opens, against a test server, and
 * checks the input rules, a refused name and replies that arrive late. FRegisterDialog finds the
 * dialog among the open windows by its title, types into it and closes it when the object goes out
 * of scope, so a dialog does not leak into the next count. A test builds the server world first
 * and returns if there is no server, then the login window, then the dialogs. Results are read on
 * both sides: the dialog's message line, and the login form's user box and status.
 */
#include "MainWindow/SVandelLoginWidget.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Framework/Application/SlateApplication.h"
#include "Misc/AutomationTest.h"
#include "VandelMainWindowTestFixture.h"
#include "VandelTestWorld.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	constexpr EAutomationTestFlags RegisterTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	const FString DialogTitle(TEXT("注册开发者账号"));
	const FLinearColor RegisteredColor(0.6f, 0.9f, 0.6f, 1.0f);

	/** One registration dialog, opened from the login form's button. */
	class FRegisterDialog
	{
	public:
		explicit FRegisterDialog(const FVandelMainWindowUnderTest& LoginWindow)
		{
			// Counted before the click, because other dialogs may be open already: for a second
			// dialog Before is 1 and the count must reach 2.
			const int32 Before = CountDialogs();
			LoginWindow.Click(TEXT("还没有账号？注册开发者账号"));
			// The loop does not stop at the first match, so with two dialogs open the later one in
			// the window list is kept.
			for (const TSharedRef<SWindow>& Window : FSlateTestDriver::GetOpenWindows())
			{
				if (Window->GetTitle().ToString().Equals(DialogTitle, ESearchCase::CaseSensitive))
				{
					Dialog = Window;
				}
			}
			bOpened = CountDialogs() == Before + 1;
		}

		// A refused entry leaves its dialog open, so it is destroyed here. The check is needed
		// because a success or a cancel may have closed it earlier.
		~FRegisterDialog()
		{
			if (Dialog.IsValid() && FSlateTestDriver::IsOpen(Dialog.ToSharedRef()))
			{
				FSlateApplication::Get().DestroyWindowImmediately(Dialog.ToSharedRef());
			}
		}

		static int32 CountDialogs()
		{
			return FSlateTestDriver::GetOpenWindows()
				.FilterByPredicate([](const TSharedRef<SWindow>& Window)
			{
				return Window->GetTitle().ToString().Equals(DialogTitle, ESearchCase::CaseSensitive);
			}).Num();
		}

		// Tells whether the constructor's click opened exactly one more dialog. IsOpen instead
		// asks for the state at this moment.
		bool IsOpened() const { return bOpened; }
		bool Click(const FString& Label) const { return FSlateTestDriver::ClickButton(Dialog.ToSharedRef(), Label); }
		bool IsOpen() const { return Dialog.IsValid() && FSlateTestDriver::IsOpen(Dialog.ToSharedRef()); }

		/** Types the three entries and clicks the register button. */
		void Submit(const FString& Account, const FString& Password, const FString& Confirmation) const
		{
			// The boxes are told apart by their order in the widget tree: account, password,
			// confirmation. A new box in the dialog shifts these indices.
			const TArray<TSharedRef<SEditableTextBox>> Boxes =
				FSlateTestDriver::FindAllOfType<SEditableTextBox>(Dialog.ToSharedRef());
			FSlateTestDriver::Type(Boxes[0], Account);
			FSlateTestDriver::Type(Boxes[1], Password);
			FSlateTestDriver::Type(Boxes[2], Confirmation);
			Click(TEXT("注册"));
		}

		// Joins the entries in box order, so one comparison covers them all, such as
		// "taken|secret|secret".
		FString ReadEntries() const
		{
			TArray<FString> Texts;
			for (const TSharedRef<SEditableTextBox>& Box :
				FSlateTestDriver::FindAllOfType<SEditableTextBox>(Dialog.ToSharedRef()))
			{
				Texts.Add(FSlateTestDriver::ReadText(Box));
			}
			return FString::Join(Texts, TEXT("|"));
		}

		/** The dialog's message line: its text that sits right after the confirmation row. */
		FString ReadMessage() const
		{
			const TArray<TSharedRef<STextBlock>> Texts =
				FSlateTestDriver::FindAllOfType<STextBlock>(Dialog.ToSharedRef());
			// The message line has no label of its own, so it is found by its place. A change to
			// this label's text or to the row order must be followed here.
			const int32 ConfirmLabel = Texts.IndexOfByPredicate(
				[](const TSharedRef<STextBlock>& Text) { return Text->GetText().ToString() == TEXT("确认密码"); });
			return Texts[ConfirmLabel + 1]->GetText().ToString();
		}

	private:
		// Keeps the window object alive after Slate has closed it, so IsOpen can still be asked.
		TSharedPtr<SWindow> Dialog;
		bool bOpened = false;
	};
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelRegisterInputTest, "VandelEditor.Login.RegistrationInput", RegisterTestFlags)

bool FVandelRegisterInputTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	FVandelMainWindowUnderTest LoginWindow;
	struct FCase
	{
		const TCHAR* Name;
		FString Account;
		const TCHAR* Password;
		const TCHAR* Confirmation;
		/** Empty when the input is sent to the server. */
		const TCHAR* Refusal;
	};
	// The length rule applies after trimming: " ab " has 4 characters but counts as 2, while the
	// 23 characters around the 20 b's count as 20. It counts characters and not bytes: the CJK
	// name is 10 characters, though 30 bytes in UTF-8.
	const FCase Cases[] = {
		{TEXT("two characters with blanks around"), TEXT(" ab "), TEXT("secret"), TEXT("secret"),
			TEXT("账号长度需 3-20 位")},
		{TEXT("21 characters"), FString::ChrN(21, TEXT('a')), TEXT("secret"), TEXT("secret"),
			TEXT("账号长度需 3-20 位")},
		{TEXT("5-character password"), TEXT("abc"), TEXT("12345"), TEXT("12345"), TEXT("密码至少 6 位")},
		{TEXT("confirmation differs in case"), TEXT("abc"), TEXT("Secret"), TEXT("secret"),
			TEXT("两次输入的密码不一致")},
		{TEXT("3 characters"), TEXT("abc"), TEXT("secret"), TEXT("secret"), TEXT("")},
		{TEXT("20 characters after trimming"), TEXT("  ") + FString::ChrN(20, TEXT('b')) + TEXT("\t"), TEXT("secret"),
			TEXT("secret"), TEXT("")},
		{TEXT("10 CJK characters"), TEXT("开发者账号开发者账号"), TEXT("secret"), TEXT("secret"), TEXT("")},
	};
	// The server's request list grows over the whole loop, so it is compared with a running total:
	// 0 through the four refused cases, then 1, 2 and 3.
	int32 Sent = 0;
	for (const FCase& Case : Cases)
	{
		const FString What = Case.Name;
		FRegisterDialog Dialog(LoginWindow);
		if (!TestTrue(What + TEXT(": dialog opened"), Dialog.IsOpened()))
		{
			return false;
		}
		Dialog.Submit(Case.Account, Case.Password, Case.Confirmation);
		if (FString(Case.Refusal).IsEmpty())
		{
			++Sent;
			// Read before pumping, while the reply is still outstanding; afterwards the dialog
			// closes.
			TestEqual(What + TEXT(": waiting"), Dialog.ReadMessage(), FString(TEXT("正在注册...")));
			TestTrue(What + TEXT(": the dialog closes on success"),
				PumpUntil([&Dialog]() { return !Dialog.IsOpen(); }));
			const TArray<FVandelServerRequest> Requests = World.Server->GetRequests(TEXT("/api/plugin/register"));
			// The quotes around the name make the match cover the whole JSON string, so a blank
			// left at either end would fail it.
			TestTrue(What + TEXT(": the trimmed account is sent"),
				Requests.Num() == Sent
					&& Requests.Last().GetBodyText().Contains(
						TEXT("\"") + Case.Account.TrimStartAndEnd() + TEXT("\"")));
			TestEqual(What + TEXT(": the login form takes the account"),
				FSlateTestDriver::ReadText(LoginWindow.GetUserBox()), Case.Account.TrimStartAndEnd());
			continue;
		}
		TestEqual(What + TEXT(": message"), Dialog.ReadMessage(), FString(Case.Refusal));
		TestEqual(What + TEXT(": nothing sent"), World.Server->GetRequests(TEXT("/api/plugin/register")).Num(), Sent);
	}
	TestTrue(TEXT("the login form reports the registration"),
		LoginWindow.ReadLoginStatus().StartsWith(TEXT("注册成功"), ESearchCase::CaseSensitive));
	TestEqual(TEXT("in the registration colour"), LoginWindow.ReadLoginStatusColor(), RegisteredColor);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelRegisterRefusedTest, "VandelEditor.Login.RegistrationRefused",
	RegisterTestFlags)

bool FVandelRegisterRefusedTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	World.Server->AddAccount({TEXT("taken"), TEXT("secret")});
	FVandelMainWindowUnderTest LoginWindow;
	// Gives the user box a known text, so that a refused registration overwriting it would show.
	FSlateTestDriver::Type(LoginWindow.GetUserBox(), TEXT("me"));

	FRegisterDialog First(LoginWindow);
	FRegisterDialog Second(LoginWindow);
	TestTrue(TEXT("each click opens one more dialog"), First.IsOpened() && Second.IsOpened());
	First.Submit(TEXT("taken"), TEXT("secret"), TEXT("secret"));
	TestTrue(TEXT("answered"), PumpUntil([&First]() { return First.ReadMessage() != TEXT("正在注册..."); }));
	TestEqual(TEXT("the service's message"), First.ReadMessage(), FString(TEXT("用户名已被使用")));
	TestTrue(TEXT("the dialog stays open"), First.IsOpen());
	TestEqual(TEXT("with its entries"), First.ReadEntries(), FString(TEXT("taken|secret|secret")));
	// Box and status are joined: the result is "me" only if the box kept its text and the status
	// is still empty.
	TestEqual(TEXT("the login form is untouched"),
		FSlateTestDriver::ReadText(LoginWindow.GetUserBox()) + LoginWindow.ReadLoginStatus(), FString(TEXT("me")));
	TestTrue(TEXT("the other dialog is untouched"), Second.IsOpen());
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelRegisterOutlivesDialogTest, "VandelEditor.Login.RegistrationOutlivesItsDialog",
	RegisterTestFlags)

bool FVandelRegisterOutlivesDialogTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	FVandelMainWindowUnderTest LoginWindow;
	{
		FRegisterDialog Dialog(LoginWindow);
		Dialog.Submit(TEXT("alpha"), TEXT("secret"), TEXT("secret"));
		// Clicked before the first reply is handled, so two requests for the same name are under
		// way.
		TestTrue(TEXT("a second click sends again"), Dialog.Click(TEXT("注册")));
		TestTrue(TEXT("both sent"), World.Server->WaitForRequests(TEXT("/api/plugin/register"), 2));
		TestTrue(TEXT("the first success closes the dialog"), PumpUntil([&Dialog]() { return !Dialog.IsOpen(); }));
		// The second reply (the name is taken now) finds no dialog.
		FSlateTestDriver().Tick();
		TestEqual(TEXT("the login form takes the account"), FSlateTestDriver::ReadText(LoginWindow.GetUserBox()),
			FString(TEXT("alpha")));
	}
	{
		FRegisterDialog Dialog(LoginWindow);
		Dialog.Submit(TEXT("beta"), TEXT("secret"), TEXT("secret"));
		TestTrue(TEXT("cancelled"), Dialog.Click(TEXT("取消")));
		FSlateTestDriver().Tick();
		TestFalse(TEXT("the dialog is gone"), Dialog.IsOpen());
		// The box still holds "alpha" from the block above, so "beta" can only come from the reply
		// to the cancelled dialog's request.
		TestTrue(TEXT("the registration still fills the login form"),
			PumpUntil(
				[&LoginWindow]() { return FSlateTestDriver::ReadText(LoginWindow.GetUserBox()) == TEXT("beta"); }));
	}
	return true;
}

#endif
