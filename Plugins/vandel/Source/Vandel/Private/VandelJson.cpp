#include "VandelJson.h"
#include "Login/VandelOwnerOnlyFile.h"
#include "Misc/FileHelper.h"
#include "Serialization/JsonSerializer.h"

FString Vandel::JsonToText(const TSharedRef<FJsonObject>& Object)
{
	FString Text;
	FJsonSerializer::Serialize(Object, TJsonWriterFactory<>::Create(&Text));
	return Text;
}

TSharedPtr<FJsonObject> Vandel::ParseJsonObject(const FString& Text)
{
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
	return PrepareOwnerOnlyFile(Path) && FFileHelper::SaveStringToFile(JsonToText(Object), *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
}
