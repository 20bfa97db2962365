// One test's world for the server tests: a fresh project and user, the test server made fresh, and curl.exe.
#pragma once

#include "CoreMinimal.h"
#include "VandelTestCurl.h"
#include "VandelTestEnvironment.h"
#include "VandelTestServer.h"

#if WITH_DEV_AUTOMATION_TESTS

class FAutomationTestBase;

class FVandelServerWorld
{
public:
	/** Server is null, with an error on Test, when the test server is not there. */
	explicit FVandelServerWorld(FAutomationTestBase& Test, EVandelCurl CurlMode = EVandelCurl::Real);

	FVandelTestProject Project;
	FVandelScopedCurl Curl;
	FVandelTestServer* Server;

	/** FVandelLogin::Login, waited for. */
	TSharedRef<FVandelDoneResult> LogIn(const FString& User, const FString& Password) const;
	/** A developer account on the server, logged in (with its cookie). */
	TSharedRef<FVandelDoneResult> LogInAsDeveloper() const;
};

#endif
