/*
 * Holds the configured server address and decides by text comparison whether another address lies
 * on that server. The address is read on first use, and an empty result is kept like any other.
 * Without a configured address MaySendSecretTo refuses.
 */
#include "VandelServerAddress.h"
#include "Misc/ConfigCacheIni.h"

namespace
{
	TOptional<FString> ServerBaseUrl;

	FString WithoutTrailingSlash(const FString& Url)
	{
		return Url.EndsWith(TEXT("/")) ? Url.LeftChop(1) : Url;
	}
}

const FString& Vandel::GetServerBaseUrl()
{
	if (!ServerBaseUrl.IsSet())
	{
		FString Configured;
		if (GConfig)
		{
			GConfig->GetString(TEXT("Vandel"), TEXT("ServerBaseUrl"), Configured, GEngineIni);
		}
		ServerBaseUrl = Configured.TrimStartAndEnd();
	}
	return ServerBaseUrl.GetValue();
}

bool Vandel::IsConfiguredServer(const FString& Url)
{
	const FString& Configured = GetServerBaseUrl();
	return !Configured.IsEmpty()
		&& WithoutTrailingSlash(Url).Equals(WithoutTrailingSlash(Configured), ESearchCase::CaseSensitive);
}

bool Vandel::IsOnConfiguredServer(const FString& Url)
{
	const FString Base = WithoutTrailingSlash(GetServerBaseUrl());
	// The added slash ends the host or folder name: a base of "host/app" covers "host/app/x" but
	// not "host/apple".
	return IsConfiguredServer(Url) || (!Base.IsEmpty() && Url.StartsWith(Base + TEXT("/"), ESearchCase::CaseSensitive));
}

bool Vandel::MaySendSecretTo(const FString& Url, const TCHAR* Secret)
{
	if (IsOnConfiguredServer(Url))
	{
		return true;
	}
	UE_LOG(LogTemp, Warning, TEXT("[Vandel] %s only sent to the configured server, not to \"%s\""), Secret, *Url);
	return false;
}
