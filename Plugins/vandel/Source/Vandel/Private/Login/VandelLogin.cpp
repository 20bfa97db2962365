/*
 * Defines the static state that the login methods share and names the files they keep under the
 * project's vandelcache folder. The role methods read the session's CharacterId without regard to
 * case. An unknown or empty id counts as an ordinary user.
 */
#include "VandelLogin.h"
#include "VandelServerAddress.h"
#include "Misc/Paths.h"

FVandelSession FVandelLogin::Session;
int32 FVandelLogin::LoginStepCounter = 0;
FString FVandelLogin::PendingErrorMessage;
bool FVandelLogin::bLoginReplyAccepted = false;
int32 FVandelLogin::LoginSerial = 0;

namespace
{
	FString GetCacheFilePath(const TCHAR* FileName)
	{
		return FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache"), FileName);
	}
}

bool FVandelSession::IsDeveloper() const
{
	// An admin passes as a developer too; GetRoleDisplayName is what tells the two apart.
	return CharacterId.Equals(TEXT("developer"), ESearchCase::IgnoreCase)
		|| CharacterId.Equals(TEXT("admin"), ESearchCase::IgnoreCase);
}

FString FVandelSession::GetRoleDisplayName() const
{
	if (CharacterId.Equals(TEXT("admin"), ESearchCase::IgnoreCase))
	{
		return TEXT("管理员");
	}
	if (CharacterId.Equals(TEXT("developer"), ESearchCase::IgnoreCase))
	{
		return TEXT("开发者");
	}
	return TEXT("普通用户");
}

const FVandelSession& FVandelLogin::GetSession()
{
	return Session;
}

FString FVandelLogin::GetServerUrl()
{
	return Vandel::GetServerBaseUrl();
}

FString FVandelLogin::GetSessionFilePath()
{
	return GetCacheFilePath(TEXT("session.json"));
}

FString FVandelLogin::GetCookieFilePath()
{
	return GetCacheFilePath(TEXT("cookies.txt"));
}

FString FVandelLogin::GetCredentialsFilePath()
{
	return GetCacheFilePath(TEXT("credentials.json"));
}
