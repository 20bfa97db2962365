// Text helpers of the fake server: form and query decoding, multipart parsing.
#pragma once

#include "FakeHttpTypes.h"

#include <string>
#include <string_view>
#include <vector>

namespace FakeContent
{
	bool EqualsIgnoreCase(std::string_view A, std::string_view B);
	bool StartsWithIgnoreCase(std::string_view Text, std::string_view Prefix);

	/** "a=1&b=x%20y" -> {{"a","1"},{"b","x y"}}; "+" decodes to a space as in forms. */
	FHeaderList ParseUrlEncodedPairs(std::string_view Text);

	/** The boundary parameter of a multipart Content-Type, or empty. */
	std::string FindMultipartBoundary(std::string_view ContentType);

	/** Reads the headers of one multipart part (the lines before its blank line); false when one is no header. */
	bool ParsePartHeaders(std::string_view HeaderText, FMultipartPart& Part);

	/**
	 * Splits a multipart/form-data body. Returns false when the body does not follow the format (missing closing
	 * delimiter, a part without a blank line after its headers, ...); the parts found up to there are kept, the last
	 * one possibly cut short.
	 */
	bool ParseMultipartBody(std::string_view Body, std::string_view Boundary, std::vector<FMultipartPart>& OutParts);
}
