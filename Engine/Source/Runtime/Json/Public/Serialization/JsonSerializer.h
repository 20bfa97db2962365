#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Dom/JsonValue.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonWriter.h"

/** Reads whole JSON documents into values and writes values through a JSON writer. Never throws. */
class JSON_API FJsonSerializer
{
public:
	/** False when the text is not one JSON document or its top level is not an object. */
	static bool Deserialize(const TSharedRef<TJsonReader<TCHAR>>& Reader, TSharedPtr<FJsonObject>& OutObject);
	/** False when the text is not one JSON document or its top level is not an array. */
	static bool Deserialize(const TSharedRef<TJsonReader<TCHAR>>& Reader, TArray<TSharedPtr<FJsonValue>>& OutArray);
	/** Any JSON document, including a single string, number, boolean or null. */
	static bool Deserialize(const TSharedRef<TJsonReader<TCHAR>>& Reader, TSharedPtr<FJsonValue>& OutValue);

	template <class CharType, class PrintPolicy>
	static bool Serialize(const TSharedRef<FJsonObject>& Object,
		const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		WriteObject(*Writer, nullptr, *Object);
		return !bCloseWriter || Writer->Close();
	}

	template <class CharType, class PrintPolicy>
	static bool Serialize(const TArray<TSharedPtr<FJsonValue>>& Array,
		const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		WriteArray(*Writer, nullptr, Array);
		return !bCloseWriter || Writer->Close();
	}

	/** Writes Value as the member Identifier of the object being written, or as the whole document when it is empty. */
	template <class CharType, class PrintPolicy>
	static bool Serialize(const TSharedPtr<FJsonValue>& Value, const FString& Identifier,
		const TSharedRef<TJsonWriter<CharType, PrintPolicy>>& Writer, bool bCloseWriter = true)
	{
		if (!Value.IsValid())
		{
			return false;
		}
		WriteValue(*Writer, Identifier.IsEmpty() ? nullptr : &Identifier, *Value);
		return !bCloseWriter || Writer->Close();
	}

private:
	template <class WriterType>
	static void WriteObject(WriterType& Writer, const FString* Identifier, const FJsonObject& Object)
	{
		if (Identifier)
		{
			Writer.WriteObjectStart(*Identifier);
		}
		else
		{
			Writer.WriteObjectStart();
		}
		for (const auto& Member : Object.Values)
		{
			if (Member.Value.IsValid())
			{
				WriteValue(Writer, &Member.Key, *Member.Value);
			}
		}
		Writer.WriteObjectEnd();
	}

	template <class WriterType>
	static void WriteArray(WriterType& Writer, const FString* Identifier, const TArray<TSharedPtr<FJsonValue>>& Array)
	{
		if (Identifier)
		{
			Writer.WriteArrayStart(*Identifier);
		}
		else
		{
			Writer.WriteArrayStart();
		}
		for (const TSharedPtr<FJsonValue>& Element : Array)
		{
			if (Element.IsValid())
			{
				WriteValue(Writer, nullptr, *Element);
			}
			else
			{
				Writer.WriteNull();
			}
		}
		Writer.WriteArrayEnd();
	}

	template <class WriterType, typename ValueType>
	static void WriteScalar(WriterType& Writer, const FString* Identifier, ValueType&& Scalar)
	{
		if (Identifier)
		{
			Writer.WriteValue(*Identifier, Forward<ValueType>(Scalar));
		}
		else
		{
			Writer.WriteValue(Forward<ValueType>(Scalar));
		}
	}

	template <class WriterType>
	static void WriteValue(WriterType& Writer, const FString* Identifier, const FJsonValue& Value)
	{
		switch (Value.Type)
		{
		case EJson::String:
			WriteScalar(Writer, Identifier, Value.AsString());
			break;
		case EJson::Number:
			WriteScalar(Writer, Identifier, Value.AsNumber());
			break;
		case EJson::Boolean:
			WriteScalar(Writer, Identifier, Value.AsBool());
			break;
		case EJson::Array:
			WriteArray(Writer, Identifier, Value.AsArray());
			break;
		case EJson::Object:
			if (Value.AsObject().IsValid())
			{
				WriteObject(Writer, Identifier, *Value.AsObject());
				break;
			}
			WriteScalar(Writer, Identifier, nullptr);
			break;
		case EJson::None:
		case EJson::Null:
			WriteScalar(Writer, Identifier, nullptr);
			break;
		}
	}
};
