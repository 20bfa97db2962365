// The session file "session.json": the login carried across editor restarts.
#include "VandelLogin.h"
#include "VandelJson.h"
#include "VandelProtectedText.h"
#include "HAL/FileManager.h"

namespace
{
	FString GetText(const FJsonObject& Object, const FString& Name)
	{
		FString Text;
		return Object.TryGetStringField(Name, Text) ? Text : FString();
	}

	TArray<TSharedPtr<FJsonValue>> ChunkIdsToJson(const TArray<FString>& ChunkIds)
	{
		TArray<TSharedPtr<FJsonValue>> Values;
		for (const FString& ChunkId : ChunkIds)
		{
			Values.Add(MakeShared<FJsonValueString>(ChunkId));
		}
		return Values;
	}

	// Writes each owner as an object with a "chunk" and an "owner" member, the two names that
	// ChunkOwnersFromJson reads back; a name changed on one side alone loses the owners.
	TArray<TSharedPtr<FJsonValue>> ChunkOwnersToJson(const TMap<FString, FString>& ChunkOwners)
	{
		TArray<TSharedPtr<FJsonValue>> Values;
		for (const TPair<FString, FString>& Owner : ChunkOwners)
		{
			const TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetStringField(TEXT("chunk"), Owner.Key);
			Entry->SetStringField(TEXT("owner"), Owner.Value);
			Values.Add(MakeShared<FJsonValueObject>(Entry));
		}
		return Values;
	}

	TArray<FString> ChunkIdsFromJson(const FJsonObject& Object)
	{
		TArray<FString> ChunkIds;
		const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
		if (Object.TryGetArrayField(TEXT("chunk_ids"), Values))
		{
			for (const TSharedPtr<FJsonValue>& Value : *Values)
			{
				FString ChunkId;
				// A null entry or one that has no text form is skipped, so that it doesn't cost
				// the rest of the list.
				if (Value.IsValid() && Value->TryGetString(ChunkId))
				{
					ChunkIds.Add(ChunkId);
				}
			}
		}
		return ChunkIds;
	}

	TMap<FString, FString> ChunkOwnersFromJson(const FJsonObject& Object)
	{
		TMap<FString, FString> ChunkOwners;
		const TArray<TSharedPtr<FJsonValue>>* Values = nullptr;
		if (Object.TryGetArrayField(TEXT("chunk_owners"), Values))
		{
			for (const TSharedPtr<FJsonValue>& Value : *Values)
			{
				const TSharedPtr<FJsonObject>* Entry = nullptr;
				if (Value.IsValid() && Value->TryGetObject(Entry))
				{
					// Add replaces the value of a key already present, so of two entries for one
					// chunk the later wins. An entry without "chunk" lands under the empty key.
					ChunkOwners.Add(GetText(**Entry, TEXT("chunk")), GetText(**Entry, TEXT("owner")));
				}
			}
		}
		return ChunkOwners;
	}
}

// CookieFile and bLoggedIn are not written, as LoadSession sets both itself. A new member of the
// session has to be added here and in LoadSession, or it is lost on restart.
bool FVandelLogin::SaveSession()
{
	const TSharedRef<FJsonObject> Object = MakeShared<FJsonObject>();
	Object->SetStringField(TEXT("server_url"), Session.ServerUrl);
	// The token is kept as the password is: protected for the current user. Without protection it is left out, and
	// the saved session is then not trusted.
	Vandel::SetProtectedField(*Object, TEXT("token_protected"), Session.Token);
	Object->SetStringField(TEXT("username"), Session.Username);
	Object->SetNumberField(TEXT("user_id"), Session.UserId);
	Object->SetStringField(TEXT("character_id"), Session.CharacterId);
	Object->SetStringField(TEXT("room_id"), Session.RoomId);
	Object->SetStringField(TEXT("expire_date"), Session.ExpireDate);
	Object->SetArrayField(TEXT("chunk_ids"), ChunkIdsToJson(Session.ChunkIds));
	Object->SetArrayField(TEXT("chunk_owners"), ChunkOwnersToJson(Session.ChunkOwners));
	return Vandel::SaveOwnerOnlyJsonFile(Object, GetSessionFilePath());
}

bool FVandelLogin::LoadSession()
{
	const TSharedPtr<FJsonObject> Object = Vandel::LoadJsonFile(GetSessionFilePath());
	if (!Object.IsValid())
	{
		return false;
	}
	// Starts from a fresh session so that a member absent from the file doesn't keep the value of
	// an earlier login. The return above comes first: without a readable file the current session
	// stays untouched.
	Session = FVandelSession();
	// Set for any readable file, even one whose token comes back empty; no server is asked here.
	Session.bLoggedIn = true;
	Session.ServerUrl = GetText(*Object, TEXT("server_url"));
	Session.Token = Vandel::GetProtectedField(*Object, TEXT("token_protected"), TEXT("token"));
	Session.Username = GetText(*Object, TEXT("username"));
	Vandel::TryGetNumberMember(*Object, TEXT("user_id"), Session.UserId);
	Session.CharacterId = GetText(*Object, TEXT("character_id"));
	Session.RoomId = GetText(*Object, TEXT("room_id"));
	Session.ExpireDate = GetText(*Object, TEXT("expire_date"));
	Session.ChunkIds = ChunkIdsFromJson(*Object);
	Session.ChunkOwners = ChunkOwnersFromJson(*Object);
	Session.CookieFile = GetCookieFilePath();
	return true;
}

void FVandelLogin::ClearSession()
{
	Session = FVandelSession();
	ClearSavedSession();
	// Deletes by the fixed path, as Session.CookieFile has just been reset. The saved credentials
	// stay.
	IFileManager::Get().Delete(*GetCookieFilePath(), false, false, true);
}

void FVandelLogin::ClearSavedSession()
{
	// The flags make a missing file no failure and keep the deletion silent. The session in memory
	// is left as it is.
	IFileManager::Get().Delete(*GetSessionFilePath(), false, false, true);
}
