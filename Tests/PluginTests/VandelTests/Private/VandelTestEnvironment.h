// What the module's automation tests share: a fresh project folder and user per test, environment variables, log
// capture and file checks.
#pragma once

#include "CoreMinimal.h"
#include "VandelLogin.h"
#include "HAL/CriticalSection.h"
#include "Misc/OutputDevice.h"
#include "ScopedEnvironmentVariable.h"

#if WITH_DEV_AUTOMATION_TESTS

/** Sets an environment variable for one scope (Tests/Support); an empty value unsets it. */
class FVandelScopedEnvironmentVariable : public TestSupport::FScopedEnvironmentVariable
{
public:
	FVandelScopedEnvironmentVariable(const FString& Name, const FString& Value);
};

/**
 * One test's world: the project folder is a new temporary folder (so "vandelcache" starts empty), the user is a new
 * one (its own data-protection key) and the login is cleared before and after. Everything is removed at the end.
 */
class FVandelTestProject
{
public:
	FVandelTestProject();
	~FVandelTestProject();

	FVandelTestProject(const FVandelTestProject&) = delete;
	FVandelTestProject& operator=(const FVandelTestProject&) = delete;

	/** A temporary folder of this test outside the project. */
	const FString& GetScratchDir() const { return ScratchDir; }
	/** The full path of a file in the project's "vandelcache" folder. */
	FString GetCachePath(const FString& FileName) const;
	/** Makes the next data-protection calls those of another user, with a key of its own. */
	void SwitchToOtherUser();

	/** Writes Text as UTF-8 without a byte-order mark into the "vandelcache" folder. */
	void WriteCacheFile(const FString& FileName, const FString& Text) const;
	/** The text of a "vandelcache" file; empty when missing. */
	FString ReadCacheFile(const FString& FileName) const;
	bool CacheFileExists(const FString& FileName) const;

private:
	FString RootDir;
	FString ScratchDir;
	FString OldProjectDir;
	FVandelScopedEnvironmentVariable DataHome;
};

/** What an account operation reported. */
struct FVandelDoneResult
{
	int32 Calls = 0;
	bool bOk = false;
	FString Message;
};

/** A callback that records into Result; shared, so that a reply after a failed test lands nowhere harmful. */
FOnVandelLoginDone RecordInto(const TSharedRef<FVandelDoneResult>& Result);

/** Runs engine frames (HTTP replies arrive in them) until Done holds; false when a bounded real time passed first. */
bool PumpUntil(TFunctionRef<bool()> Done);

/**
 * Runs engine frames until no HTTP request whose URL contains UrlPart (any request when empty) is in flight, and the
 * background work and game-thread tasks their completions started have run: the replies, late or not, have come and
 * been dealt with. False when a bounded real time passed first.
 */
bool PumpUntilSettled(const FString& UrlPart = FString());

/** The session's chunk owners as "chunk:owner" in map order, separated by ",". */
FString GetChunkOwnersText(const FVandelSession& Session);

/** The member names of a JSON object text, in order; empty when it is not one. */
TArray<FString> GetJsonMemberNames(const FString& JsonText);

/** Whether only the file's owner may read and write it (always true where the platform has no such permissions). */
bool IsOwnerOnlyFile(const FString& Path);

/** Makes Link a symbolic link to Target (a file or folder); false where the platform cannot (the test then skips). */
bool MakeSymbolicLink(const FString& Link, const FString& Target);

/** Collects what is logged while it lives. */
class FVandelLogCapture : public FOutputDevice
{
public:
	FVandelLogCapture();
	virtual ~FVandelLogCapture() override;

	virtual void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override;

	bool Contains(const FString& Text) const;
	/** Every line logged, one after another. */
	FString GetText() const;

private:
	mutable FCriticalSection Lock;
	TArray<FString> Lines;
};

#endif
