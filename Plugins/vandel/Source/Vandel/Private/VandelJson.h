#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"

namespace Vandel
{
	/** Object in the engine's default JSON layout: a member per line, tab indentation, CR LF line ends. */
	FString JsonToText(const TSharedRef<FJsonObject>& Object);

	/**
	 * Longest texts parsed, in characters: a server's list of files (a chunk's sources, a backup, the plug-in content)
	 * and any other reply or file. Anything longer is refused unread, so that no reply holds the editor for long.
	 */
	inline constexpr int32 MaxListReplyChars = 4 * 1024 * 1024;
	inline constexpr int32 MaxReplyChars = 256 * 1024;

	/** Whether Text is longer than MaxChars; logs the refusal when it is. */
	bool IsOversizeReply(const FString& Text, int32 MaxChars);

	/** The top-level object of Text; null when Text is not JSON, its top level is not an object or it is oversize. */
	TSharedPtr<FJsonObject> ParseJsonObject(const FString& Text, int32 MaxChars = MaxReplyChars);

	/** The top-level object of a JSON file; null when the file cannot be read or holds no JSON object. */
	TSharedPtr<FJsonObject> LoadJsonFile(const FString& Path);

	/**
	 * Writes Object (JsonToText) as UTF-8 without a byte-order mark, in a file that only its owner may read, through a
	 * temporary file that replaces Path (a symbolic link there included, its target untouched); creates the folder.
	 * For files that hold a token or a password.
	 */
	bool SaveOwnerOnlyJsonFile(const TSharedRef<FJsonObject>& Object, const FString& Path);

	/** Whether any of the values is not a JSON object (a list of those is no list of entries). */
	bool HasValueOtherThanObject(const TArray<TSharedPtr<FJsonValue>>& Values);

	/** A member that is a JSON number (a string holding digits does not count), converted as the engine converts. */
	template <typename NumberType>
	bool TryGetNumberMember(const FJsonObject& Object, const FString& Name, NumberType& OutNumber)
	{
		const TSharedPtr<FJsonValue> Value = Object.TryGetField(Name);
		return Value.IsValid() && Value->Type == EJson::Number && Value->TryGetNumber(OutNumber);
	}
}
