/*
 * Appends the pieces of a form body to a byte array as UTF-8. The caller keeps the order: the
 * fields, then a file's header, its raw bytes and its end, and last the closing line. Every call
 * for one body needs the same boundary, and that string must not occur in the content.
 */
#include "VandelMultipartParts.h"

#include "Misc/Paths.h"

namespace
{
	/** A name inside a part header's quotes: a quote mark, CR and LF are percent-encoded, as browsers send them. */
	FString EscapeHeaderName(const FString& Name)
	{
		return Name.Replace(TEXT("\""), TEXT("%22")).Replace(TEXT("\r"), TEXT("%0D")).Replace(TEXT("\n"), TEXT("%0A"));
	}
}

void Vandel::AppendUtf8(TArray<uint8>& Body, const FString& Text)
{
	// Length() counts bytes, not characters, so "é" adds two; the terminating zero is left out.
	const FTCHARToUTF8 Utf8(*Text, Text.Len());
	Body.Append(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
}

void Vandel::AppendMultipartFields(TArray<uint8>& Body, const FString& Boundary,
	const TArray<TPair<FString, FString>>& Fields)
{
	for (const TPair<FString, FString>& Field : Fields)
	{
		// Only the name stands inside quotes and needs escaping; the value follows the blank line
		// unchanged.
		AppendUtf8(Body,
			FString::Printf(TEXT("--%s\r\nContent-Disposition: form-data; name=\"%s\"\r\n\r\n%s\r\n"), *Boundary,
				*EscapeHeaderName(Field.Key), *Field.Value));
	}
}

void Vandel::AppendMultipartFileHeader(TArray<uint8>& Body, const FString& Boundary, const FString& Name,
	const FString& FilePath)
{
	AppendUtf8(Body,
		FString::Printf(TEXT("--%s\r\nContent-Disposition: form-data; name=\"%s\"; filename=\"%s\"\r\n"), *Boundary,
			*EscapeHeaderName(Name), *EscapeHeaderName(FPaths::GetCleanFilename(FilePath))));
	// The second line break ends the headers, so the next byte appended is the file's first.
	AppendUtf8(Body, TEXT("Content-Type: application/octet-stream\r\n\r\n"));
}

void Vandel::AppendMultipartFileEnd(TArray<uint8>& Body)
{
	AppendUtf8(Body, TEXT("\r\n"));
}

void Vandel::AppendMultipartClose(TArray<uint8>& Body, const FString& Boundary)
{
	// The two dashes after the boundary mark the end of the whole body.
	AppendUtf8(Body, FString::Printf(TEXT("--%s--\r\n"), *Boundary));
}
