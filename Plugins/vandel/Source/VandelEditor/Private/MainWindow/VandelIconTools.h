// The item icons of character chunks and of the props chunk: their folder, their image files and their upload to the
// content server; and the image operations of the tool box's channel mix.
#pragma once

#include "CoreMinimal.h"

struct FImage;
struct FVandelSession;

/** Static, editor game thread only. */
class FVandelIconTools
{
public:
	/** The boundary of every icon upload body; the server's parser has only ever seen this one. */
	static const TCHAR* const UploadIconBoundary;

	/** Character chunks (ids starting with "4") and the props chunk "3004" carry icons; blanks around the id are ignored. */
	static bool IsIconChunk(const FString& ChunkId);
	/** The project's "Content/Movies" folder, where Blueprints write the icons; not created here. */
	static FString GetIconFolder();
	/** A png, jpg, jpeg, webp or bmp file by its extension, in any letter case. */
	static bool IsImageFile(const FString& Path);
	/** The image files directly inside the icon folder (names only), sorted without case; empty when it is missing. */
	static TArray<FString> ListIconFiles();

	/**
	 * Uploads every icon file to the server, one request at a time, in the order of ListIconFiles. Returns at once;
	 * OnDone runs exactly once (possibly before this returns) with whether any file was accepted and a summary that
	 * names the first failure. A chunk id that is not safe to send is refused before anything is read or sent.
	 */
	static void UploadIcons(const FString& ChunkId, const FVandelSession& Session, const FString& CookieHeader,
		TFunction<void(bool bAnyOk, const FString& Message)> OnDone);

	/** Reads and decodes an image file of any known format; on failure OutMessage names Label and the path. */
	static bool LoadImageFile(const FString& Path, const TCHAR* Label, FImage& OutImage, FString& OutMessage);
	/** Writes a PNG of BasePath's colour with ChannelPath's red channel (resized to the base's size) as its alpha. */
	static bool CombineRgbAlpha(const FString& BasePath, const FString& ChannelPath, const FString& OutPath,
		FString& OutMessage);

private:
	struct UploadState;

	static void UploadNextIcon(const TSharedRef<UploadState>& State);
	static void AppendFormField(TArray<uint8>& Body, const FString& Boundary, const FString& Name,
		const FString& Value);
	static void AppendFormFile(TArray<uint8>& Body, const FString& Boundary, const FString& Name,
		const FString& FileName, const TArray<uint8>& Bytes);
};
