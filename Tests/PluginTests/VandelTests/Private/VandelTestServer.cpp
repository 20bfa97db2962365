/*
 * Runs a separate server process and drives it over its standard input and output: Command writes
 * one JSON object as one line, then ReadLine waits for the one line that answers it. Replies are
 * matched to commands by order alone, so a command must have its reply before the next is sent.
 * StartShared launches the single shared instance and puts its address into the engine
 * configuration, which has to happen before the module first reads that address. Begin then resets
 * the instance for each test, and EndShared destroys it, which ends the process.
 */
#include "VandelTestServer.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "VandelJson.h"
#include "VandelLogin.h"
#include "GenericPlatform/GenericPlatformHttp.h"
#include "Misc/AutomationTest.h"
#include "Misc/Base64.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "Policies/CondensedJsonPrintPolicy.h"
#include "Serialization/JsonSerializer.h"

namespace
{
	// Bounds every wait for the server process, in polls of PollSeconds.
	constexpr float PollSeconds = 0.005f;
	// 4000 polls of 5 ms make a wait of at least 20 seconds before it gives up.
	constexpr int32 MaxPolls = 4000;

	// Set only after a launch succeeded, so after a failed start the next Begin tries again.
	TUniquePtr<FVandelTestServer> SharedServer;

	// Writes each pair as a two-element array, which keeps the order and repeated names that a
	// JSON object would lose: a=1 and a=2 become [["a","1"],["a","2"]].
	TArray<TSharedPtr<FJsonValue>> PairsToJson(const TArray<TPair<FString, FString>>& Pairs)
	{
		TArray<TSharedPtr<FJsonValue>> Values;
		for (const TPair<FString, FString>& Pair : Pairs)
		{
			Values.Add(
				MakeShared<FJsonValueArray>(TArray<TSharedPtr<FJsonValue>>{MakeShared<FJsonValueString>(Pair.Key),
					MakeShared<FJsonValueString>(Pair.Value)}));
		}
		return Values;
	}

	// The reverse of PairsToJson. A missing field gives no pairs; each element present must be an
	// array of at least two values, as both are read by index.
	TArray<TPair<FString, FString>> PairsFromJson(const FJsonObject& Object, const FString& Name)
	{
		TArray<TPair<FString, FString>> Pairs;
		const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
		if (Object.TryGetArrayField(Name, Values))
		{
			for (const TSharedPtr<FJsonValue>& Value : *Values)
			{
				const TArray<TSharedPtr<FJsonValue>>& Pair = Value->AsArray();
				Pairs.Emplace(Pair[0]->AsString(), Pair[1]->AsString());
			}
		}
		return Pairs;
	}

	// File and body bytes travel as base64, because a JSON string cannot carry arbitrary bytes.
	TArray<uint8> DecodeBase64Field(const FJsonObject& Object, const FString& Name)
	{
		TArray<uint8> Bytes;
		FBase64::Decode(Object.GetStringField(Name), Bytes);
		return Bytes;
	}

	// The condensed policy prints no line breaks, and breaks inside strings are escaped, so a
	// command stays on the single line that the exchange relies on.
	FString SerializeCondensed(const TSharedRef<FJsonObject>& Object)
	{
		FString Text;
		FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, TCondensedJsonPrintPolicy<TCHAR>>::Create(&Text));
		return Text;
	}
}

// The first match wins when a header was sent more than once. A header sent with an empty value
// gives a set, empty string, which differs from unset.
TOptional<FString> FVandelServerRequest::FindHeader(const FString& Name) const
{
	for (const TPair<FString, FString>& Header : Headers)
	{
		if (Header.Key.Equals(Name, ESearchCase::IgnoreCase))
		{
			return Header.Value;
		}
	}
	return {};
}

FString FVandelServerRequest::GetBodyText() const
{
	// The body has no terminating zero, so its length goes along with the pointer, both into the
	// conversion and out of it.
	const FUTF8ToTCHAR Text(reinterpret_cast<const ANSICHAR*>(Body.GetData()), Body.Num());
	return FString::ConstructFromPtrSize(Text.Get(), Text.Length());
}

TArray<TPair<FString, FString>> FVandelServerRequest::GetFormFields() const
{
	TArray<FString> Fields;
	// Empty pieces are dropped, so "a=1&&b=2" gives two fields.
	GetBodyText().ParseIntoArray(Fields, TEXT("&"), true);
	TArray<TPair<FString, FString>> Pairs;
	for (const FString& Field : Fields)
	{
		FString Name;
		FString Value;
		// Splits at the first "=", so "a=b=c" is the name "a" with the value "b=c". A field
		// without "=" becomes a name with an empty value.
		if (!Field.Split(TEXT("="), &Name, &Value))
		{
			Name = Field;
		}
		// Decoding comes after both splits; done earlier, an encoded "&" or "=" inside a value
		// would be taken for a separator.
		Pairs.Emplace(FGenericPlatformHttp::UrlDecode(Name), FGenericPlatformHttp::UrlDecode(Value));
	}
	return Pairs;
}

// Leaves the delay, the malformed flag and Times at their defaults, so the answer applies to every
// request for the path it is set on.
FVandelServerFault FVandelServerFault::Reply(int32 InStatus, const FString& InBody, const FString& InContentType)
{
	FVandelServerFault Fault;
	Fault.Status = InStatus;
	Fault.Body = InBody;
	Fault.ContentType = InContentType;
	return Fault;
}

bool FVandelTestServer::StartShared()
{
	if (SharedServer)
	{
		return true;
	}
	// The constructor is private, which rules out MakeUnique. Until the launch has succeeded the
	// local pointer owns the server, so a failed start is cleaned up by the destructor.
	TUniquePtr<FVandelTestServer> Server(new FVandelTestServer());
	if (!Server->Launch())
	{
		return false;
	}
	GConfig->SetString(TEXT("Vandel"), TEXT("ServerBaseUrl"), *Server->BaseUrl, GEngineIni);
	SharedServer = MoveTemp(Server);
	return true;
}

void FVandelTestServer::EndShared()
{
	SharedServer.Reset();
}

// The returned pointer stays owned by SharedServer and is valid until EndShared; callers must not
// delete it.
FVandelTestServer* FVandelTestServer::Begin(FAutomationTestBase& Test)
{
	if (!StartShared())
	{
		Test.AddError(TEXT("The fake content server process could not be started"));
		return nullptr;
	}
	// Stops the test here when the module took its address from elsewhere, before any request
	// could go to another server.
	if (FVandelLogin::GetServerUrl() != SharedServer->BaseUrl)
	{
		Test.AddError(FString::Printf(TEXT("The module's server address is %s, not the test server's"),
			*FVandelLogin::GetServerUrl()));
		return nullptr;
	}
	if (!SharedServer->Reset())
	{
		Test.AddError(TEXT("The fake content server could not be reset"));
		return nullptr;
	}
	return SharedServer.Get();
}

FVandelTestServer::~FVandelTestServer()
{
	// The server ends when its input ends.
	FPlatformProcess::ClosePipe(InputRead, InputWrite);
	// Gives the process the full poll bound to leave by itself; only one that is still running
	// after that is killed.
	for (int32 Poll = 0; Poll < MaxPolls && FPlatformProcess::IsProcRunning(Process); ++Poll)
	{
		FPlatformProcess::Sleep(PollSeconds);
	}
	if (FPlatformProcess::IsProcRunning(Process))
	{
		FPlatformProcess::TerminateProc(Process);
	}
	FPlatformProcess::CloseProc(Process);
	// Closed last, so the process can still write output while it shuts down.
	FPlatformProcess::ClosePipe(OutputRead, OutputWrite);
}

bool FVandelTestServer::Launch()
{
	const FString Program = FPaths::Combine(FPaths::BaseDir(), TEXT("FakeContentServerProcess"));
	// The flag on the first pipe marks its write end as this process's own, so the child does not
	// inherit it. If the child held a copy, closing InputWrite would not end its input.
	if (!FPlatformProcess::CreatePipe(InputRead, InputWrite, true)
		|| !FPlatformProcess::CreatePipe(OutputRead, OutputWrite))
	{
		return false;
	}
	Process = FPlatformProcess::CreateProc(*Program, TEXT(""), false, true, true, nullptr, 0, nullptr, OutputWrite,
		InputRead);
	// The child holds its own ends now.
	FPlatformProcess::ClosePipe(InputRead, OutputWrite);
	// Cleared so that the destructor does not close these two ends a second time.
	InputRead = nullptr;
	OutputWrite = nullptr;
	FString Line;
	if (!Process.IsValid() || !ReadLine(Line))
	{
		return false;
	}
	const TSharedPtr<FJsonObject> Started = Vandel::ParseJsonObject(Line);
	int32 Port = 0;
	if (!Started.IsValid() || !Started->TryGetNumberField(TEXT("port"), Port))
	{
		return false;
	}
	BaseUrl = FString::Printf(TEXT("http://127.0.0.1:%d"), Port);
	return true;
}

bool FVandelTestServer::Reset()
{
	return Command(TEXT("reset")).IsValid();
}

// Commands go through the pipe and not over HTTP, so the next test's reset still reaches the
// process after this.
void FVandelTestServer::Close()
{
	Command(TEXT("close"));
}

// Like the other setters, this reports nothing to the caller; a refused command shows only in the
// error that Command logs.
void FVandelTestServer::AddAccount(const FVandelServerAccount& Account)
{
	const TSharedRef<FJsonObject> Arguments = MakeShared<FJsonObject>();
	Arguments->SetStringField(TEXT("username"), Account.Username);
	Arguments->SetStringField(TEXT("password"), Account.Password);
	Arguments->SetStringField(TEXT("role"), Account.Role);
	Arguments->SetStringField(TEXT("managed_chunk_ids"), Account.ManagedChunkIds);
	Arguments->SetNumberField(TEXT("user_id"), Account.UserId);
	Arguments->SetBoolField(TEXT("disabled"), Account.bDisabled);
	Command(TEXT("add_account"), Arguments);
}

void FVandelTestServer::SetChunkOwner(const FString& ChunkId, const FString& Owner)
{
	const TSharedRef<FJsonObject> Arguments = MakeShared<FJsonObject>();
	Arguments->SetStringField(TEXT("chunk"), ChunkId);
	Arguments->SetStringField(TEXT("owner"), Owner);
	Command(TEXT("set_chunk_owner"), Arguments);
}

void FVandelTestServer::SetCookieName(const FString& Name)
{
	const TSharedRef<FJsonObject> Arguments = MakeShared<FJsonObject>();
	Arguments->SetStringField(TEXT("name"), Name);
	Command(TEXT("set_cookie_name"), Arguments);
}

void FVandelTestServer::SetFault(const FString& Path, const FVandelServerFault& Fault)
{
	const TSharedRef<FJsonObject> Arguments = MakeShared<FJsonObject>();
	Arguments->SetStringField(TEXT("path"), Path);
	// Left out when unset, so the server can tell "no status chosen" from a number.
	if (Fault.Status.IsSet())
	{
		Arguments->SetNumberField(TEXT("status"), Fault.Status.GetValue());
	}
	Arguments->SetStringField(TEXT("body"), Fault.Body);
	Arguments->SetStringField(TEXT("content_type"), Fault.ContentType);
	Arguments->SetNumberField(TEXT("delay_ms"), Fault.DelayMilliseconds);
	Arguments->SetBoolField(TEXT("malformed"), Fault.bMalformedBody);
	Arguments->SetNumberField(TEXT("times"), Fault.Times);
	Command(TEXT("set_fault"), Arguments);
}

void FVandelTestServer::SetSaveScopes(const TArray<TPair<FString, FString>>& IdsAndLabels)
{
	const TSharedRef<FJsonObject> Arguments = MakeShared<FJsonObject>();
	Arguments->SetArrayField(TEXT("scopes"), PairsToJson(IdsAndLabels));
	Command(TEXT("set_save_scopes"), Arguments);
}

void FVandelTestServer::PutSave(const FString& Scope, const FString& Category, const FString& Name,
	const TArray<uint8>& Bytes, double Mtime)
{
	const TSharedRef<FJsonObject> Arguments = MakeShared<FJsonObject>();
	Arguments->SetStringField(TEXT("scope"), Scope);
	Arguments->SetStringField(TEXT("cat"), Category);
	Arguments->SetStringField(TEXT("name"), Name);
	Arguments->SetStringField(TEXT("data_base64"), FBase64::Encode(Bytes));
	Arguments->SetNumberField(TEXT("mtime"), Mtime);
	Command(TEXT("put_save"), Arguments);
}

// Unset also when the command itself failed. A save that exists but is empty gives a set, empty
// array.
TOptional<TArray<uint8>> FVandelTestServer::GetSave(const FString& Scope, const FString& Category, const FString& Name)
{
	const TSharedRef<FJsonObject> Arguments = MakeShared<FJsonObject>();
	Arguments->SetStringField(TEXT("scope"), Scope);
	Arguments->SetStringField(TEXT("cat"), Category);
	Arguments->SetStringField(TEXT("name"), Name);
	const TSharedPtr<FJsonObject> Reply = Command(TEXT("get_save"), Arguments);
	if (!Reply.IsValid() || !Reply->GetBoolField(TEXT("found")))
	{
		return {};
	}
	return DecodeBase64Field(*Reply, TEXT("data_base64"));
}

void FVandelTestServer::PutFile(const FString& Store, const FString& Folder, const FString& Path,
	const TArray<uint8>& Bytes, double Mtime)
{
	const TSharedRef<FJsonObject> Arguments = MakeShared<FJsonObject>();
	Arguments->SetStringField(TEXT("store"), Store);
	Arguments->SetStringField(TEXT("folder"), Folder);
	Arguments->SetStringField(TEXT("path"), Path);
	Arguments->SetStringField(TEXT("data_base64"), FBase64::Encode(Bytes));
	Arguments->SetNumberField(TEXT("mtime"), Mtime);
	Command(TEXT("put_file"), Arguments);
}

// An empty result can also mean that the command failed, so it does not prove by itself that the
// folder is empty.
TArray<FVandelServerFile> FVandelTestServer::ListFiles(const FString& Store, const FString& Folder)
{
	const TSharedRef<FJsonObject> Arguments = MakeShared<FJsonObject>();
	Arguments->SetStringField(TEXT("store"), Store);
	Arguments->SetStringField(TEXT("folder"), Folder);
	const TSharedPtr<FJsonObject> Reply = Command(TEXT("list_files"), Arguments);
	TArray<FVandelServerFile> Files;
	const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
	if (!Reply.IsValid() || !Reply->TryGetArrayField(TEXT("files"), Values))
	{
		return Files;
	}
	for (const TSharedPtr<FJsonValue>& Value : *Values)
	{
		const FJsonObject& Object = *Value->AsObject();
		// Filled by position: the order must follow the member order of FVandelServerFile (path,
		// bytes, MD5, modification time).
		Files.Add({Object.GetStringField(TEXT("path")), DecodeBase64Field(Object, TEXT("data_base64")),
			Object.GetStringField(TEXT("md5")), Object.GetNumberField(TEXT("mtime"))});
	}
	return Files;
}

TArray<FVandelServerRequest> FVandelTestServer::GetRequests(const FString& Path)
{
	const TSharedRef<FJsonObject> Arguments = MakeShared<FJsonObject>();
	Arguments->SetStringField(TEXT("path"), Path);
	const TSharedPtr<FJsonObject> Reply = Command(TEXT("requests"), Arguments);
	TArray<FVandelServerRequest> Requests;
	const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
	if (!Reply.IsValid() || !Reply->TryGetArrayField(TEXT("requests"), Values))
	{
		return Requests;
	}
	for (const TSharedPtr<FJsonValue>& Value : *Values)
	{
		const FJsonObject& Object = *Value->AsObject();
		FVandelServerRequest& Request = Requests.AddDefaulted_GetRef();
		Request.Method = Object.GetStringField(TEXT("method"));
		Request.Path = Object.GetStringField(TEXT("path"));
		Request.Target = Object.GetStringField(TEXT("target"));
		Request.Query = PairsFromJson(Object, TEXT("query"));
		Request.Headers = PairsFromJson(Object, TEXT("headers"));
		Request.Body = DecodeBase64Field(Object, TEXT("body_base64"));
	}
	return Requests;
}

// The server does the waiting and answers once. The calling thread is blocked in ReadLine
// meanwhile, so the awaited requests must not depend on that thread to be sent.
bool FVandelTestServer::WaitForRequests(const FString& Path, int32 Count)
{
	const TSharedRef<FJsonObject> Arguments = MakeShared<FJsonObject>();
	Arguments->SetStringField(TEXT("path"), Path);
	Arguments->SetNumberField(TEXT("count"), Count);
	const TSharedPtr<FJsonObject> Reply = Command(TEXT("wait_requests"), Arguments);
	return Reply.IsValid() && Reply->GetBoolField(TEXT("arrived"));
}

// Adds the command's name to the caller's own object, so no argument may be called "command".
// Success needs both a line in time and "ok": true in it; everything else is logged and gives
// null.
TSharedPtr<FJsonObject> FVandelTestServer::Command(const FString& Name, TSharedRef<FJsonObject> Arguments)
{
	Arguments->SetStringField(TEXT("command"), Name);
	FString Line;
	if (!FPlatformProcess::WritePipe(InputWrite, SerializeCondensed(Arguments)) || !ReadLine(Line))
	{
		UE_LOG(LogTemp, Error, TEXT("The fake content server did not answer \"%s\""), *Name);
		return nullptr;
	}
	const TSharedPtr<FJsonObject> Reply = Vandel::ParseJsonObject(Line);
	bool bOk = false;
	if (!Reply.IsValid() || !Reply->TryGetBoolField(TEXT("ok"), bOk) || !bOk)
	{
		UE_LOG(LogTemp, Error, TEXT("The fake content server refused \"%s\": %s"), *Name, *Line);
		return nullptr;
	}
	return Reply;
}

// A read returns whatever has arrived, which may be part of a line or more than one. After
// "{\"ok\":tr" and then "ue}\n{", the first line is handed out and "{" stays in PendingOutput for
// the next call.
bool FVandelTestServer::ReadLine(FString& OutLine)
{
	for (int32 Poll = 0; Poll < MaxPolls; ++Poll)
	{
		PendingOutput += FPlatformProcess::ReadPipe(OutputRead);
		FString Rest;
		if (PendingOutput.Split(TEXT("\n"), &OutLine, &Rest))
		{
			PendingOutput = Rest;
			return true;
		}
		FPlatformProcess::Sleep(PollSeconds);
	}
	return false;
}

#endif
