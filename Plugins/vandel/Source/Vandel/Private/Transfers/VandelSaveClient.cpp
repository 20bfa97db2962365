/*
 * Lists, uploads, downloads and deletes saves on the server, and reads or writes their local
 * copies. The text-based calls build an address with MakeUrl and pass through Send, which adds the
 * headers and hands status and reply text to a callback; a download builds its own request,
 * because it needs the raw bytes. List replies share one strict reader, so a malformed list is
 * reported as an error and not as an empty one. Nothing is remembered between calls here: the
 * cookie is asked for again with each request.
 */
#include "VandelSaveClient.h"
#include "Transfers/VandelTransferRequests.h"
#include "VandelHttp.h"
#include "VandelFileReplace.h"
#include "VandelJson.h"
#include "VandelLogin.h"
#include "GenericPlatform/GenericPlatformHttp.h"
#include "Misc/FileHelper.h"

namespace
{
	// The URL has to be final at this point, because AddAdminHeaders decides from it whether the
	// cookie may be sent.
	FHttpRequestRef MakeSaveRequest(const FString& Verb, const FString& Url)
	{
		const FHttpRequestRef Request = Vandel::MakeRequest(Verb, Url);
		Vandel::AddAdminHeaders(Request, FVandelLogin::GetCookieHeader());
		return Request;
	}

	// Each value is encoded on its own, so a separator inside a name cannot split the query: the
	// name a&b is sent as name=a%26b.
	FString SaveFileQuery(const FString& Scope, const FString& Category, const FString& Name)
	{
		return FString::Printf(TEXT("scope=%s&cat=%s&name=%s"), *FGenericPlatformHttp::UrlEncode(Scope),
			*FGenericPlatformHttp::UrlEncode(Category), *FGenericPlatformHttp::UrlEncode(Name));
	}

	/**
	 * Reads a list reply: on status 200, a JSON object whose array ArrayName (when present) holds objects, each handed
	 * to VisitElement. Returns the error text, empty when the reply was read; a member or element of another type is
	 * an error.
	 */
	FString ReadListReply(int32 Status, const FString& ReplyText, const FString& ArrayName,
		TFunctionRef<void(const FJsonObject&)> VisitElement)
	{
		if (Status != 200)
		{
			return FString::Printf(TEXT("HTTP %d"), Status);
		}
		const TSharedPtr<FJsonObject> Reply = Vandel::ParseJsonObject(ReplyText, Vandel::MaxListReplyChars);
		if (!Reply.IsValid())
		{
			return TEXT("返回不是合法 JSON");
		}
		// A missing array is a valid empty list, so the returned error text is empty and
		// VisitElement is not called.
		if (!Reply->HasField(ArrayName))
		{
			return FString();
		}
		// A member of another type is no list: "no saves" would hide the failure.
		const TArray<TSharedPtr<FJsonValue>>* Elements = nullptr;
		if (!Reply->TryGetArrayField(ArrayName, Elements))
		{
			return FString::Printf(TEXT("\"%s\" 不是数组"), *ArrayName);
		}
		// Elements are checked and visited one at a time, so those before a bad element have
		// already been handed over when the error is returned. Callers must drop what they
		// collected.
		for (const TSharedPtr<FJsonValue>& Element : *Elements)
		{
			const TSharedPtr<FJsonObject>* Object = nullptr;
			if (!Element.IsValid() || !Element->TryGetObject(Object))
			{
				return FString::Printf(TEXT("\"%s\" 的元素不是对象"), *ArrayName);
			}
			VisitElement(**Object);
		}
		return FString();
	}

	// A member that cannot be read as text gives the same empty string as a missing one, so
	// callers need only test for empty.
	FString GetText(const FJsonObject& Object, const FString& Name)
	{
		FString Text;
		return Object.TryGetStringField(Name, Text) ? Text : FString();
	}

	/** The message of a failed upload or delete: the status and the start of the reply. */
	FString FailureMessage(int32 Status, const FString& ReplyText)
	{
		return FString::Printf(TEXT("HTTP %d %s"), Status, *ReplyText.Left(200));
	}
}

void FVandelSaveClient::ListScopes(const FString& ServerUrl, FOnScopesListed OnDone)
{
	Send(TEXT("GET"), MakeUrl(ServerUrl, TEXT("/api/plugin_saves/scopes")), nullptr, TEXT("application/json"),
		[OnDone = MoveTemp(OnDone)](int32 Status, const FString& ReplyText)
	{
		TArray<TPair<FString, FString>> Scopes;
		const FString Error = ReadListReply(Status, ReplyText, TEXT("scopes"), [&Scopes](const FJsonObject& Scope)
		{
			const FString Id = GetText(Scope, TEXT("id"));
			// A scope without an id could not be named in a later request, so it is left out; a
			// missing label only leaves the label empty.
			if (!Id.IsEmpty())
			{
				Scopes.Emplace(Id, GetText(Scope, TEXT("label")));
			}
		});
		if (OnDone)
		{
			// On an error the list is replaced by an empty one, since Scopes may hold the elements
			// read before the bad one.
			OnDone(Error.IsEmpty(), Error.IsEmpty() ? Scopes : TArray<TPair<FString, FString>>(), Error);
		}
	});
}

void FVandelSaveClient::ListFiles(const FString& ServerUrl, const FString& Scope, const FString& Category,
	FOnFilesListed OnDone)
{
	const FString Path = FString::Printf(TEXT("/api/plugin_saves/list?scope=%s&cat=%s"),
		*FGenericPlatformHttp::UrlEncode(Scope), *FGenericPlatformHttp::UrlEncode(Category));
	Send(TEXT("GET"), MakeUrl(ServerUrl, Path), nullptr, TEXT("application/json"),
		[OnDone = MoveTemp(OnDone)](int32 Status, const FString& ReplyText)
	{
		TArray<FVandelSaveFile> Files;
		const FString Error = ReadListReply(Status, ReplyText, TEXT("files"), [&Files](const FJsonObject& Entry)
		{
			FVandelSaveFile File;
			File.Name = GetText(Entry, TEXT("name"));
			Vandel::TryGetNumberMember(Entry, TEXT("size"), File.Size);
			Vandel::TryGetNumberMember(Entry, TEXT("mtime"), File.Mtime);
			// Uploads, downloads and deletes address a save by its name, so an entry without one
			// is of no use and is dropped.
			if (!File.Name.IsEmpty())
			{
				Files.Add(File);
			}
		});
		if (OnDone)
		{
			OnDone(Error.IsEmpty(), Error.IsEmpty() ? Files : TArray<FVandelSaveFile>(), Error);
		}
	});
}

void FVandelSaveClient::Upload(const FString& ServerUrl, const FString& Scope, const FString& Category,
	const FString& Name, const TArray<uint8>& Bytes, bool bOverwrite, FOnSaveDone OnDone)
{
	const FString Path = FString::Printf(TEXT("/api/plugin_saves/upload?%s&overwrite=%d"),
		*SaveFileQuery(Scope, Category, Name), bOverwrite ? 1 : 0);
	Send(TEXT("POST"), MakeUrl(ServerUrl, Path), &Bytes, TEXT("application/octet-stream"),
		[OnDone = MoveTemp(OnDone)](int32 Status, const FString& ReplyText)
	{
		if (!OnDone)
		{
			return;
		}
		if (Status == 200)
		{
			OnDone(true, FString());
		}
		else if (Status == 409)
		{
			// A marker and not a message for the user: it lets a caller tell the conflict status
			// 409 from other failures. Changing the text would break a caller that compares with
			// it.
			OnDone(false, TEXT("__EXISTS__"));
		}
		else
		{
			OnDone(false, FailureMessage(Status, ReplyText));
		}
	});
}

void FVandelSaveClient::Download(const FString& ServerUrl, const FString& Scope, const FString& Category,
	const FString& Name, FOnSaveDownloaded OnDone)
{
	const FString Path = FString::Printf(TEXT("/api/plugin_saves/download?%s"), *SaveFileQuery(Scope, Category, Name));
	const FHttpRequestRef Request = MakeSaveRequest(TEXT("GET"), MakeUrl(ServerUrl, Path));
	Request->OnProcessRequestComplete().BindLambda(
		[OnDone = MoveTemp(OnDone)](FHttpRequestPtr, FHttpResponsePtr Response, bool bConnectedSuccessfully)
	{
		const int32 Status = Vandel::GetStatus(Response, bConnectedSuccessfully);
		TArray<uint8> Bytes;
		FString Error;
		if (Status == 200)
		{
			// Response is dereferenced only on this branch; on any other status just the number is
			// reported.
			Bytes = Response->GetContent();
		}
		else
		{
			Error = FString::Printf(TEXT("HTTP %d"), Status);
		}
		if (OnDone)
		{
			// Zero bytes do not count as a save: a 200 reply with an empty body reports false with
			// an empty Error, so callers must test the flag and not the text.
			OnDone(Error.IsEmpty() && Bytes.Num() > 0, Bytes, Error);
		}
	});
	Request->ProcessRequest();
}

void FVandelSaveClient::Delete(const FString& ServerUrl, const FString& Scope, const FString& Category,
	const FString& Name, FOnSaveDone OnDone)
{
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetStringField(TEXT("scope"), Scope);
	Object->SetStringField(TEXT("cat"), Category);
	Object->SetStringField(TEXT("name"), Name);
	const FTCHARToUTF8 Utf8(*Vandel::JsonToText(Object));
	// The length must be that of the converted text in bytes, not of the string in characters: é
	// is one character but two bytes. Utf8 is a named variable because its buffer has to live
	// until this copy is made.
	const TArray<uint8> Body(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
	Send(TEXT("POST"), MakeUrl(ServerUrl, TEXT("/api/plugin_saves/delete")), &Body, TEXT("application/json"),
		[OnDone = MoveTemp(OnDone)](int32 Status, const FString& ReplyText)
	{
		if (OnDone)
		{
			OnDone(Status == 200, Status == 200 ? FString() : FailureMessage(Status, ReplyText));
		}
	});
}

bool FVandelSaveClient::ReadLocalFile(const FString& Path, TArray<uint8>& OutBytes)
{
	// Emptied first, so that a failed read does not leave bytes of an earlier file with the
	// caller.
	OutBytes.Empty();
	return FFileHelper::LoadFileToArray(OutBytes, *Path);
}

bool FVandelSaveClient::WriteLocalFile(const FString& Path, const TArray<uint8>& Bytes)
{
	return VandelFileReplace::ReplaceWithBytes(Path, Bytes);
}

// A null Body sends no content, while an empty array is still set as content. Body is read before
// this method returns, so it may point to a caller's local variable, as in Delete.
void FVandelSaveClient::Send(const FString& Verb, const FString& Url, const TArray<uint8>* Body,
	const FString& ContentType, TFunction<void(int32, const FString&)> OnResponse)
{
	const FHttpRequestRef Request = MakeSaveRequest(Verb, Url);
	Request->SetHeader(TEXT("Content-Type"), ContentType);
	if (Body)
	{
		Request->SetContent(*Body);
	}
	Vandel::SendRequest(Request, MoveTemp(OnResponse));
}

// Path must start with a slash, because all slashes at the end of Base are removed: host// and
// /api/x become host/api/x.
FString FVandelSaveClient::MakeUrl(const FString& Base, const FString& Path)
{
	FString Url = Base;
	while (Url.EndsWith(TEXT("/")))
	{
		Url.LeftChopInline(1);
	}
	return Url + Path;
}
