/*
 * Turns JSON objects into text and files, and back. Loading passes the file's text through the
 * size check and then the parser, so a text over the limit never reaches the deserializer, and a
 * failure at any of these steps comes back as null. Saving encodes the text as UTF-8 bytes, which
 * then replace the target file.
 */
#include "VandelJson.h"
#include "VandelFileReplace.h"
#include "Misc/FileHelper.h"
#include "Serialization/JsonSerializer.h"

FString Vandel::JsonToText(const TSharedRef<FJsonObject>& Object)
{
	FString Text;
	FJsonSerializer::Serialize(Object, TJsonWriterFactory<>::Create(&Text));
	return Text;
}

bool Vandel::IsOversizeReply(const FString& Text, int32 MaxChars)
{
	if (Text.Len() <= MaxChars)
	{
		return false;
	}
	UE_LOG(LogTemp, Warning, TEXT("[Vandel] 回复过大 (%d 字符, 上限 %d), 未解析"), Text.Len(), MaxChars);
	return true;
}

TSharedPtr<FJsonObject> Vandel::ParseJsonObject(const FString& Text, int32 MaxChars)
{
	if (IsOversizeReply(Text, MaxChars))
	{
		return nullptr;
	}
	TSharedPtr<FJsonObject> Object;
	return FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object) ? Object : nullptr;
}

TSharedPtr<FJsonObject> Vandel::LoadJsonFile(const FString& Path)
{
	FString Text;
	return FFileHelper::LoadFileToString(Text, *Path) ? ParseJsonObject(Text) : nullptr;
}

bool Vandel::SaveOwnerOnlyJsonFile(const TSharedRef<FJsonObject>& Object, const FString& Path)
{
	const FString Text = JsonToText(Object);
	// The byte count comes from the converter, not from Text.Len(): "é" is one character but two
	// bytes, so the character count would cut the file short.
	const FTCHARToUTF8 Utf8(*Text, Text.Len());
	return VandelFileReplace::ReplaceWithBytes(Path,
		TArray<uint8>(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length()),
		VandelFileReplace::EFlags::EvenIfReadOnly | VandelFileReplace::EFlags::OwnerOnly);
}

bool Vandel::HasValueOtherThanObject(const TArray<TSharedPtr<FJsonValue>>& Values)
{
	// The null test must come first, since the type is read through the pointer; an empty array
	// gives false.
	return Values.ContainsByPredicate(
		[](const TSharedPtr<FJsonValue>& Value) { return !Value.IsValid() || Value->Type != EJson::Object; });
}
