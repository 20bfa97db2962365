#pragma once

#include "CoreMinimal.h"

/** The one login of this editor with the content server: a plain record, copied and moved member by member. */
struct VANDEL_API FVandelSession
{
	/** Base address of the server that issued this login. */
	FString ServerUrl;
	/** API session token, sent as "X-Session-Token". */
	FString Token;
	FString Username;
	/** The server's account id; 0 when none was received. */
	int32 UserId = 0;
	/** The account's role word; "developer" and "admin" may use the tools. */
	FString CharacterId;
	FString RoomId;
	FString ExpireDate;
	/** Chunks the account may manage: ascending by number after a login, in file order after a load. */
	TArray<FString> ChunkIds;
	/** Chunk id to its owner's user name. */
	TMap<FString, FString> ChunkOwners;
	/** Full path of the cookie jar after a successful cookie login or a session load; empty otherwise. */
	FString CookieFile;
	bool bLoggedIn = false;

	/** True for the roles developer and admin, in any case. */
	bool IsDeveloper() const;
	/** "管理员", "开发者" or "普通用户". */
	FString GetRoleDisplayName() const;
};

/** (bOk, Message): the result of an account operation, called exactly once when bound. */
DECLARE_DELEGATE_TwoParams(FOnVandelLoginDone, bool, const FString&);

/**
 * Owns the editor's one login with the content server, hands it out read-only and keeps it across editor restarts in
 * the project's "vandelcache" folder: "session.json", "credentials.json" (the password protected for the current
 * user) and the cookie jar "cookies.txt" written by curl. Everything runs on the game thread; HTTP replies arrive
 * there too.
 */
class VANDEL_API FVandelLogin
{
public:
	/** The current login; callers only read it and copy what they keep. */
	static const FVandelSession& GetSession();
	/** The configured base address of the content server. */
	static FString GetServerUrl();

	/** Writes the session file from the current login, the token in protected form; false when it was not written. */
	static bool SaveSession();
	/** Replaces the current login with the session file; false (and nothing changed) when it is unreadable or not a JSON object. */
	static bool LoadSession();
	/** Resets the login and deletes the session file and the cookie jar. */
	static void ClearSession();
	/** Deletes the session file only. */
	static void ClearSavedSession();
	/**
	 * Keeps the user name and the password (protected for the current user) for the next cookie login; false when the
	 * file was not written.
	 */
	static bool SaveCredentials(const FString& User, const FString& Password);
	/** False, leaving both untouched, when the credentials file is unreadable or not a JSON object. */
	static bool LoadCredentials(FString& OutUser, FString& OutPassword);
	/** The value for a "Cookie" request header taken from the cookie jar; empty when there is none. */
	static FString GetCookieHeader();

	/** Logs in with the API and, meanwhile, with the administrative page through curl; developer and admin accounts only. */
	static void Login(const FString& User, const FString& Password, const FOnVandelLoginDone& OnDone);
	/** Registers a developer account; the session is not touched. */
	static void Register(const FString& User, const FString& Password, const FOnVandelLoginDone& OnDone);
	/** Ends the login locally at once and tells the server when there is a token. */
	static void Logout(const FOnVandelLoginDone& OnDone);
	/** Asks the server whether Token is still valid; the verdict lands in the session while it holds that token. */
	static void CheckToken(const FString& ServerUrl, const FString& Token, const FOnVandelLoginDone& OnDone);
	/** Refreshes the session's chunk owners; OnDone only says that the fetch is over. */
	static void FetchChunkOwners(const FOnVandelLoginDone& OnDone);
	/**
	 * True when the cookie jar holds a cookie; otherwise repeats the cookie login with the saved credentials, which are
	 * only ever sent to the configured server. Blocks while curl runs (bounded).
	 */
	static bool EnsureCookie();

	/** Where the credentials are kept, so that a failure to write them can name the file. */
	static FString GetCredentialsFilePath();

private:
	static FString GetSessionFilePath();
	static FString GetCookieFilePath();
	static FString ReadCookieHeader(const FString& Path);

	static bool RunCookieLogin(const FString& ServerUrl, const FString& User, const FString& Password);
	static void OnLoginReply(int32 Status, const FString& Body);
	static void OnBothLoginsDone(const FOnVandelLoginDone& OnDone);
	static bool ParseLoginResponse(const FString& Body);
	static void OnChunkOwnersReply(const FString& Token, int32 Status, const FString& Body);

	static FVandelSession Session;
	/** How many halves of the running login have arrived. */
	static int32 LoginStepCounter;
	/** The failure text of the running login's API reply. */
	static FString PendingErrorMessage;
	/** Whether the running login's API reply was accepted; the join reads this, never a flag that others set. */
	static bool bLoginReplyAccepted;
	/** Counts logins, so that the reply of a login that a newer one replaced changes nothing. */
	static int32 LoginSerial;
};
