// The messages of one Blueprint compile, where "@@" in a message stands for a link to an object (a node, a pin).
#pragma once

#include "CoreMinimal.h"
#include "Logging/TokenizedMessage.h"

class UObject;

class UNREALED_API FCompilerResultsLog
{
public:
	TArray<TSharedRef<FTokenizedMessage>> Messages;
	int32 NumErrors = 0;
	int32 NumWarnings = 0;

	template <typename... ArgTypes>
	TSharedRef<FTokenizedMessage> Error(const TCHAR* Format, ArgTypes... Args)
	{
		++NumErrors;
		return AddTokenizedMessage(EMessageSeverity::Error, Format, {Args...});
	}

	template <typename... ArgTypes>
	TSharedRef<FTokenizedMessage> Warning(const TCHAR* Format, ArgTypes... Args)
	{
		++NumWarnings;
		return AddTokenizedMessage(EMessageSeverity::Warning, Format, {Args...});
	}

	template <typename... ArgTypes>
	TSharedRef<FTokenizedMessage> Note(const TCHAR* Format, ArgTypes... Args)
	{
		return AddTokenizedMessage(EMessageSeverity::Info, Format, {Args...});
	}

private:
	/** Splits Format at each "@@" and puts a link to the next object there. */
	TSharedRef<FTokenizedMessage> AddTokenizedMessage(EMessageSeverity::Type Severity, const TCHAR* Format,
		std::initializer_list<const UObject*> Objects);
};
