#pragma once

#include "CoreMinimal.h"
#include "Dom/JsonObject.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

inline void PrintTo(const FString& Value, std::ostream* Stream)
{
	*Stream << '"' << FTCHARToUTF8(*Value).Get() << '"';
}

/** Parses Text as a JSON object; null when it is not one. */
inline TSharedPtr<FJsonObject> ParseObject(const FString& Text)
{
	TSharedPtr<FJsonObject> Object;
	if (!FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object))
	{
		return nullptr;
	}
	return Object;
}

/** The object's JSON text with the pretty (default) or condensed layout. */
template <class PrintPolicy = TPrettyJsonPrintPolicy<TCHAR>>
FString WriteObject(const TSharedRef<FJsonObject>& Object)
{
	FString Text;
	EXPECT_TRUE(FJsonSerializer::Serialize(Object, TJsonWriterFactory<TCHAR, PrintPolicy>::Create(&Text)));
	return Text;
}
