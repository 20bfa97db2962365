#pragma once

#include "CoreMinimal.h"

template <class CharType>
class TJsonReaderFactory;

/**
 * The source text of a JSON document, read by FJsonSerializer::Deserialize. After a failed read, GetErrorMessage says
 * where and why.
 */
template <class CharType = TCHAR>
class TJsonReader
{
	static_assert(std::is_same_v<CharType, TCHAR>, "JSON is read from TCHAR text");

public:
	virtual ~TJsonReader() = default;

	const FString& GetErrorMessage() const { return ErrorMessage; }
	const FString& GetSourceText() const { return SourceText; }
	void SetErrorMessage(const FString& InErrorMessage) { ErrorMessage = InErrorMessage; }

protected:
	explicit TJsonReader(const FString& InSourceText) : SourceText(InSourceText) {}

	friend class TJsonReaderFactory<CharType>;

	FString SourceText;
	FString ErrorMessage;
};

template <class CharType = TCHAR>
class TJsonReaderFactory
{
public:
	static TSharedRef<TJsonReader<CharType>> Create(const FString& JsonString)
	{
		return MakeShareable(new TJsonReader<CharType>(JsonString));
	}
};
