/*
 * Finds the icon images in the project's folder and posts them to the server as multipart forms,
 * one file per request. UploadIcons checks the input and fills a shared UploadState;
 * UploadNextIcon then sends the file at Index, and the request's completion advances Index and
 * calls it again. When Index reaches the end, the summary goes to OnDone, so nothing blocks while
 * a reply is awaited.
 */
#include "MainWindow/VandelIconTools.h"

#include "HAL/FileManager.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "VandelLogin.h"
#include "VandelSafeName.h"
#include "VandelServerRequests.h"

const TCHAR* const FVandelIconTools::UploadIconBoundary = TEXT("----VandelIconBoundary7dk39");

/** One upload run, shared by its steps and its request completions until the last one has reported. */
struct FVandelIconTools::UploadState
{
	// The file being handled; it advances once per file, whether that file was accepted, refused
	// or could not be read.
	int32 Index = 0;
	int32 OkCount = 0;
	/** The first failure of the run; empty while none happened. */
	FString FailureText;
	TArray<FString> Files;
	FString Folder;
	FString ChunkId;
	FString ServerUrl;
	FString CookieHeader;
	TFunction<void(bool bAnyOk, const FString& Message)> OnDone;

	void NoteFailure(const FString& Text)
	{
		if (FailureText.IsEmpty())
		{
			FailureText = Text;
		}
	}
};

namespace
{
	const TCHAR* const ImageExtensions[] = {TEXT("png"), TEXT("jpg"), TEXT("jpeg"), TEXT("webp"), TEXT("bmp")};

	void AppendUtf8(TArray<uint8>& Body, const FString& Text)
	{
		// The length is counted in UTF-8 bytes, not characters, and leaves out the terminator: a
		// Chinese character such as 图 adds three bytes.
		const FTCHARToUTF8 Utf8(*Text, Text.Len());
		Body.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
	}

	/** A name inside a part header's quotes: a quote mark, CR and LF are percent-encoded, as browsers send them. */
	FString EscapeHeaderName(const FString& Name)
	{
		return Name.Replace(TEXT("\""), TEXT("%22")).Replace(TEXT("\r"), TEXT("%0D")).Replace(TEXT("\n"), TEXT("%0A"));
	}

	FString MakeUploadUrl(FString ServerUrl)
	{
		// Strips every trailing slash, so a base ending in "//" and one without any give the same
		// URL.
		while (ServerUrl.EndsWith(TEXT("/")))
		{
			ServerUrl.LeftChopInline(1);
		}
		return ServerUrl + TEXT("/admin/developer/upload-icon");
	}
}

bool FVandelIconTools::IsIconChunk(const FString& ChunkId)
{
	const FString Trimmed = ChunkId.TrimStartAndEnd();
	// Both "4001" and " 3004 " pass, while "3005" does not: the props chunk is matched as a whole
	// id, the others by their first character.
	return Trimmed.StartsWith(TEXT("4")) || Trimmed == TEXT("3004");
}

FString FVandelIconTools::GetIconFolder()
{
	return FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Movies"));
}

bool FVandelIconTools::IsImageFile(const FString& Path)
{
	const FString Extension = FPaths::GetExtension(Path).ToLower();
	for (const TCHAR* const Known : ImageExtensions)
	{
		if (Extension.Equals(Known))
		{
			return true;
		}
	}
	return false;
}

TArray<FString> FVandelIconTools::ListIconFiles()
{
	TArray<FString> Names;
	// Returns bare names, which is why UploadNextIcon joins each with the folder again.
	IFileManager::Get().FindFiles(Names, *FPaths::Combine(GetIconFolder(), TEXT("*")), true, false);
	Names.RemoveAll([](const FString& Name) { return !IsImageFile(Name); });
	Names.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
	return Names;
}

void FVandelIconTools::UploadIcons(const FString& ChunkId, const FVandelSession& Session, const FString& CookieHeader,
	TFunction<void(bool bAnyOk, const FString& Message)> OnDone)
{
	// The id goes into a form field: one that could break out of it is never sent.
	if (!FVandelSafeName::IsSafeChunkId(ChunkId))
	{
		OnDone(false, FString::Printf(TEXT("Chunk ID 不合法: %s"), *ChunkId));
		return;
	}
	const FString Folder = GetIconFolder();
	TArray<FString> Files = ListIconFiles();
	if (Files.IsEmpty())
	{
		OnDone(false, FString::Printf(TEXT("%s 里没有图标, 请先点\"获取图标\""), *Folder));
		return;
	}
	const TSharedRef<UploadState> State = MakeShared<UploadState>();
	State->Files = MoveTemp(Files);
	State->Folder = Folder;
	State->ChunkId = ChunkId;
	State->ServerUrl = Session.ServerUrl;
	State->CookieHeader = CookieHeader;
	State->OnDone = MoveTemp(OnDone);
	UploadNextIcon(State);
}

void FVandelIconTools::UploadNextIcon(const TSharedRef<UploadState>& State)
{
	// Each step holds the run only through its caller or its request, so a finished run is released.
	while (State->Index < State->Files.Num())
	{
		const FString Name = State->Files[State->Index];
		TArray<uint8> Bytes;
		// An unreadable file is noted and skipped inside the loop, so it costs no request and does
		// not end the run.
		if (!FFileHelper::LoadFileToArray(Bytes, *FPaths::Combine(State->Folder, Name)))
		{
			State->NoteFailure(Name + TEXT("(读不到文件)"));
			++State->Index;
			continue;
		}

		TArray<uint8> Body;
		// Field, file, closing delimiter: the delimiter with two trailing dashes must come last,
		// as it ends the multipart body.
		AppendFormField(Body, UploadIconBoundary, TEXT("chunk_id"), State->ChunkId);
		AppendFormFile(Body, UploadIconBoundary, TEXT("file"), Name, Bytes);
		AppendUtf8(Body, FString::Printf(TEXT("--%s--\r\n"), UploadIconBoundary));

		const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
		Request->SetVerb(TEXT("POST"));
		Request->SetURL(MakeUploadUrl(State->ServerUrl));
		Request->SetHeader(TEXT("Content-Type"),
			FString::Printf(TEXT("multipart/form-data; boundary=%s"), UploadIconBoundary));
		Vandel::AddAdminHeaders(Request, State->CookieHeader);
		Request->SetContent(MoveTemp(Body));
		Request->OnProcessRequestComplete().BindLambda(
			[State, Name](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected)
		{
			// Zero stands for no response at all, so the message then reads "HTTP 0".
			const int32 Status = Response.IsValid() ? Response->GetResponseCode() : 0;
			if (bConnected && Status == 200)
			{
				++State->OkCount;
			}
			else
			{
				State->NoteFailure(FString::Printf(TEXT("%s (HTTP %d)"), *Name, Status));
			}
			// Index has to move before the next step, or the same file would be sent again.
			++State->Index;
			UploadNextIcon(State);
		});
		Request->ProcessRequest();
		return;
	}

	const FString Suffix =
		State->FailureText.IsEmpty() ? FString() : FString::Printf(TEXT("\n失败: %s"), *State->FailureText);
	const FString Message =
		FString::Printf(TEXT("图标上传完成: %d/%d 张%s"), State->OkCount, State->Files.Num(), *Suffix);
	// One accepted file is enough for success: with three files and one refused, the message shows
	// 2/3 and bAnyOk is true.
	State->OnDone(State->OkCount > 0, Message);
}

void FVandelIconTools::AppendFormField(TArray<uint8>& Body, const FString& Boundary, const FString& Name,
	const FString& Value)
{
	AppendUtf8(Body,
		FString::Printf(TEXT("--%s\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n%s\r\n"), *Boundary, *Name,
			*Value));
}

void FVandelIconTools::AppendFormFile(TArray<uint8>& Body, const FString& Boundary, const FString& Name,
	const FString& FileName, const TArray<uint8>& Bytes)
{
	AppendUtf8(Body,
		FString::Printf(TEXT("--%s\r\nContent-Disposition: form-data; name=\"%s\"; filename=\"%s\"\r\n"), *Boundary,
			*Name, *EscapeHeaderName(FileName)));
	// The empty line after this header separates it from the file's raw bytes, which are appended
	// without any text conversion.
	AppendUtf8(Body, TEXT("Content-Type: application/octet-stream\r\n\r\n"));
	Body.Append(Bytes);
	// This line end belongs to the delimiter that follows, not to the file.
	AppendUtf8(Body, TEXT("\r\n"));
}
