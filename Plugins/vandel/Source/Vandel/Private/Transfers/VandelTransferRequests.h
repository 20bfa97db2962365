// What the sync, status, backup and plug-in content requests of the uploader share.
#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Interfaces/IHttpRequest.h"
#include "VandelServerRequests.h"

namespace Vandel
{
	inline constexpr const TCHAR* AuthFailedText = TEXT("认证失败，Cookie 已失效，请重新登录");
	inline constexpr const TCHAR* NoCookieText = TEXT("Cookie 未就绪，请重新登录");

	/** The job a pending file selection belongs to (FVandelUploader's PendingKind). */
	inline constexpr uint8 PendingUploadSync = 1;
	inline constexpr uint8 PendingDownloadSync = 2;
	inline constexpr uint8 PendingPluginContent = 3;

	/** The refusal of a chunk id that must not become part of a path or request. */
	FString InvalidChunkIdText(const FString& ChunkId);

	/** Sends a GET of the server's Path with the administrative headers; OnReply as for SendRequest. */
	void SendAdminGet(const FString& ServerUrl, const FString& Path, const FString& CookieHeader,
		TFunction<void(int32 Status, const FString& Body)> OnReply);

	/** A multipart POST with the administrative headers and Body (built with Boundary). */
	FHttpRequestRef MakeMultipartPost(const FString& Url, const FString& CookieHeader, const FString& Boundary,
		TArray<uint8>&& Body);

	/** The first five entries of Failed, each as a line break, two spaces and the path. */
	FString FormatFirstFailures(const TArray<FString>& Failed);

	/**
	 * A path a server list gives, with slash separators: the server may write either, and a file must have one name
	 * wherever a listed path is compared with a local one.
	 */
	FString ToListedFileName(const FString& ServerPath);

	/**
	 * Calls Visit for each element of the array "files" of a server list reply whose "path" may be joined onto a local
	 * folder (other paths are skipped as if absent), with the path as ToListedFileName gives it. False, without a call,
	 * when "files" is there but is no array or holds an element that is no object: such a reply is no list. A reply
	 * without "files" lists nothing.
	 */
	bool ForEachListedFile(const FJsonObject& Reply,
		TFunctionRef<void(const FString& Path, const FJsonObject& Element)> Visit);
}
