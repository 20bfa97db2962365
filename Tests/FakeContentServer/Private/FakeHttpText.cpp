/*
 * Decodes the text formats of HTTP requests: URL-encoded pairs, multipart boundaries, part headers
 * and whole multipart bodies. FindMultipartBoundary gets the delimiter from the Content-Type, and
 * ParseMultipartBody hands it with the body to an FMultipartReceiver that fills the parts.
 * Malformed input is reported through empty or false results. The functions keep no state between
 * calls.
 */
#include "FakeHttpText.h"

#include "MultipartReceiver.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>

namespace FakeContent
{
	namespace
	{
		char LowerAscii(char C)
		{
			// The cast matters because std::tolower is undefined for negative values, which bytes
			// above 127 can be where char is signed.
			return static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
		}

		/** Value of Param="..." in a header such as Content-Disposition; nullopt when absent. */
		std::optional<std::string> FindQuotedParam(std::string_view Header, std::string_view Param)
		{
			// The leading "; " keeps a search for name from matching inside filename. In
			// `form-data; name="f"; filename="a.txt"`, name gives f and filename gives a.txt. The
			// value ends at the next quote; escapes are not interpreted.
			const std::string Needle = std::string("; ") + std::string(Param) + "=\"";
			const size_t Start = Header.find(Needle);
			if (Start == std::string_view::npos)
			{
				return std::nullopt;
			}
			const size_t ValueStart = Start + Needle.size();
			const size_t End = Header.find('"', ValueStart);
			if (End == std::string_view::npos)
			{
				return std::nullopt;
			}
			return std::string(Header.substr(ValueStart, End - ValueStart));
		}

		/** The decoded value of an RFC 5987 parameter ("; filename*=UTF-8''a%20b"), or empty. */
		std::string FindExtendedParam(std::string_view Header, std::string_view Param)
		{
			const std::string Needle = std::string("; ") + std::string(Param) + "*=";
			const size_t Start = Header.find(Needle);
			if (Start == std::string_view::npos)
			{
				return std::string();
			}
			std::string_view Value = Header.substr(Start + Needle.size());
			Value = Value.substr(0, Value.find(';'));
			// Only an empty language tag is accepted. In "UTF-8''a%20b" the quotes are at 5, so
			// decoding starts at 7 and gives "a b". The false below leaves "+" as it is, unlike in
			// form data.
			const size_t Language = Value.find("''");
			if (Language == std::string_view::npos || !EqualsIgnoreCase(Value.substr(0, Language), "UTF-8"))
			{
				return std::string();
			}
			return httplib::detail::decode_url(std::string(Value.substr(Language + 2)), false);
		}
	}

	bool EqualsIgnoreCase(std::string_view A, std::string_view B)
	{
		// The sizes are compared first because this form of std::equal would otherwise read past
		// the end of a shorter B.
		return A.size() == B.size()
			&& std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) { return LowerAscii(X) == LowerAscii(Y); });
	}

	bool StartsWithIgnoreCase(std::string_view Text, std::string_view Prefix)
	{
		return Text.size() >= Prefix.size() && EqualsIgnoreCase(Text.substr(0, Prefix.size()), Prefix);
	}

	FHeaderList ParseUrlEncodedPairs(std::string_view Text)
	{
		FHeaderList Pairs;
		size_t Start = 0;
		// Splitting comes before decoding, so an encoded "%26" stays inside its value. "a=1&&b"
		// gives a=1 and b with an empty value; the empty field between is skipped. Repeated keys
		// are all kept, in order.
		while (Start <= Text.size())
		{
			size_t End = Text.find('&', Start);
			if (End == std::string_view::npos)
			{
				End = Text.size();
			}
			const std::string_view Field = Text.substr(Start, End - Start);
			if (!Field.empty())
			{
				const size_t Equals = Field.find('=');
				const std::string_view Key = Field.substr(0, Equals);
				const std::string_view Value =
					Equals == std::string_view::npos ? std::string_view() : Field.substr(Equals + 1);
				Pairs.emplace_back(httplib::detail::decode_url(std::string(Key), true),
					httplib::detail::decode_url(std::string(Value), true));
			}
			// After the last field this is one past the size, which ends the loop.
			Start = End + 1;
		}
		return Pairs;
	}

	std::string FindMultipartBoundary(std::string_view ContentType)
	{
		if (!StartsWithIgnoreCase(ContentType, "multipart/"))
		{
			return std::string();
		}
		const size_t Start = ContentType.find("boundary=");
		if (Start == std::string_view::npos)
		{
			return std::string();
		}
		// 9 is the length of "boundary=". The value runs to the next ";" or the end, and one pair
		// of surrounding quotes is removed: `boundary="ab"` gives ab.
		std::string_view Boundary = ContentType.substr(Start + 9);
		Boundary = Boundary.substr(0, Boundary.find(';'));
		if (Boundary.size() >= 2 && Boundary.front() == '"' && Boundary.back() == '"')
		{
			Boundary = Boundary.substr(1, Boundary.size() - 2);
		}
		return std::string(Boundary);
	}

	// Lines other than the two headers handled here are accepted and ignored, and empty text
	// succeeds without touching Part. On a line without a colon, values set from earlier lines
	// remain.
	bool ParsePartHeaders(std::string_view HeaderText, FMultipartPart& Part)
	{
		size_t LineStart = 0;
		while (LineStart < HeaderText.size())
		{
			size_t LineEnd = HeaderText.find("\r\n", LineStart);
			if (LineEnd == std::string_view::npos)
			{
				LineEnd = HeaderText.size();
			}
			const std::string_view Line = HeaderText.substr(LineStart, LineEnd - LineStart);
			const size_t Colon = Line.find(':');
			if (Colon == std::string_view::npos)
			{
				return false;
			}
			const std::string_view Name = Line.substr(0, Colon);
			// Colon + 2 steps over ": ". The min covers a line ending in its colon: for "X:" it
			// gives 2 instead of 3, where substr would throw.
			const std::string_view Value = Line.substr(std::min(Line.size(), Colon + 2));
			if (EqualsIgnoreCase(Name, "Content-Disposition"))
			{
				Part.Name = FindQuotedParam(Value, "name").value_or(std::string());
				const std::optional<std::string> FileName = FindQuotedParam(Value, "filename");
				Part.bHasFileName = FileName.has_value();
				Part.FileName = FileName.value_or(std::string());
				Part.ExtendedFileName = FindExtendedParam(Value, "filename");
			}
			else if (EqualsIgnoreCase(Name, "Content-Type"))
			{
				Part.ContentType = std::string(Value);
			}
			LineStart = LineEnd + 2;
		}
		return true;
	}

	bool ParseMultipartBody(std::string_view Body, std::string_view Boundary, std::vector<FMultipartPart>& OutParts)
	{
		if (Boundary.empty())
		{
			return false;
		}
		// Both callbacks accept everything, so file parts also end up in memory here.
		FMultipartReceiver Receiver(Boundary, OutParts, [](FMultipartPart&) { return true; },
			[](FMultipartPart& Part, std::string_view Content)
		{
			Part.Content.append(Content);
			return true;
		});
		// The whole body is fed at once, so bytes left untaken mean failure. A format error gives
		// an empty optional, which never equals a size.
		return Receiver.Feed(Body) == Body.size() && Receiver.IsComplete();
	}
}
