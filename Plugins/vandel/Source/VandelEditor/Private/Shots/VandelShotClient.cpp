/*
 * Each request function builds an address and, for a POST, a body, binds a completion lambda that
 * owns the caller's callback, and then starts the request. Requests to the content server take
 * their headers from MakeAdminRequest. Deletes, uploads and scene information go on to
 * SendForStatus, which judges the reply by its HTTP status alone, while the list and the picture
 * download also read the body. No state is shared between calls: what a reply needs travels in its
 * lambda, so several requests can run at once.
 */
#include "Shots/VandelShotClient.h"

#include "Dom/JsonObject.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Misc/Guid.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Serialization/JsonWriter.h"
#include "VandelServerRequests.h"

namespace
{
	const TCHAR* const CookieExpiredText = TEXT("认证失败，Cookie 已失效，请重新登录");
	const TCHAR* const ListFailedText = TEXT("获取服务器图片列表失败");
	/** The longest list reply read, in characters; a longer one is refused unparsed. */
	constexpr int32 MaxListReplyChars = 4 * 1024 * 1024;

	/** The texts of one request whose reply is its status alone. */
	struct FShotReplyTexts
	{
		const TCHAR* Success;
		// Printed with the HTTP status as its one argument, so a new text needs exactly one %d.
		const TCHAR* StatusFormat;
		const TCHAR* NoConnection;
	};

	const FShotReplyTexts DeleteTexts{TEXT("已删除"), TEXT("删除失败 (HTTP %d)"), TEXT("删除失败（无法连接服务器）")};
	const FShotReplyTexts UploadTexts{TEXT("上传成功"), TEXT("上传失败 (HTTP %d)"), TEXT("上传失败（无法连接服务器）")};
	const FShotReplyTexts SceneInfoTexts{TEXT("名字与说明已保存到服务器"), TEXT("保存失败 (HTTP %d)"),
		TEXT("保存失败（无法连接服务器）")};

	bool HasReply(const FHttpResponsePtr& Response, bool bConnected)
	{
		// Both are needed before the status or body is read: a request that never got through can
		// complete with a null response.
		return bConnected && Response.IsValid();
	}

	TSharedRef<IHttpRequest, ESPMode::ThreadSafe> MakeAdminRequest(const FString& Verb, const FString& Url,
		const FString& ContentType, const FString& CookieHeader)
	{
		const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = Vandel::MakeRequest(Verb, Url);
		// A GET passes an empty type because it has no body to describe; the header is then left
		// off, not sent empty.
		if (!ContentType.IsEmpty())
		{
			Request->SetHeader(TEXT("Content-Type"), ContentType);
		}
		Vandel::AddAdminHeaders(Request, CookieHeader);
		return Request;
	}

	/** Binds the status-only completion and starts the request. */
	void SendForStatus(const TSharedRef<IHttpRequest, ESPMode::ThreadSafe>& Request, const FShotReplyTexts& Texts,
		FOnVandelShotDone OnDone)
	{
		// Bound before ProcessRequest, so that no completion can be missed. Texts is copied, but
		// its pointers lead to string literals, which are still there when the reply comes.
		Request->OnProcessRequestComplete().BindLambda(
			[Texts, OnDone = MoveTemp(OnDone)](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected)
		{
			if (!OnDone)
			{
				return;
			}
			if (!HasReply(Response, bConnected))
			{
				OnDone(false, Texts.NoConnection);
				return;
			}
			const int32 Status = Response->GetResponseCode();
			// Only 200 is a success. A 204 is reported as a failure with its number, and 401 gets
			// the text that asks for a new login.
			if (Status == 200)
			{
				OnDone(true, Texts.Success);
				return;
			}
			OnDone(false, Status == 401 ? FString(CookieExpiredText) : FString::Printf(Texts.StatusFormat, Status));
		});
		Request->ProcessRequest();
	}

	/**
	 * The file names of a list reply. A reply that is no JSON object, or whose "files" is no array of strings, is no
	 * list: false. Empty names name no file and are left out.
	 */
	bool ParseFileList(const FString& Body, TArray<FString>& OutFiles)
	{
		TSharedPtr<FJsonObject> Object;
		// The length is tested first, so an overlong reply never reaches the parser.
		if (Body.Len() > MaxListReplyChars || !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Body), Object)
			|| !Object.IsValid())
		{
			return false;
		}
		const TSharedPtr<FJsonValue> Files = Object->TryGetField(TEXT("files"));
		// An object without "files" is an empty list and a success, but "files": null is present
		// with the wrong type and fails below.
		if (!Files.IsValid())
		{
			return true;
		}
		if (Files->Type != EJson::Array)
		{
			return false;
		}
		for (const TSharedPtr<FJsonValue>& Value : Files->AsArray())
		{
			if (!Value.IsValid() || Value->Type != EJson::String)
			{
				// One wrong element refuses the whole list: for ["a.png", 3] the name already
				// added is dropped, so a failure leaves no partial result.
				OutFiles.Reset();
				return false;
			}
			const FString Name = Value->AsString();
			if (!Name.IsEmpty())
			{
				OutFiles.Add(Name);
			}
		}
		return true;
	}
}

FString FVandelShotClient::JoinUrl(const FString& Base, const FString& Path)
{
	FString Url = Base;
	// Every path passed in starts with a slash, so one at the end of the base is dropped: "host/"
	// and "/admin" give "host/admin". Just one is removed.
	Url.RemoveFromEnd(TEXT("/"), ESearchCase::CaseSensitive);
	return Url + Path;
}

void FVandelShotClient::AppendUtf8(TArray<uint8>& Bytes, const FString& Text)
{
	// The length is given and Length() leaves out the terminator, so no zero byte gets between the
	// parts of a multipart body.
	const FTCHARToUTF8 Utf8(*Text, Text.Len());
	Bytes.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
}

FString FVandelShotClient::UrlEncode(const FString& Text)
{
	const FTCHARToUTF8 Utf8(*Text, Text.Len());
	FString Encoded;
	for (int32 Index = 0; Index < Utf8.Length(); ++Index)
	{
		// Read as unsigned, since bytes above 127 could be negative as char. One character may
		// give several escapes: "图" is E5 9B BE in UTF-8 and becomes "%E5%9B%BE"; a space becomes
		// "%20", not "+".
		const uint8 Byte = static_cast<uint8>(Utf8.Get()[Index]);
		const bool bKept = (Byte >= 'A' && Byte <= 'Z') || (Byte >= 'a' && Byte <= 'z') || (Byte >= '0' && Byte <= '9')
			|| Byte == '-' || Byte == '.' || Byte == '_' || Byte == '~';
		Encoded += bKept ? FString::Chr(static_cast<TCHAR>(Byte)) : FString::Printf(TEXT("%%%02X"), Byte);
	}
	return Encoded;
}

void FVandelShotClient::ListScreenshots(const FString& ServerUrl, const FString& CookieHeader, const FString& ChunkId,
	FOnVandelShotList OnDone)
{
	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeAdminRequest(TEXT("GET"),
		JoinUrl(ServerUrl, TEXT("/admin/developer/list-screenshots?chunk_id=") + UrlEncode(ChunkId)), FString(),
		CookieHeader);
	Request->OnProcessRequestComplete().BindLambda(
		[OnDone = MoveTemp(OnDone)](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected)
	{
		if (!OnDone)
		{
			return;
		}
		TArray<FString> Files;
		// The tests run left to right, so Response is used only once it is known to exist. Every
		// failure, a 401 included, gives the same text and an empty list.
		if (!HasReply(Response, bConnected) || Response->GetResponseCode() != 200
			|| !ParseFileList(Response->GetContentAsString(), Files))
		{
			OnDone(false, TArray<FString>(), ListFailedText);
			return;
		}
		OnDone(true, Files, FString());
	});
	Request->ProcessRequest();
}

void FVandelShotClient::DeleteScreenshot(const FString& ServerUrl, const FString& CookieHeader, const FString& ChunkId,
	const FString& FileName, FOnVandelShotDone OnDone)
{
	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request =
		MakeAdminRequest(TEXT("POST"), JoinUrl(ServerUrl, TEXT("/admin/developer/delete-screenshot")),
			TEXT("application/x-www-form-urlencoded"), CookieHeader);
	// Both values are encoded, so an "&" or "=" inside a file name arrives as "%26" or "%3D" and
	// does not start another field.
	Request->SetContentAsString(
		FString::Printf(TEXT("chunk_id=%s&filename=%s"), *UrlEncode(ChunkId), *UrlEncode(FileName)));
	SendForStatus(Request, DeleteTexts, MoveTemp(OnDone));
}

void FVandelShotClient::UploadScreenshot(const FString& ServerUrl, const FString& CookieHeader, const FString& ChunkId,
	const FString& FileName, const TArray64<uint8>& PngBytes, FOnVandelShotDone OnDone)
{
	// The 32 hex digits of a new GUID separate the parts. The same string has to stand in the
	// Content-Type header, or the server cannot split the body.
	const FString Boundary = FGuid::NewGuid().ToString(EGuidFormats::Digits);
	TArray<uint8> Body;
	// Room for the picture and about 1 KB of part headers, to spare regrowing a large array; it is
	// no limit, and longer names still fit.
	Body.Reserve(static_cast<int32>(FMath::Min<int64>(PngBytes.Num() + 1024, MAX_int32)));
	AppendUtf8(Body, FString::Printf(TEXT("--%s\r\n"), *Boundary));
	AppendUtf8(Body, TEXT("Content-Disposition: form-data; name=\"chunk_id\"\r\n\r\n"));
	AppendUtf8(Body, ChunkId + TEXT("\r\n"));
	AppendUtf8(Body, FString::Printf(TEXT("--%s\r\n"), *Boundary));
	// The plain filename is a fixed ASCII fallback. The real name is in filename*, percent-encoded
	// as UTF-8, so a Chinese name survives the header.
	AppendUtf8(Body,
		FString::Printf(TEXT("Content-Disposition: form-data; name=\"%s\"; filename=\"%s\"; "
							 "filename*=UTF-8''%s\r\n"),
			TEXT("file"), TEXT("shot.png"), *UrlEncode(FileName)));
	AppendUtf8(Body, TEXT("Content-Type: application/octet-stream\r\n\r\n"));
	Body.Append(PngBytes.GetData(), static_cast<int32>(PngBytes.Num()));
	// This line break belongs to the next boundary, not to the picture; the two dashes after the
	// last boundary end the body.
	AppendUtf8(Body, TEXT("\r\n"));
	AppendUtf8(Body, FString::Printf(TEXT("--%s--\r\n"), *Boundary));

	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request =
		MakeAdminRequest(TEXT("POST"), JoinUrl(ServerUrl, TEXT("/admin/developer/upload-screenshot")),
			FString::Printf(TEXT("multipart/form-data; boundary=%s"), *Boundary), CookieHeader);
	// Moved, so that a large picture is not copied again; Body must not be used after this.
	Request->SetContent(MoveTemp(Body));
	SendForStatus(Request, UploadTexts, MoveTemp(OnDone));
}

void FVandelShotClient::SetSceneInfo(const FString& ServerUrl, const FString& CookieHeader, const FString& ChunkId,
	const FString& Name, const FString& Text, FOnVandelShotDone OnDone)
{
	const TSharedRef<FJsonObject> Info = MakeShared<FJsonObject>();
	Info->SetStringField(TEXT("chunk_id"), ChunkId);
	Info->SetStringField(TEXT("name"), Name);
	Info->SetStringField(TEXT("text"), Text);
	FString Json;
	// The writer escapes quotes and line breaks, so a description of several lines stays one JSON
	// string. An empty text is still sent, as "".
	FJsonSerializer::Serialize(Info, TJsonWriterFactory<>::Create(&Json));

	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = MakeAdminRequest(TEXT("POST"),
		JoinUrl(ServerUrl, TEXT("/admin/developer/set-scene-info")), TEXT("application/json"), CookieHeader);
	Request->SetContentAsString(Json);
	SendForStatus(Request, SceneInfoTexts, MoveTemp(OnDone));
}

void FVandelShotClient::FetchImage(const FString& Url, FOnVandelShotImage OnDone)
{
	if (!Url.StartsWith(TEXT("http://"), ESearchCase::IgnoreCase)
		&& !Url.StartsWith(TEXT("https://"), ESearchCase::IgnoreCase))
	{
		// The callback runs inside this call, so a caller must be ready for its answer before
		// FetchImage returns.
		if (OnDone)
		{
			OnDone(false, TArray<uint8>());
		}
		return;
	}
	// Made without MakeAdminRequest, because the address may belong to any host and must not
	// receive the admin headers.
	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = Vandel::MakeRequest(TEXT("GET"), Url);
	Request->OnProcessRequestComplete().BindLambda(
		[OnDone = MoveTemp(OnDone)](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnected)
	{
		if (!OnDone)
		{
			return;
		}
		// The bytes come from anywhere on the network; a body beyond any picture's size is not handed on.
		if (!HasReply(Response, bConnected) || Response->GetResponseCode() != 200
			|| Response->GetContent().Num() > MaxImageBytes)
		{
			OnDone(false, TArray<uint8>());
			return;
		}
		OnDone(true, Response->GetContent());
	});
	Request->ProcessRequest();
}
