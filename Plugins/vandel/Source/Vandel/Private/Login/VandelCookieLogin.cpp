// The cookie login: the administrative login page, posted through curl, leaves the session cookie in the cookie jar.
// The game thread waits for curl, so the wait is bounded.
#include "VandelLogin.h"
#include "VandelOwnerOnlyFile.h"
#include "VandelServerAddress.h"
#include "Transfers/VandelHttp.h"
#include "GenericPlatform/GenericPlatformHttp.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Misc/Paths.h"

namespace
{
	// curl's own limits keep a silent server from holding the editor; the wait bounds curl itself as well.
	constexpr int32 CurlConnectTimeoutSeconds = 10;
	constexpr int32 CurlMaxTimeSeconds = 20;
	constexpr double CurlWaitSeconds = 25.0;
	constexpr float CurlPollSeconds = 0.01f;

	const TCHAR* const SystemCurl = TEXT("C:\\Windows\\System32\\curl.exe");

	/**
	 * Starts Executable hidden, with Input (UTF-8) as its whole standard input, and waits until it ends, at most
	 * CurlWaitSeconds; a process still running then is ended. False only when it had to be ended; a program that
	 * cannot be started is not waited for.
	 */
	bool RunWithInput(const FString& Executable, const FString& Arguments, const FString& Input)
	{
		void* InputRead = nullptr;
		void* InputWrite = nullptr;
		if (!FPlatformProcess::CreatePipe(InputRead, InputWrite, true))
		{
			return true;
		}
		FProcHandle Process = FPlatformProcess::CreateProc(*Executable, *Arguments, false, true, true, nullptr, 0,
			nullptr, nullptr, InputRead);
		FPlatformProcess::ClosePipe(InputRead, nullptr);
		if (!Process.IsValid())
		{
			FPlatformProcess::ClosePipe(nullptr, InputWrite);
			return true;
		}
		const FTCHARToUTF8 InputUtf8(*Input);
		FPlatformProcess::WritePipe(InputWrite, reinterpret_cast<const uint8*>(InputUtf8.Get()), InputUtf8.Length());
		FPlatformProcess::ClosePipe(nullptr, InputWrite);

		const double Deadline = FPlatformTime::Seconds() + CurlWaitSeconds;
		while (FPlatformProcess::IsProcRunning(Process) && FPlatformTime::Seconds() < Deadline)
		{
			FPlatformProcess::Sleep(CurlPollSeconds);
		}
		const bool bEnded = !FPlatformProcess::IsProcRunning(Process);
		if (!bEnded)
		{
			FPlatformProcess::TerminateProc(Process, true);
		}
		FPlatformProcess::CloseProc(Process);
		return bEnded;
	}
}

bool FVandelLogin::RunCookieLogin(const FString& ServerUrl, const FString& User, const FString& Password)
{
	Session.CookieFile = GetCookieFilePath();
	// The jar of an earlier login goes. The new one is created owner-only before curl fills it, and curl keeps the
	// mode of the file it replaces.
	IFileManager::Get().Delete(*Session.CookieFile, false, false, true);
	Vandel::PrepareOwnerOnlyFile(Session.CookieFile);

	const FString Url = Vandel::JoinServerUrl(ServerUrl, TEXT("/admin/login"));
	// User name and password travel on curl's standard input, never on its command line.
	const FString FormBody = FString::Printf(TEXT("username=%s&password=%s"), *FGenericPlatformHttp::UrlEncode(User),
		*FGenericPlatformHttp::UrlEncode(Password));
	const FString Executable = FPaths::FileExists(SystemCurl) ? FString(SystemCurl) : FString(TEXT("curl.exe"));
	const FString Arguments =
		FString::Printf(TEXT("-c \"%s\" -d @- \"%s\" -s -L -o NUL --connect-timeout %d --max-time %d"),
			*Session.CookieFile, *Url, CurlConnectTimeoutSeconds, CurlMaxTimeSeconds);
	UE_LOG(LogTemp, Display, TEXT("[Vandel] curl cookie login: %s %s"), *Executable, *Arguments);

	const bool bEndedInTime = RunWithInput(Executable, Arguments, FormBody);
	const bool bHasCookie = bEndedInTime && !ReadCookieHeader(Session.CookieFile).IsEmpty();
	if (!bHasCookie)
	{
		if (bEndedInTime)
		{
			UE_LOG(LogTemp, Warning, TEXT("[Vandel] Cookie login failed (no session cookie)"));
		}
		else
		{
			UE_LOG(LogTemp, Warning,
				TEXT("[Vandel] Cookie login failed (curl did not finish within %.0f s and was ended)"),
				CurlWaitSeconds);
		}
		// Nothing half-written is trusted later.
		IFileManager::Get().Delete(*Session.CookieFile, false, false, true);
		Session.CookieFile.Empty();
		return false;
	}
	UE_LOG(LogTemp, Display, TEXT("[Vandel] Cookie login OK"));
	return true;
}

bool FVandelLogin::EnsureCookie()
{
	if (IFileManager::Get().FileExists(*GetCookieFilePath()) && !GetCookieHeader().IsEmpty())
	{
		return true;
	}
	FString User;
	FString Password;
	if (!LoadCredentials(User, Password) || User.IsEmpty())
	{
		return false;
	}
	// The session's address may come from a session file; the saved password only ever goes to the configured server.
	if (!Vandel::MaySendSecretTo(Session.ServerUrl, TEXT("The saved credentials are")))
	{
		return false;
	}
	return RunCookieLogin(Session.ServerUrl, User, Password);
}
