/*
 * Builds JSON text in a buffer as callers open scopes, name members and write values. Two pieces
 * of state drive the layout: a stack of the open objects and arrays, which decides whether a name
 * is required, and the last token written, which decides whether a comma, a space or a line break
 * comes first. The scalar overloads funnel into WriteNamedValue or WriteElementValue, and the
 * print policy supplies the white space. A start call needs its matching end call, and Close must
 * come last because only it copies the buffer to the caller's string.
 */
#pragma once

#include "CoreMinimal.h"
#include "Policies/PrettyJsonPrintPolicy.h"
#include "Serialization/JsonTypes.h"

/** Appends Text as a JSON string literal: quotes, backslash and control characters escaped; "/" and non-ASCII kept. */
JSON_API void AppendEscapeJsonString(FString& AppendTo, const FString& Text);

/**
 * Writes JSON token by token into a string, which receives the text when the writer is closed. With the pretty policy
 * every member goes on a line of its own, one tab per level. Short values (numbers, booleans, null) stay on the line
 * of their array ("[ 1, 2 ]") unless a longer element came before them; other elements take a line each. An object
 * that is a member's value opens on the line after the member's name. An empty array is "[ ]", an empty object "{",
 * a line end and "}".
 */
template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriter
{
public:
	/* Keeps only the pointer, so the string must stay alive until Close. InitialIndentLevel shifts
	   the lines after the first token: with 1, the opening brace gets no tab, the members get two
	   and the closing brace gets one. */
	TJsonWriter(FString* const InOutString, int32 InitialIndentLevel)
		: OutString(InOutString), IndentLevel(InitialIndentLevel)
	{
	}

	virtual ~TJsonWriter() = default;

	int32 GetIndentLevel() const { return IndentLevel; }
	EJsonToken GetLastToken() const { return PreviousTokenWritten; }

	/* A value without a name fits at the top level, in an array, or right after a name. The
	   empty-stack test comes first because Top needs an element. */
	bool CanWriteValueWithoutIdentifier() const
	{
		return Stack.Num() <= 0 || Stack.Top() == EJson::Array || PreviousTokenWritten == EJsonToken::Identifier;
	}

	void WriteObjectStart() { OpenScopeWithoutIdentifier(EJson::Object); }

	void WriteObjectStart(const FString& Identifier)
	{
		check(Stack.Num() > 0 && Stack.Top() == EJson::Object);
		WriteIdentifier(Identifier);
		PrintPolicy::WriteLineTerminator(Buffer);
		PrintPolicy::WriteTabs(Buffer, IndentLevel);
		OpenScope(EJson::Object);
	}

	void WriteObjectEnd()
	{
		check(Stack.Num() > 0 && Stack.Top() == EJson::Object);
		PrintPolicy::WriteLineTerminator(Buffer);
		/* Lowered before the tabs are written, so the brace lines up with the level that opened
		   it: members at level 2 give a brace at level 1. */
		--IndentLevel;
		PrintPolicy::WriteTabs(Buffer, IndentLevel);
		PrintPolicy::WriteChar(Buffer, CharType('}'));
		Stack.Pop();
		/* To the enclosing scope this is a finished value, so its next item starts with a comma. */
		PreviousTokenWritten = EJsonToken::CurlyClose;
	}

	void WriteArrayStart() { OpenScopeWithoutIdentifier(EJson::Array); }

	void WriteArrayStart(const FString& Identifier)
	{
		check(Stack.Num() > 0 && Stack.Top() == EJson::Object);
		WriteIdentifier(Identifier);
		PrintPolicy::WriteSpace(Buffer);
		OpenScope(EJson::Array);
	}

	void WriteArrayEnd()
	{
		check(Stack.Num() > 0 && Stack.Top() == EJson::Array);
		--IndentLevel;
		/* The bracket follows the style of the last element: after the 2 of "[ 1, 2" it stays on
		   the line, after a string, an object or a nested array it moves to a line of its own.
		   SquareOpen covers the empty array. */
		if (PreviousTokenWritten == EJsonToken::SquareOpen || EJsonToken_IsShortValue(PreviousTokenWritten))
		{
			PrintPolicy::WriteSpace(Buffer);
		}
		else
		{
			PrintPolicy::WriteLineTerminator(Buffer);
			PrintPolicy::WriteTabs(Buffer, IndentLevel);
		}
		PrintPolicy::WriteChar(Buffer, CharType(']'));
		Stack.Pop();
		PreviousTokenWritten = EJsonToken::SquareClose;
	}

	/** Writes the member name; the next value or container written without a name belongs to it. */
	void WriteIdentifierPrefix(const FString& Identifier)
	{
		check(Stack.Num() > 0 && Stack.Top() == EJson::Object);
		WriteIdentifier(Identifier);
		PrintPolicy::WriteSpace(Buffer);
		/* Marks a name that waits for its value. WriteElementValue and OpenScopeWithoutIdentifier
		   then add neither a comma nor a line break. */
		PreviousTokenWritten = EJsonToken::Identifier;
	}

	void WriteValue(const FString& Identifier, bool bValue) { WriteNamedValue(Identifier, bValue); }
	void WriteValue(const FString& Identifier, double Value) { WriteNamedValue(Identifier, Value); }
	void WriteValue(const FString& Identifier, float Value) { WriteNamedValue(Identifier, Value); }
	void WriteValue(const FString& Identifier, int32 Value) { WriteNamedValue(Identifier, Value); }
	void WriteValue(const FString& Identifier, uint32 Value) { WriteNamedValue(Identifier, Value); }
	void WriteValue(const FString& Identifier, int64 Value) { WriteNamedValue(Identifier, Value); }
	void WriteValue(const FString& Identifier, uint64 Value) { WriteNamedValue(Identifier, Value); }
	void WriteValue(const FString& Identifier, const FString& Value) { WriteNamedValue(Identifier, Value); }
	/* Needed for string literals: without this overload a pointer would convert to bool in
	   preference to FString, and the text would come out as true. */
	void WriteValue(const FString& Identifier, const TCHAR* Value) { WriteNamedValue(Identifier, Value); }
	void WriteValue(const FString& Identifier, std::nullptr_t) { WriteNamedValue(Identifier, nullptr); }

	void WriteValue(const FString& Identifier, const TArray<FString>& Array)
	{
		WriteArrayStart(Identifier);
		for (const FString& Element : Array)
		{
			WriteValue(Element);
		}
		WriteArrayEnd();
	}

	void WriteValue(bool bValue) { WriteElementValue(bValue); }
	void WriteValue(double Value) { WriteElementValue(Value); }
	void WriteValue(float Value) { WriteElementValue(Value); }
	void WriteValue(int32 Value) { WriteElementValue(Value); }
	void WriteValue(uint32 Value) { WriteElementValue(Value); }
	void WriteValue(int64 Value) { WriteElementValue(Value); }
	void WriteValue(uint64 Value) { WriteElementValue(Value); }
	void WriteValue(const FString& Value) { WriteElementValue(Value); }
	void WriteValue(const TCHAR* Value) { WriteElementValue(Value); }
	void WriteValue(std::nullptr_t) { WriteElementValue(nullptr); }

	void WriteNull(const FString& Identifier) { WriteValue(Identifier, nullptr); }
	void WriteNull() { WriteValue(nullptr); }

	/** Writes Value as it is: it must already be valid JSON. */
	void WriteRawJSONValue(const FString& Identifier, const FString& Value)
	{
		WriteIdentifierPrefix(Identifier);
		PrintPolicy::WriteString(Buffer, Value);
		/* Recorded as String whatever Value holds; the next member only has to see a finished
		   value to put a comma before itself. */
		PreviousTokenWritten = EJsonToken::String;
	}

	/** Hands the text to the string given at creation. False when an object or array is still open. */
	virtual bool Close()
	{
		*OutString = Buffer;
		/* Also false while a name waits for its value. The copy has been made by then, so a failed
		   Close still leaves the incomplete text in the string. A writer that wrote nothing
		   returns true with empty text. */
		return Stack.Num() == 0 && PreviousTokenWritten != EJsonToken::Identifier;
	}

protected:
	template <typename ValueType>
	void WriteNamedValue(const FString& Identifier, ValueType&& Value)
	{
		WriteIdentifierPrefix(Identifier);
		PreviousTokenWritten = WriteValueOnly(Forward<ValueType>(Value));
	}

	template <typename ValueType>
	void WriteElementValue(ValueType&& Value)
	{
		check(CanWriteValueWithoutIdentifier());
		/* The decay is needed because ValueType is deduced as a reference for named arguments.
		   bool counts as arithmetic; strings and character pointers do not. */
		constexpr bool bShortValue =
			std::is_arithmetic_v<std::decay_t<ValueType>> || std::is_null_pointer_v<std::decay_t<ValueType>>;
		/* After a name the value continues that line, and the first token of the document needs
		   nothing before it. */
		if (PreviousTokenWritten != EJsonToken::Identifier && PreviousTokenWritten != EJsonToken::None)
		{
			WriteCommaIfNeeded();
			/* For 1, 2, "a", 3 in an array: 1 follows the bracket after a space, 2 follows a comma
			   and a space, "a" takes a new line, and so does 3, because the token before it is now
			   a string. */
			if (bShortValue
				&& (PreviousTokenWritten == EJsonToken::SquareOpen || EJsonToken_IsShortValue(PreviousTokenWritten)))
			{
				PrintPolicy::WriteSpace(Buffer);
			}
			else
			{
				PrintPolicy::WriteLineTerminator(Buffer);
				PrintPolicy::WriteTabs(Buffer, IndentLevel);
			}
		}
		PreviousTokenWritten = WriteValueOnly(Forward<ValueType>(Value));
	}

	void OpenScopeWithoutIdentifier(EJson Kind)
	{
		check(CanWriteValueWithoutIdentifier());
		if (PreviousTokenWritten != EJsonToken::None && PreviousTokenWritten != EJsonToken::Identifier)
		{
			WriteCommaIfNeeded();
			PrintPolicy::WriteLineTerminator(Buffer);
			PrintPolicy::WriteTabs(Buffer, IndentLevel);
		}
		OpenScope(Kind);
	}

	/* Puts the bracket at the current position, so callers write any comma, name and white space
	   first. The raised indent and the pushed kind are undone by the matching end call. */
	void OpenScope(EJson Kind)
	{
		PrintPolicy::WriteChar(Buffer, Kind == EJson::Object ? CharType('{') : CharType('['));
		++IndentLevel;
		Stack.Push(Kind);
		PreviousTokenWritten = Kind == EJson::Object ? EJsonToken::CurlyOpen : EJsonToken::SquareOpen;
	}

	/* Commas are written before the next item rather than after the last one, so closing a scope
	   has no trailing comma to remove. */
	void WriteCommaIfNeeded()
	{
		if (PreviousTokenWritten != EJsonToken::CurlyOpen && PreviousTokenWritten != EJsonToken::SquareOpen
			&& PreviousTokenWritten != EJsonToken::Identifier && PreviousTokenWritten != EJsonToken::None)
		{
			PrintPolicy::WriteChar(Buffer, CharType(','));
		}
	}

	/* Stops right after the colon, since an object value continues with a line end and other
	   values with a space. PreviousTokenWritten stays as it was, so the caller must set it. */
	void WriteIdentifier(const FString& Identifier)
	{
		WriteCommaIfNeeded();
		PrintPolicy::WriteLineTerminator(Buffer);
		PrintPolicy::WriteTabs(Buffer, IndentLevel);
		AppendEscapeJsonString(Buffer, Identifier);
		PrintPolicy::WriteChar(Buffer, CharType(':'));
	}

	/* The WriteValueOnly overloads write the bare value and return its token kind; the caller
	   stores it in PreviousTokenWritten. */
	EJsonToken WriteValueOnly(bool bValue)
	{
		PrintPolicy::WriteString(Buffer, bValue ? FString(TEXT("true")) : FString(TEXT("false")));
		return bValue ? EJsonToken::True : EJsonToken::False;
	}

	EJsonToken WriteValueOnly(double Value)
	{
		PrintPolicy::WriteDouble(Buffer, Value);
		return EJsonToken::Number;
	}

	EJsonToken WriteValueOnly(float Value)
	{
		PrintPolicy::WriteFloat(Buffer, Value);
		return EJsonToken::Number;
	}

	/* Integers are turned into digits directly instead of through double, which cannot hold every
	   64-bit value above 2^53. */
	EJsonToken WriteValueOnly(int32 Value) { return WriteInteger(LexToString(Value)); }
	EJsonToken WriteValueOnly(uint32 Value) { return WriteInteger(LexToString(Value)); }
	EJsonToken WriteValueOnly(int64 Value) { return WriteInteger(LexToString(Value)); }
	EJsonToken WriteValueOnly(uint64 Value) { return WriteInteger(LexToString(Value)); }

	EJsonToken WriteValueOnly(std::nullptr_t)
	{
		PrintPolicy::WriteString(Buffer, FString(TEXT("null")));
		return EJsonToken::Null;
	}

	EJsonToken WriteValueOnly(const FString& Value)
	{
		AppendEscapeJsonString(Buffer, Value);
		return EJsonToken::String;
	}

	EJsonToken WriteValueOnly(const TCHAR* Value) { return WriteValueOnly(FString(Value)); }

	EJsonToken WriteInteger(const FString& Digits)
	{
		PrintPolicy::WriteString(Buffer, Digits);
		return EJsonToken::Number;
	}

	/* Not owned; Close writes through it, so it must not be null by then. */
	FString* OutString;
	FString Buffer;
	/* The open scopes, innermost on top; holds only Object and Array. */
	TArray<EJson> Stack;
	EJsonToken PreviousTokenWritten = EJsonToken::None;
	/* Tabs for the next line: the initial level plus the number of open scopes. */
	int32 IndentLevel;
};

template <class CharType = TCHAR, class PrintPolicy = TPrettyJsonPrintPolicy<CharType>>
class TJsonWriterFactory
{
public:
	/* The policy chosen here fixes the layout for the writer's whole life. The shared reference is
	   the form in which FJsonSerializer::Serialize takes a writer. */
	static TSharedRef<TJsonWriter<CharType, PrintPolicy>> Create(FString* const Stream, int32 InitialIndentLevel = 0)
	{
		return MakeShared<TJsonWriter<CharType, PrintPolicy>>(Stream, InitialIndentLevel);
	}
};
