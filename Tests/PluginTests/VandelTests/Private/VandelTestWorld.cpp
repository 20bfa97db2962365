/*
 * Builds a test's project, curl and server in that order, since curl needs the project, and logs
 * users in by pumping frames until the callback arrives.
 */
#include "VandelTestWorld.h"

#if WITH_DEV_AUTOMATION_TESTS

FVandelServerWorld::FVandelServerWorld(FAutomationTestBase& Test, EVandelCurl CurlMode)
	: Curl(Project, CurlMode), Server(FVandelTestServer::Begin(Test))
{
}

TSharedRef<FVandelDoneResult> FVandelServerWorld::LogIn(const FString& User, const FString& Password) const
{
	const TSharedRef<FVandelDoneResult> Result = MakeShared<FVandelDoneResult>();
	FVandelLogin::Login(User, Password, RecordInto(Result));
	PumpUntil([&Result]() { return Result->Calls > 0; });
	return Result;
}

// Needs a non-null Server, so check it first.
TSharedRef<FVandelDoneResult> FVandelServerWorld::LogInAsDeveloper() const
{
	Server->AddAccount({TEXT("dev"), TEXT("secret"), TEXT("developer"), TEXT("12,3")});
	return LogIn(TEXT("dev"), TEXT("secret"));
}

#endif
