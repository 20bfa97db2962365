// The pieces of a multipart/form-data body, shared by the in-memory bodies and the streamed pak body so that both
// write the same bytes.
#pragma once

#include "CoreMinimal.h"

namespace Vandel
{
	void AppendUtf8(TArray<uint8>& Body, const FString& Text);

	/** The boundary line, the field's header and its value. */
	void AppendMultipartField(TArray<uint8>& Body, const FString& Boundary, const FString& Name, const FString& Value);

	/** The boundary line and the headers of a file part named after FilePath's file name; the file's bytes and a line break follow. */
	void AppendMultipartFileHeader(TArray<uint8>& Body, const FString& Boundary, const FString& Name, const FString& FilePath);

	/** The closing boundary line. */
	void AppendMultipartClose(TArray<uint8>& Body, const FString& Boundary);
}
