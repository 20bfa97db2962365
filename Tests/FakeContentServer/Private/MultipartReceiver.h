// A multipart/form-data body read as it arrives, in pieces of any size: parts are handed on as soon as their headers
// are read and their content as it comes, so a large file part never sits whole in memory.
#pragma once

#include "FakeHttpTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace FakeContent
{
	class FMultipartReceiver
	{
	public:
		/** The part whose headers were just read (the last of the parts); false stops the body as malformed. */
		using FOnPart = std::function<bool(FMultipartPart&)>;
		/** The next piece of the content of the part last begun; false stops the body as malformed. */
		using FOnContent = std::function<bool(FMultipartPart&, std::string_view)>;

		/** The parts found are added to InParts as they begin; callers refuse an empty Boundary. */
		FMultipartReceiver(std::string_view Boundary, std::vector<FMultipartPart>& InParts, FOnPart InOnPart,
			FOnContent InOnContent);
		// The searcher points into the delimiter held here.
		FMultipartReceiver(const FMultipartReceiver&) = delete;
		FMultipartReceiver& operator=(const FMultipartReceiver&) = delete;

		/**
		 * Reads what can be decided of Data, the bytes that follow what was taken before. Returns how many it took;
		 * the rest must be given again with the bytes after it. Nullopt when the body breaks the format.
		 */
		std::optional<size_t> Feed(std::string_view Data);

		/** Whether the closing delimiter has been read, followed by nothing or one CR LF. */
		bool IsComplete() const;

	private:
		enum class EState
		{
			FirstDelimiter,
			AfterDelimiter,
			PartHeaders,
			PartContent,
			AfterClose,
		};

		std::string Delimiter;
		std::string InnerDelimiter;
		std::boyer_moore_horspool_searcher<std::string::const_iterator> InnerDelimiterSearcher;
		std::vector<FMultipartPart>& Parts;
		FOnPart OnPart;
		FOnContent OnContent;
		EState State = EState::FirstDelimiter;
		std::string AfterClose;
	};
}
