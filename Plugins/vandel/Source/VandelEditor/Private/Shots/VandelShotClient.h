#pragma once

#include "CoreMinimal.h"

/** (bOk, file names in the server's order, failure text): the reply to a list of a chunk's screenshots. */
using FOnVandelShotList = TFunction<void(bool, const TArray<FString>&, const FString&)>;
/** (bOk, message): the reply to a delete, an upload or the scene information. */
using FOnVandelShotDone = TFunction<void(bool, const FString&)>;
/** (bOk, body bytes, empty on failure): a downloaded picture. */
using FOnVandelShotImage = TFunction<void(bool, const TArray<uint8>&)>;

/**
 * The screenshot window's requests to the content server: list, delete and upload a chunk's screenshots, store a scene
 * chunk's name and description, and fetch a public picture. Stateless; each request calls its callback exactly once,
 * later, on the game thread. An unbound callback is allowed. The cookie goes only to the configured server. A request
 * ends when no byte has moved for a while, never at a total time, so that a large upload on a slow line goes through.
 */
class FVandelShotClient
{
public:
	static void ListScreenshots(const FString& ServerUrl, const FString& CookieHeader, const FString& ChunkId,
		FOnVandelShotList OnDone);
	static void DeleteScreenshot(const FString& ServerUrl, const FString& CookieHeader, const FString& ChunkId,
		const FString& FileName, FOnVandelShotDone OnDone);
	static void UploadScreenshot(const FString& ServerUrl, const FString& CookieHeader, const FString& ChunkId,
		const FString& FileName, const TArray64<uint8>& PngBytes, FOnVandelShotDone OnDone);
	static void SetSceneInfo(const FString& ServerUrl, const FString& CookieHeader, const FString& ChunkId,
		const FString& Name, const FString& Text, FOnVandelShotDone OnDone);
	/** GET of any http or https address without a cookie; any other address fails before this returns. */
	static void FetchImage(const FString& Url, FOnVandelShotImage OnDone);

	/** Keeps ASCII letters, digits and "-._~"; writes every other UTF-8 byte as "%XX". */
	static FString UrlEncode(const FString& Text);

	/** The longest picture accepted, in bytes; a longer body is a failed download. */
	static constexpr int64 MaxImageBytes = 64 * 1024 * 1024;

private:
	static FString JoinUrl(const FString& Base, const FString& Path);
	static void AppendUtf8(TArray<uint8>& Bytes, const FString& Text);
};
