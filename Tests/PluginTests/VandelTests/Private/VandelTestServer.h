// The fake content server for the module's automation tests: a process of its own (Tests/FakeContentServerProcess),
// driven through its standard input. The module's configured server address names it.
#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "HAL/PlatformProcess.h"

#if WITH_DEV_AUTOMATION_TESTS

class FAutomationTestBase;

/** A request as the server received it. */
struct FVandelServerRequest
{
	FString Method;
	/** Decoded path without the query. */
	FString Path;
	/** Path and query exactly as sent. */
	FString Target;
	/** Decoded query parameters in the order sent. */
	TArray<TPair<FString, FString>> Query;
	TArray<TPair<FString, FString>> Headers;
	TArray<uint8> Body;

	/** The header's value (name compared without case); unset when it was not sent. */
	TOptional<FString> FindHeader(const FString& Name) const;
	/** The body as UTF-8 text. */
	FString GetBodyText() const;
	/** The fields of a form body, decoded. */
	TArray<TPair<FString, FString>> GetFormFields() const;
};

/** An answer the server gives instead of (or on top of) its endpoint's. */
struct FVandelServerFault
{
	TOptional<int32> Status;
	FString Body;
	FString ContentType = TEXT("application/json");
	int32 DelayMilliseconds = 0;
	/** Runs the endpoint, then replaces its body by text that is not JSON. */
	bool bMalformedBody = false;
	/** How many requests it applies to; all when negative. */
	int32 Times = -1;

	static FVandelServerFault Reply(int32 InStatus, const FString& InBody = FString(),
		const FString& InContentType = TEXT("application/json"));
};

/** A file of one of the server's file stores. */
struct FVandelServerFile
{
	FString Path;
	TArray<uint8> Bytes;
	/** Lower-case hexadecimal MD5 of the bytes. */
	FString Md5;
	double Mtime = 0.0;
};

struct FVandelServerAccount
{
	FString Username;
	FString Password;
	FString Role = TEXT("developer");
	/** Comma-separated, as the login reply's "managed_chunkids". */
	FString ManagedChunkIds;
	int32 UserId = 0;
	bool bDisabled = false;
};

class FVandelTestServer
{
public:
	/**
	 * The one server of this editor process, made fresh (empty stores, no faults, an empty request log) for the calling
	 * test. Null, with an error on Test, when it cannot be started.
	 */
	static FVandelTestServer* Begin(FAutomationTestBase& Test);

	/**
	 * Starts the shared server and names it as the module's server. The module reads its address once, on first use,
	 * which may be a test that needs no server: started with the test module, the server's address is the one read.
	 */
	static bool StartShared();
	static void EndShared();

	~FVandelTestServer();

	/** "http://127.0.0.1:<port>", without a trailing "/". */
	const FString& GetBaseUrl() const { return BaseUrl; }
	/** Stops listening: requests get no connection until the next test. */
	void Close();

	void AddAccount(const FVandelServerAccount& Account);
	void SetChunkOwner(const FString& ChunkId, const FString& Owner);
	/** The administrative cookie's name ("session" by default). */
	void SetCookieName(const FString& Name);
	void SetFault(const FString& Path, const FVandelServerFault& Fault);
	void SetSaveScopes(const TArray<TPair<FString, FString>>& IdsAndLabels);
	void PutSave(const FString& Scope, const FString& Category, const FString& Name, const TArray<uint8>& Bytes,
		double Mtime);
	/** The bytes the server keeps for that save file; unset when it has none. */
	TOptional<TArray<uint8>> GetSave(const FString& Scope, const FString& Category, const FString& Name);

	/**
	 * Stores a file in one of the server's file stores: "chunk" (Folder = chunk id), "backup" (Folder = backup name,
	 * which belongs to chunk C when it starts with "C_"), "plugin" (Folder ""), "download" (Folder "", served under
	 * "/Patching/launcher/downloads/"), "icon" (Folder = chunk id) or "shot" (a chunk's screenshots, Folder = chunk
	 * id). A zero Mtime stands for now.
	 */
	void PutFile(const FString& Store, const FString& Folder, const FString& Path, const TArray<uint8>& Bytes,
		double Mtime = 0.0);
	/** The files of a store's folder in the order they were first stored. */
	TArray<FVandelServerFile> ListFiles(const FString& Store, const FString& Folder);

	/** The requests received so far for Path. */
	TArray<FVandelServerRequest> GetRequests(const FString& Path);
	/** Waits (bounded) until Count requests for Path have arrived. */
	bool WaitForRequests(const FString& Path, int32 Count);

private:
	FVandelTestServer() = default;

	bool Launch();
	bool Reset();
	/** Runs one command; its reply, or null (with the reason logged as an error) when the command failed. */
	TSharedPtr<FJsonObject> Command(const FString& Name, TSharedRef<FJsonObject> Arguments = MakeShared<FJsonObject>());
	bool ReadLine(FString& OutLine);

	FProcHandle Process;
	void* InputRead = nullptr;
	void* InputWrite = nullptr;
	void* OutputRead = nullptr;
	void* OutputWrite = nullptr;
	FString PendingOutput;
	FString BaseUrl;
};

#endif
