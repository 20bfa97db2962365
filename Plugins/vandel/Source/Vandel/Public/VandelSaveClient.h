#pragma once

#include "CoreMinimal.h"

/** One save file on the server. */
struct VANDEL_API FVandelSaveFile
{
	/** The file name inside its scope and category. */
	FString Name;
	/** Size in bytes. */
	int64 Size = 0;
	/** The server's modification time, seconds. */
	double Mtime = 0.0;
};

/**
 * The server side of the save manager: scopes, and the save files of a scope and category under "/api/plugin_saves/".
 * Stateless: each call is one request whose result goes to its one-shot callback on the game thread (called only
 * when it holds a target); calls may overlap. Every request carries the cookie of the cookie jar.
 */
class VANDEL_API FVandelSaveClient
{
public:
	/** (bOk, (Id, Label) pairs in the server's order, Error) */
	using FOnScopesListed = TFunction<void(bool, const TArray<TPair<FString, FString>>&, const FString&)>;
	/** (bOk, Files in the server's order, Error) */
	using FOnFilesListed = TFunction<void(bool, const TArray<FVandelSaveFile>&, const FString&)>;
	/** (bOk, Message); an upload refused because the name exists gives the message "__EXISTS__". */
	using FOnSaveDone = TFunction<void(bool, const FString&)>;
	/** (bOk, Bytes, Error) */
	using FOnSaveDownloaded = TFunction<void(bool, const TArray<uint8>&, const FString&)>;

	static void ListScopes(const FString& ServerUrl, FOnScopesListed OnDone);
	static void ListFiles(const FString& ServerUrl, const FString& Scope, const FString& Category,
		FOnFilesListed OnDone);
	/** Without bOverwrite the server refuses to replace a file of that name ("__EXISTS__"). */
	static void Upload(const FString& ServerUrl, const FString& Scope, const FString& Category, const FString& Name,
		const TArray<uint8>& Bytes, bool bOverwrite, FOnSaveDone OnDone);
	/** Succeeds only with at least one byte. */
	static void Download(const FString& ServerUrl, const FString& Scope, const FString& Category, const FString& Name,
		FOnSaveDownloaded OnDone);
	static void Delete(const FString& ServerUrl, const FString& Scope, const FString& Category, const FString& Name,
		FOnSaveDone OnDone);

	/** The whole file; false (and OutBytes empty) when it is missing or unreadable. */
	static bool ReadLocalFile(const FString& Path, TArray<uint8>& OutBytes);
	/**
	 * Replaces the file at Path with Bytes, creating its folder. The bytes go to a temporary file beside it first, so
	 * a failed write leaves the old file as it was.
	 */
	static bool WriteLocalFile(const FString& Path, const TArray<uint8>& Bytes);

private:
	/** The request of scopes, list, upload and delete; OnResponse gets the status (0 without a response) and the reply text. */
	static void Send(const FString& Verb, const FString& Url, const TArray<uint8>* Body, const FString& ContentType,
		TFunction<void(int32, const FString&)> OnResponse);
	/** Base without any trailing "/", followed by Path. */
	static FString MakeUrl(const FString& Base, const FString& Path);
};
