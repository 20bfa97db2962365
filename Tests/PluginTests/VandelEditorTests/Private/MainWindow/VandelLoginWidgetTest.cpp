/*
 * Drives the login form of the main window against a test server: logins by hand, saved sessions
 * that are accepted or refused, files that cannot be written, and a reply that comes after the
 * window has closed. Accounts and stored logins are set up before a window is built, because a new
 * window checks an existing session by itself. The tests then type and click, and pump engine
 * frames until the panel shows or the login button can be used again. Results are read from the
 * form's status line, from the session held by FVandelLogin and from the files in the project's
 * cache folder.
 */
#include "MainWindow/SVandelLoginWidget.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "MainWindow/SVandelWindow.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "Misc/AutomationTest.h"
#include "VandelLogin.h"
#include "VandelMainWindowTestFixture.h"
#include "VandelTestWorld.h"
#include "Widgets/SWindow.h"

namespace
{
	constexpr EAutomationTestFlags LoginTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// Compared with the colour the form shows, so a change to the form's failure colour has to be
	// repeated here.
	const FLinearColor FailureColor(1.0f, 0.35f, 0.35f, 1.0f);

	void TypeLogin(const FVandelMainWindowUnderTest& Window, const FString& User, const FString& Password)
	{
		FSlateTestDriver::Type(Window.GetUserBox(), User);
		FSlateTestDriver::Type(Window.GetPasswordBox(), Password);
	}

	/** Runs engine frames until the login has answered and its result reached the form. */
	bool PumpUntilLoginAnswered(const FVandelMainWindowUnderTest& Window)
	{
		// Success brings up the panel and failure gives the login button back, so either one ends
		// the wait. Call it after a click: with the button still usable, the wait would end at
		// once.
		return PumpUntil([&Window]() { return Window.IsPanelShown() || Window.CanUse(TEXT("登 录")); });
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLoginByHandTest, "VandelEditor.Login.ByHand", LoginTestFlags)

bool FVandelLoginByHandTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Password;
		bool bRemember;
		/** Empty when the login succeeds. */
		const TCHAR* Failure;
	};
	const FCase Cases[] = {
		{TEXT("remembered"), TEXT("secret"), true, TEXT("")},
		{TEXT("not remembered"), TEXT("secret"), false, TEXT("")},
		{TEXT("wrong password"), TEXT("wrong"), true, TEXT("用户名或密码错误")},
		{TEXT("empty password"), TEXT(""), true, TEXT("账号或密码不能为空")},
	};
	for (const FCase& Case : Cases)
	{
		const FString What = Case.Name;
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		World.Server->AddAccount({TEXT("dev"), TEXT("secret"), TEXT("developer"), TEXT("12,3")});
		FVandelMainWindowUnderTest Window;
		TestEqual(What + TEXT(": no saved session, no check"), Window.ReadLoginStatus(), FString());
		TypeLogin(Window, TEXT("dev"), Case.Password);
		// Set explicitly in both cases, so the test does not depend on how the box starts out.
		FSlateTestDriver::SetChecked(Window.GetRememberBox(),
			Case.bRemember ? ECheckBoxState::Checked : ECheckBoxState::Unchecked);
		TestTrue(What + TEXT(": clicked"), Window.Click(TEXT("登 录")));
		TestTrue(What + TEXT(": answered"), PumpUntilLoginAnswered(Window));

		// An empty failure text marks the cases that must succeed, so the checks below need no
		// separate flag.
		const bool bSucceeds = FString(Case.Failure).IsEmpty();
		TestEqual(What + TEXT(": panel shown"), Window.IsPanelShown(), bSucceeds);
		// The box governs the session file alone. Credentials are saved by a successful login
		// whether it is ticked or not, and a failed login leaves neither file.
		TestEqual(What + TEXT(": session file kept"), World.Project.CacheFileExists(TEXT("session.json")),
			bSucceeds && Case.bRemember);
		TestEqual(What + TEXT(": credentials saved"), World.Project.CacheFileExists(TEXT("credentials.json")),
			bSucceeds);
		if (bSucceeds)
		{
			// Reopened in the same editor run, remembered or not: the login held in memory is checked, then used.
			FVandelMainWindowUnderTest Reopened;
			// Read straight after the window is built, before frames are pumped for the answer, so
			// the check is still under way.
			TestEqual(What + TEXT(": reopened, checking"), Reopened.ReadLoginStatus(),
				FString(TEXT("正在验证登录状态...")));
			TestTrue(What + TEXT(": reopened, the panel shows without a click"),
				PumpUntil([&Reopened]() { return Reopened.IsPanelShown(); }));
			// The check on reopening must neither write a session file for a login that was not to
			// be remembered nor remove the one that was.
			TestEqual(What + TEXT(": reopened, the session file as it was"),
				World.Project.CacheFileExists(TEXT("session.json")), Case.bRemember);
		}
		else
		{
			TestEqual(What + TEXT(": message"), Window.ReadLoginStatus(), FString(Case.Failure));
			TestEqual(What + TEXT(": message colour"), Window.ReadLoginStatusColor(), FailureColor);
			TestTrue(What + TEXT(": login button enabled again"), Window.CanUse(TEXT("登 录")));
		}
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLoginSavesWhatItVerifiedTest,
	"VandelEditor.Login.SavesTheCredentialsItLoggedInWith", LoginTestFlags)

bool FVandelLoginSavesWhatItVerifiedTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	World.Server->AddAccount({TEXT("dev"), TEXT("secret"), TEXT("developer"), TEXT("12")});
	FVandelMainWindowUnderTest Window;
	TypeLogin(Window, TEXT("dev"), TEXT("secret"));
	TestTrue(TEXT("clicked"), Window.Click(TEXT("登 录")));
	// Clicking again straight away shows that the first click disables the button without waiting
	// for the server. The request count below confirms that a single login went out.
	TestFalse(TEXT("a second click while the login runs is not delivered"), Window.Click(TEXT("登 录")));
	// The boxes stay editable while the login runs; what is typed now was never verified.
	TypeLogin(Window, TEXT("someone"), TEXT("guess"));
	TestTrue(TEXT("logged in"), PumpUntil([&Window]() { return Window.IsPanelShown(); }));

	FString User;
	FString Password;
	// Had the form read its boxes when the reply came, it would have saved someone and guess here.
	// The pair must be kept from the moment of the click.
	TestTrue(TEXT("credentials saved"), FVandelLogin::LoadCredentials(User, Password));
	TestEqual(TEXT("saved user"), User, FString(TEXT("dev")));
	TestEqual(TEXT("saved password"), Password, FString(TEXT("secret")));
	TestEqual(TEXT("one login sent"), World.Server->GetRequests(TEXT("/api/login")).Num(), 1);

	FVandelMainWindowUnderTest Reopened;
	// Nothing was typed into this window, so what its boxes hold comes from the saved login.
	TestEqual(TEXT("the next form is pre-filled"),
		FSlateTestDriver::ReadText(Reopened.GetUserBox()) + TEXT("/")
			+ FSlateTestDriver::ReadText(Reopened.GetPasswordBox()),
		FString(TEXT("dev/secret")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLoginUnsavedFilesTest, "VandelEditor.Login.UnwrittenFilesFailTheLogin",
	LoginTestFlags)

bool FVandelLoginUnsavedFilesTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* FileName;
		const TCHAR* MessageStart;
	};
	const FCase Cases[] = {
		{TEXT("session.json"), TEXT("登录状态保存失败: ")},
		{TEXT("credentials.json"), TEXT("登录信息保存失败: ")},
	};
	for (const FCase& Case : Cases)
	{
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		World.Server->AddAccount({TEXT("dev"), TEXT("secret")});
		// A folder where the file goes: nothing can be written there.
		const FString Path = World.Project.GetCachePath(Case.FileName);
		IFileManager::Get().MakeDirectory(*Path, true);
		FVandelMainWindowUnderTest Window;
		TypeLogin(Window, TEXT("dev"), TEXT("secret"));
		TestTrue(FString::Printf(TEXT("%s: clicked"), Case.FileName), Window.Click(TEXT("登 录")));
		TestTrue(FString::Printf(TEXT("%s: answered"), Case.FileName), PumpUntilLoginAnswered(Window));
		TestFalse(FString::Printf(TEXT("%s: the form stays"), Case.FileName), Window.IsPanelShown());
		// The expected text is the prefix followed by the path from GetCachePath, so the form has
		// to show the path in that same form.
		TestEqual(FString::Printf(TEXT("%s: the failure names the file"), Case.FileName), Window.ReadLoginStatus(),
			Case.MessageStart + Path);
		TestEqual(FString::Printf(TEXT("%s: as a failure"), Case.FileName), Window.ReadLoginStatusColor(),
			FailureColor);
		// The server accepted this login, yet a file that could not be written makes it fail as a
		// whole. Memory is checked before LoadSession is called, since that call may change the
		// session held there.
		TestFalse(FString::Printf(TEXT("%s: not logged in"), Case.FileName), FVandelLogin::GetSession().bLoggedIn);
		// In the credentials case this also covers a session file that could be written: it must
		// not be left behind for a later start to restore.
		TestFalse(FString::Printf(TEXT("%s: no session to restore"), Case.FileName), FVandelLogin::LoadSession());
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLoginSavedSessionAcceptedTest, "VandelEditor.Login.SavedSessionAccepted",
	LoginTestFlags)

bool FVandelLoginSavedSessionAcceptedTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* ManagedChunks;
		// The id the cookie check has to ask about, or the word none when no usable id is left.
		// For "12,3" that is 3, which is neither the first entry nor the first in text order.
		const TCHAR* ProbedChunk;
	};
	// Spaces around an id are dropped; an id the uploader would refuse is never the probe.
	const FCase Cases[] = {
		{TEXT("12,3"), TEXT("3")},
		{TEXT(""), TEXT("none")},
		{TEXT("12, 3"), TEXT("3")},
		{TEXT("x y,12"), TEXT("12")},
		{TEXT("x y"), TEXT("none")},
	};
	for (const FCase& Case : Cases)
	{
		const FString What = FString::Printf(TEXT("chunks \"%s\""), Case.ManagedChunks);
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		World.Server->AddAccount({TEXT("dev"), TEXT("secret"), TEXT("developer"), Case.ManagedChunks});
		// Leaves a stored session behind before the window opens; the window then logs in from it
		// without any input.
		if (!TestTrue(What + TEXT(": logged in before"), World.LogIn(TEXT("dev"), TEXT("secret"))->bOk))
		{
			return false;
		}
		FVandelMainWindowUnderTest Window;
		TestEqual(What + TEXT(": checking"), Window.ReadLoginStatus(), FString(TEXT("正在验证登录状态...")));
		TestFalse(What + TEXT(": login button disabled meanwhile"), Window.CanUse(TEXT("登 录")));
		TestTrue(What + TEXT(": the panel shows without a click"),
			PumpUntil([&Window]() { return Window.IsPanelShown(); }));
		// The token and the cookie are checked by separate requests, and each must go out once.
		TestEqual(What + TEXT(": token checks"), World.Server->GetRequests(TEXT("/api/check_token")).Num(), 1);
		const TArray<FVandelServerRequest> Probes = World.Server->GetRequests(TEXT("/admin/developer/list-backups"));
		if (TestEqual(What + TEXT(": cookie probes"), Probes.Num(), 1))
		{
			// The number of parameters is tested first, so the first one is not read from an empty
			// array. Only its value is compared, not its name.
			TestTrue(What + TEXT(": probed chunk"),
				Probes[0].Query.Num() == 1 && Probes[0].Query[0].Value.Equals(Case.ProbedChunk));
		}
		// Going back shows the state a success leaves in the form: the text of the second check is
		// not cleared, but the button works again.
		Window.GetContent()->SwitchToLogin();
		TestEqual(What + TEXT(": the last check's text stays"), Window.ReadLoginStatus(),
			FString(TEXT("正在验证 Cookie...")));
		TestTrue(What + TEXT(": login button enabled"), Window.CanUse(TEXT("登 录")));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLoginSavedSessionRefusedTest, "VandelEditor.Login.SavedSessionRefused",
	LoginTestFlags)

bool FVandelLoginSavedSessionRefusedTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Name;
		// Used only when bServerGone is false. The login made beforehand does not go through
		// either path.
		const TCHAR* RefusedPath;
		bool bServerGone;
		const TCHAR* Message;
	};
	// The path decides which of the two checks fails. In the last case the token check still
	// passes and the cookie probe is refused, which has a message of its own.
	const FCase Cases[] = {
		{TEXT("token expired"), TEXT("/api/check_token"), false, TEXT("会话已过期")},
		{TEXT("server gone"), TEXT(""), true, TEXT("无法连接服务器")},
		{TEXT("cookie refused"), TEXT("/admin/developer/list-backups"), false, TEXT("Cookie 已失效，请重新登录")},
	};
	for (const FCase& Case : Cases)
	{
		const FString What = Case.Name;
		FVandelServerWorld World(*this);
		if (!World.Server || !TestTrue(What + TEXT(": logged in before"), World.LogInAsDeveloper()->bOk))
		{
			return false;
		}
		// The server may fail only after the login, or there would be no saved session to check.
		if (Case.bServerGone)
		{
			World.Server->Close();
		}
		else
		{
			World.Server->SetFault(Case.RefusedPath, FVandelServerFault::Reply(401));
		}
		{
			// Lives in its own scope so that it is gone before the second window opens and reads
			// the stored state afresh.
			FVandelMainWindowUnderTest Window;
			// The button is disabled while the saved session is being checked, so its return marks
			// the end of the check.
			TestTrue(What + TEXT(": answered"), PumpUntil([&Window]() { return Window.CanUse(TEXT("登 录")); }));
			TestEqual(What + TEXT(": message"), Window.ReadLoginStatus(), FString(Case.Message));
			TestEqual(What + TEXT(": message colour"), Window.ReadLoginStatusColor(), FailureColor);
			TestFalse(What + TEXT(": form stays"), Window.IsPanelShown());
		}
		// Each of the three failures ends the stored login, even when the server merely could not
		// be reached. The session in memory, the session file and the cookie jar must all go, or
		// the next window would start the same check again.
		TestFalse(What + TEXT(": session cleared"), FVandelLogin::GetSession().bLoggedIn);
		TestFalse(What + TEXT(": session file removed"), World.Project.CacheFileExists(TEXT("session.json")));
		TestFalse(What + TEXT(": cookie jar removed"), World.Project.CacheFileExists(TEXT("cookies.txt")));
		FVandelMainWindowUnderTest Reopened;
		TestEqual(What + TEXT(": the next window checks nothing"), Reopened.ReadLoginStatus(), FString());
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelLoginLateReplyTest, "VandelEditor.Login.ReplyAfterTheWindowClosed",
	LoginTestFlags)

bool FVandelLoginLateReplyTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	World.Server->AddAccount({TEXT("dev"), TEXT("secret"), TEXT("developer"), TEXT("12")});
	FVandelServerFault Slow;
	// The one-second delay leaves time to click and close the window before the reply arrives.
	Slow.DelayMilliseconds = 1000;
	World.Server->SetFault(TEXT("/api/login"), Slow);

	// Weak, so the test does not keep the form alive itself, and declared outside the scope so it
	// can be asked after the window has gone.
	TWeakPtr<SVandelLoginWidget> LoginWidget;
	{
		FVandelMainWindowUnderTest Window;
		LoginWidget = FSlateTestDriver::FindByType<SVandelLoginWidget>(Window.GetWindow());
		TypeLogin(Window, TEXT("dev"), TEXT("secret"));
		TestTrue(TEXT("clicked"), Window.Click(TEXT("登 录")));
	}
	// A strong reference held by the pending request would keep the form alive beyond its window
	// and fail here.
	TestFalse(TEXT("the form goes with its window"), LoginWidget.IsValid());
	// The session is set without the form's help, while saving the credentials is the form's part.
	// That is why the login succeeds here and the credentials file checked next stays absent.
	TestTrue(TEXT("the login still ends"), PumpUntil([]() { return FVandelLogin::GetSession().bLoggedIn; }));
	TestFalse(TEXT("the reply found no form to save from"), World.Project.CacheFileExists(TEXT("credentials.json")));
	return true;
}

#endif
