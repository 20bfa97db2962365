// The account service: API login joined with the cookie login, registration, logout, token check and chunk owners.
#include "VandelLogin.h"
#include "Transfers/VandelHttp.h"
#include "VandelJson.h"
#include "VandelServerAddress.h"

namespace
{
	constexpr float AccountTimeoutSeconds = 15.0f;
	constexpr float LogoutTimeoutSeconds = 10.0f;

	const TCHAR* const LoginFailedText = TEXT("登录失败");

	// Only builds the request; the caller sends it. Callers first ask MaySendSecretTo about the
	// address, because the session token travels in the header.
	FHttpRequestRef MakeTokenRequest(const FString& Verb, const FString& Url, const FString& Token,
		float TimeoutSeconds)
	{
		const FHttpRequestRef Request = Vandel::MakeRequest(Verb, Url);
		Request->SetHeader(TEXT("X-Session-Token"), Token);
		Request->SetTimeout(TimeoutSeconds);
		return Request;
	}

	// The address is the configured server's, not the session's, so names and passwords are posted
	// there.
	FHttpRequestRef MakeAccountPost(const FString& Path, const TSharedRef<FJsonObject>& Body)
	{
		const FHttpRequestRef Request =
			Vandel::MakeJsonPost(Vandel::JoinServerUrl(Vandel::GetServerBaseUrl(), Path), Body);
		Request->SetTimeout(AccountTimeoutSeconds);
		return Request;
	}

	/** Ascending by the number each id starts with, read as the C runtime's _wtoi reads it. */
	void SortChunkIds(TArray<FString>& ChunkIds)
	{
		// Compares as numbers, so "9" comes before "10". An id that starts with no number counts
		// as 0, and ids with equal numbers may end in either order.
		ChunkIds.Sort([](const FString& A, const FString& B) { return FCString::Atoi(*A) < FCString::Atoi(*B); });
	}
}

// Runs two halves, the API request and the cookie login, and each reports to OnBothLoginsDone.
// Empty input is refused before anything changes; past that check the earlier session is gone,
// even if this login then fails.
void FVandelLogin::Login(const FString& User, const FString& Password, const FOnVandelLoginDone& OnDone)
{
	const FString ServerUrl = Vandel::GetServerBaseUrl();
	if (User.IsEmpty() || Password.IsEmpty())
	{
		OnDone.ExecuteIfBound(false, TEXT("账号或密码不能为空"));
		return;
	}
	ClearSession();
	Session.ServerUrl = ServerUrl;
	Session.Username = User;
	// Counter, message and flag belong to one attempt, so they are reset before either half can
	// report.
	LoginStepCounter = 0;
	PendingErrorMessage.Empty();
	bLoginReplyAccepted = false;
	// The callbacks keep this number and compare it with LoginSerial, to notice that another login
	// has started while they waited.
	const int32 Serial = ++LoginSerial;

	const TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("username"), User);
	Body->SetStringField(TEXT("password"), Password);
	Vandel::SendRequest(MakeAccountPost(TEXT("/api/login"), Body),
		[OnDone, Serial](int32 Status, const FString& ReplyBody)
	{
		if (Serial != LoginSerial)
		{
			// A newer login has replaced this one: its reply changes nothing.
			OnDone.ExecuteIfBound(false, LoginFailedText);
			return;
		}
		// The reply has to be read before it is counted, because the second count acts on
		// bLoginReplyAccepted and the error text.
		OnLoginReply(Status, ReplyBody);
		OnBothLoginsDone(OnDone);
	});

	// The cookie half: its outcome does not decide the login.
	RunCookieLogin(ServerUrl, User, Password);
	OnBothLoginsDone(OnDone);
}

void FVandelLogin::OnLoginReply(int32 Status, const FString& Body)
{
	switch (Status)
	{
	// Status 0 stands for no reply from the server, as opposed to an HTTP error.
	case 0:
		PendingErrorMessage = TEXT("无法连接服务器");
		break;
	case 200:
	case 201:
		// A success status alone is not enough. If the body is no JSON object, the flag stays
		// false and the error text empty, and OnBothLoginsDone falls back to the general failure
		// text.
		bLoginReplyAccepted = ParseLoginResponse(Body);
		break;
	case 401:
		PendingErrorMessage = TEXT("用户名或密码错误");
		break;
	case 403:
		PendingErrorMessage = TEXT("账户已禁用或过期");
		break;
	default:
		PendingErrorMessage = FString::Printf(TEXT("登录失败 HTTP %d"), Status);
		break;
	}
}

// Called once by each half, in either order: the first call makes the counter 1 and returns, the
// second makes it 2 and finishes the login.
void FVandelLogin::OnBothLoginsDone(const FOnVandelLoginDone& OnDone)
{
	if (++LoginStepCounter < 2)
	{
		return;
	}
	if (!bLoginReplyAccepted)
	{
		const FString Message = PendingErrorMessage.IsEmpty() ? FString(LoginFailedText) : PendingErrorMessage;
		// The message was copied beforehand; the refused login leaves no session behind.
		ClearSession();
		OnDone.ExecuteIfBound(false, Message);
		return;
	}
	// Role data is known only after the reply is parsed, so this check waits until here and then
	// drops the session just filled.
	if (!Session.IsDeveloper())
	{
		ClearSession();
		OnDone.ExecuteIfBound(false, TEXT("该账号不是开发者账号，请使用 developer/admin 账号登录"));
		return;
	}
	const int32 Serial = LoginSerial;
	// The owners are extra information: the callback ignores the result, so a failed fetch does
	// not fail the login. Saving waits for it, so the session is written after the owners are in.
	FetchChunkOwners(FOnVandelLoginDone::CreateLambda([OnDone, Serial](bool, const FString&)
	{
		// Checked again because another login may have begun during this second request; saving
		// would then store the wrong session.
		if (Serial != LoginSerial)
		{
			OnDone.ExecuteIfBound(false, LoginFailedText);
			return;
		}
		// A session file left from an earlier login would be restored at the next start as if it were this one.
		if (!SaveSession())
		{
			ClearSession();
			OnDone.ExecuteIfBound(false, FString::Printf(TEXT("登录状态保存失败: %s"), *GetSessionFilePath()));
			return;
		}
		OnDone.ExecuteIfBound(true,
			FString::Printf(TEXT("登录成功：%s（%s）许可 Chunk: %d 个"), *Session.Username,
				*Session.GetRoleDisplayName(), Session.ChunkIds.Num()));
	}));
}

// Returns false only when the body is no JSON object. A field the reply lacks keeps its value, so
// Username stays as typed at Login.
bool FVandelLogin::ParseLoginResponse(const FString& Body)
{
	const TSharedPtr<FJsonObject> Object = Vandel::ParseJsonObject(Body);
	if (!Object.IsValid())
	{
		return false;
	}
	Session.bLoggedIn = true;
	Object->TryGetStringField(TEXT("token"), Session.Token);
	Object->TryGetStringField(TEXT("username"), Session.Username);
	Object->TryGetStringField(TEXT("character_id"), Session.CharacterId);
	Object->TryGetStringField(TEXT("room_id"), Session.RoomId);
	Object->TryGetStringField(TEXT("expire_date"), Session.ExpireDate);
	Vandel::TryGetNumberMember(*Object, TEXT("user_id"), Session.UserId);

	Session.ChunkIds.Empty();
	FString ManagedChunkIds;
	Object->TryGetStringField(TEXT("managed_chunkids"), ManagedChunkIds);
	TArray<FString> Parts;
	// Empty parts are dropped. "12, 3,,12" gives "12", " 3" and "12", which end as the sorted list
	// "3", "12" after trimming, removing repeats and sorting.
	ManagedChunkIds.ParseIntoArray(Parts, TEXT(","), true);
	for (const FString& Part : Parts)
	{
		// "12, 3" lists "3": the spaces around an id are no part of it.
		const FString ChunkId = Part.TrimStartAndEnd();
		if (!ChunkId.IsEmpty())
		{
			// Ids compare without case, so the first spelling of a repeated id stays.
			Session.ChunkIds.AddUnique(ChunkId);
		}
	}
	SortChunkIds(Session.ChunkIds);
	return true;
}

// Creates an account without touching the current session, so the user still has to log in. The
// name is trimmed, the password is sent as typed.
void FVandelLogin::Register(const FString& User, const FString& Password, const FOnVandelLoginDone& OnDone)
{
	const FString TrimmedUser = User.TrimStartAndEnd();
	if (TrimmedUser.IsEmpty() || Password.IsEmpty())
	{
		OnDone.ExecuteIfBound(false, TEXT("账号或密码不能为空"));
		return;
	}
	const TSharedRef<FJsonObject> Body = MakeShared<FJsonObject>();
	Body->SetStringField(TEXT("username"), TrimmedUser);
	Body->SetStringField(TEXT("password"), Password);
	Body->SetStringField(TEXT("character_id"), TEXT("developer"));
	Body->SetStringField(TEXT("room_id"), TEXT("0"));
	Vandel::SendRequest(MakeAccountPost(TEXT("/api/plugin/register"), Body),
		[OnDone](int32 Status, const FString& ReplyBody)
	{
		if (Status == 0)
		{
			OnDone.ExecuteIfBound(false, TEXT("无法连接服务器"));
			return;
		}
		if (Status == 200 || Status == 201)
		{
			OnDone.ExecuteIfBound(true, TEXT("注册成功"));
			return;
		}
		// A default text by status, used unless the reply carries its own "error" text.
		FString Message = Status == 409 ? TEXT("用户名已被使用")
			: Status == 400             ? TEXT("账号或密码不合法")
										: FString::Printf(TEXT("注册失败 HTTP %d"), Status);
		const TSharedPtr<FJsonObject> Reply = Vandel::ParseJsonObject(ReplyBody);
		FString ServerText;
		if (Reply.IsValid() && Reply->TryGetStringField(TEXT("error"), ServerText))
		{
			Message = ServerText;
		}
		OnDone.ExecuteIfBound(false, Message);
	});
}

void FVandelLogin::Logout(const FOnVandelLoginDone& OnDone)
{
	// The session's address may come from an edited session file: the token goes to the configured server alone.
	if (Session.bLoggedIn && !Session.Token.IsEmpty()
		&& Vandel::MaySendSecretTo(Session.ServerUrl, Vandel::SessionTokenSecret))
	{
		// Nobody waits for the reply: the login ends locally whatever the server does.
		MakeTokenRequest(TEXT("POST"), Vandel::JoinServerUrl(Session.ServerUrl, TEXT("/api/logout")), Session.Token,
			LogoutTimeoutSeconds)
			->ProcessRequest();
	}
	// Comes after the request is built, since that reads the token and address from the session.
	// It also runs when no request was sent, so logging out succeeds offline.
	ClearSession();
	OnDone.ExecuteIfBound(true, TEXT("已退出登录"));
}

// Address and token are parameters, so a caller can check a pair other than the one in Session.
void FVandelLogin::CheckToken(const FString& ServerUrl, const FString& Token, const FOnVandelLoginDone& OnDone)
{
	if (ServerUrl.IsEmpty() || Token.IsEmpty())
	{
		OnDone.ExecuteIfBound(false, TEXT("缺少参数"));
		return;
	}
	if (!Vandel::MaySendSecretTo(ServerUrl, Vandel::SessionTokenSecret))
	{
		// A session of another server is no login here.
		OnDone.ExecuteIfBound(false, TEXT("会话已过期"));
		return;
	}
	Vandel::SendRequest(MakeTokenRequest(TEXT("GET"), Vandel::JoinServerUrl(ServerUrl, TEXT("/api/check_token")), Token,
							AccountTimeoutSeconds),
		[Token, OnDone](int32 Status, const FString&)
	{
		// No connection is no verdict: bLoggedIn keeps its value, and only the caller learns of
		// the failure.
		if (Status == 0)
		{
			OnDone.ExecuteIfBound(false, TEXT("无法连接服务器"));
			return;
		}
		const bool bValid = Status == 200;
		// A verdict on a token that the session no longer holds (cleared, or a newer login) changes nothing.
		if (Session.Token.Equals(Token, ESearchCase::CaseSensitive))
		{
			Session.bLoggedIn = bValid;
		}
		OnDone.ExecuteIfBound(bValid, bValid ? TEXT("登录状态有效") : TEXT("会话已过期"));
	});
}

// Reports true with an empty message on every path, even when nothing is requested or the request
// fails: it tells the caller that the attempt is over, not that owners arrived.
void FVandelLogin::FetchChunkOwners(const FOnVandelLoginDone& OnDone)
{
	if (Session.Token.IsEmpty() || !Vandel::MaySendSecretTo(Session.ServerUrl, Vandel::SessionTokenSecret))
	{
		OnDone.ExecuteIfBound(true, FString());
		return;
	}
	// The copy lets the reply be matched to the session that asked for it.
	const FString Token = Session.Token;
	Vandel::SendRequest(MakeTokenRequest(TEXT("GET"),
							Vandel::JoinServerUrl(Session.ServerUrl, TEXT("/api/chunk-owners")), Token,
							AccountTimeoutSeconds),
		[Token, OnDone](int32 Status, const FString& Body)
	{
		OnChunkOwnersReply(Token, Status, Body);
		OnDone.ExecuteIfBound(true, FString());
	});
}

void FVandelLogin::OnChunkOwnersReply(const FString& Token, int32 Status, const FString& Body)
{
	if (!Session.Token.Equals(Token, ESearchCase::CaseSensitive))
	{
		// The owners of a login that has ended since.
		return;
	}
	if (Status != 200)
	{
		UE_LOG(LogTemp, Warning, TEXT("[Vandel] FetchChunkOwners: 请求失败 (code=%d)"), Status);
		return;
	}
	const TSharedPtr<FJsonObject> Object = Vandel::ParseJsonObject(Body);
	if (!Object.IsValid())
	{
		UE_LOG(LogTemp, Warning, TEXT("[Vandel] FetchChunkOwners: JSON 解析失败, body=%s"), *Body.Left(200));
		return;
	}
	// Emptied only now, so a failed or unreadable reply keeps the owners already known. A valid
	// reply without "chunk_owners" leaves the map empty.
	Session.ChunkOwners.Empty();
	const TSharedPtr<FJsonObject>* Owners = nullptr;
	if (Object->TryGetObjectField(TEXT("chunk_owners"), Owners))
	{
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Owner : (*Owners)->Values)
		{
			FString OwnerName;
			// A null owner leaves the name empty, and the chunk is still listed.
			Owner.Value->TryGetString(OwnerName);
			Session.ChunkOwners.Add(Owner.Key, OwnerName);
		}
	}
	UE_LOG(LogTemp, Display, TEXT("[Vandel] FetchChunkOwners: 解析到 %d 个 chunk 归属"), Session.ChunkOwners.Num());
}
