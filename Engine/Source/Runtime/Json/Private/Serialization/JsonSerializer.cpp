/*
 * Reads a JSON document from a reader into a value, an object or an array. The generic overload
 * parses the source text and records a failure on the reader; the object and array overloads go
 * through DeserializeTopLevel, which adds a check of the top-level kind. On failure the output
 * argument keeps its previous content.
 */
#include "Serialization/JsonSerializer.h"

#include "Serialization/JsonParser.h"

bool FJsonSerializer::Deserialize(const TSharedRef<TJsonReader<TCHAR>>& Reader, TSharedPtr<FJsonValue>& OutValue)
{
	FString Error;
	if (!UE::Json::Private::ParseJson(Reader->GetSourceText(), OutValue, Error))
	{
		Reader->SetErrorMessage(Error);
		return false;
	}
	return true;
}

namespace
{
	/** The document's top-level value when it is of Kind; otherwise records why on the reader. */
	TSharedPtr<FJsonValue> DeserializeTopLevel(const TSharedRef<TJsonReader<TCHAR>>& Reader, EJson Kind,
		const TCHAR* KindName)
	{
		TSharedPtr<FJsonValue> Value;
		if (!FJsonSerializer::Deserialize(Reader, Value))
		{
			// Deserialize has already put the parse error on the reader, so it must not be
			// overwritten here.
			return nullptr;
		}
		if (Value->Type != Kind)
		{
			Reader->SetErrorMessage(FString::Printf(TEXT("The top level of the JSON text is not an %s."), KindName));
			return nullptr;
		}
		return Value;
	}
}

bool FJsonSerializer::Deserialize(const TSharedRef<TJsonReader<TCHAR>>& Reader, TSharedPtr<FJsonObject>& OutObject)
{
	const TSharedPtr<FJsonValue> Value = DeserializeTopLevel(Reader, EJson::Object, TEXT("object"));
	if (!Value.IsValid())
	{
		return false;
	}
	OutObject = Value->AsObject();
	return true;
}

bool FJsonSerializer::Deserialize(const TSharedRef<TJsonReader<TCHAR>>& Reader,
	TArray<TSharedPtr<FJsonValue>>& OutArray)
{
	const TSharedPtr<FJsonValue> Value = DeserializeTopLevel(Reader, EJson::Array, TEXT("array"));
	if (!Value.IsValid())
	{
		return false;
	}
	// This copies the shared pointers, not the elements, which therefore outlive the temporary
	// array value when it releases its own references.
	OutArray = Value->AsArray();
	return true;
}
