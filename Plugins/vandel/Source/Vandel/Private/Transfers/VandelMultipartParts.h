// The pieces of a multipart/form-data body, shared by the in-memory bodies and the streamed pak body so that both
// write the same bytes.
#pragma once

#include "CoreMinimal.h"

namespace Vandel
{
	void AppendUtf8(TArray<uint8>& Body, const FString& Text);

	/** A text part for each (name, value) of Fields, in order: the boundary line, the part's header and its value. */
	void AppendMultipartFields(TArray<uint8>& Body, const FString& Boundary,
		const TArray<TPair<FString, FString>>& Fields);

	/** The boundary line and the headers of a file part named after FilePath's file name; the file's bytes and a line break follow. */
	void AppendMultipartFileHeader(TArray<uint8>& Body, const FString& Boundary, const FString& Name,
		const FString& FilePath);

	/** The line break that ends a file part, after its bytes. */
	void AppendMultipartFileEnd(TArray<uint8>& Body);

	/** The closing boundary line. */
	void AppendMultipartClose(TArray<uint8>& Body, const FString& Boundary);
}
