/*
 * Walks a multipart body through a small state machine: the first delimiter, then headers and
 * content for each part, then the closing delimiter. Each turn of the loop in Feed looks at the
 * bytes not yet taken and either advances the state, asks for more by returning the count so far,
 * or refuses the body. Headers and content go out through the two callbacks on the way.
 */
#include "MultipartReceiver.h"

#include "FakeHttpText.h"

#include <algorithm>

namespace FakeContent
{
	namespace
	{
		/** Part headers larger than this are not headers but a body that lacks its blank line. */
		constexpr size_t MaxPartHeaderBytes = 64 * 1024;
	}

	// The searcher keeps iterators into InnerDelimiter, so the members must stay declared in this
	// order: Delimiter, InnerDelimiter, searcher.
	FMultipartReceiver::FMultipartReceiver(std::string_view Boundary, std::vector<FMultipartPart>& InParts,
		FOnPart InOnPart, FOnContent InOnContent)
		: Delimiter("--" + std::string(Boundary))
		, InnerDelimiter("\r\n" + Delimiter)
		, InnerDelimiterSearcher(InnerDelimiter.cbegin(), InnerDelimiter.cend())
		, Parts(InParts)
		, OnPart(std::move(InOnPart))
		, OnContent(std::move(InOnContent))
	{
	}

	std::optional<size_t> FMultipartReceiver::Feed(std::string_view Data)
	{
		size_t Taken = 0;
		while (true)
		{
			const std::string_view Rest = Data.substr(Taken);
			switch (State)
			{
			case EState::FirstDelimiter:
				if (Rest.size() < Delimiter.size())
				{
					// With the boundary "ab" the delimiter is "--ab": a first piece "--a" may
					// still become it and is left untaken, while "-x" is refused at once.
					return Delimiter.compare(0, Rest.size(), Rest) == 0 ? std::optional<size_t>(Taken) : std::nullopt;
				}
				if (Rest.substr(0, Delimiter.size()) != Delimiter)
				{
					return std::nullopt;
				}
				Taken += Delimiter.size();
				State = EState::AfterDelimiter;
				break;
			case EState::AfterDelimiter:
				if (Rest.size() < 2)
				{
					return Taken;
				}
				if (Rest.substr(0, 2) == "--")
				{
					State = EState::AfterClose;
				}
				else if (Rest.substr(0, 2) == "\r\n")
				{
					State = EState::PartHeaders;
				}
				else
				{
					return std::nullopt;
				}
				Taken += 2;
				break;
			case EState::PartHeaders:
			{
				const size_t HeaderEnd = Rest.find("\r\n\r\n");
				if (HeaderEnd == std::string_view::npos)
				{
					return Rest.size() > MaxPartHeaderBytes ? std::nullopt : std::optional<size_t>(Taken);
				}
				// The part joins the list before its headers are parsed, so a refused part is
				// still the last entry when Feed returns nullopt.
				FMultipartPart& Part = Parts.emplace_back();
				if (!ParsePartHeaders(Rest.substr(0, HeaderEnd), Part) || !OnPart(Part))
				{
					return std::nullopt;
				}
				Taken += HeaderEnd + 4;
				State = EState::PartContent;
				break;
			}
			case EState::PartContent:
			{
				const auto Found = std::search(Rest.begin(), Rest.end(), InnerDelimiterSearcher);
				// With the boundary "ab" the inner delimiter has 6 bytes. If 10 bytes hold no
				// match, the last 5 could be its start, so 5 are handed on and 5 wait for the next
				// call.
				const size_t ContentEnd = static_cast<size_t>(Found - Rest.begin());
				// Without a delimiter, all but its length less one byte is content for certain.
				const size_t Certain =
					Found != Rest.end() ? ContentEnd : Rest.size() - std::min(Rest.size(), InnerDelimiter.size() - 1);
				if (Certain > 0 && !OnContent(Parts.back(), Rest.substr(0, Certain)))
				{
					return std::nullopt;
				}
				Taken += Certain;
				if (Found == Rest.end())
				{
					return Taken;
				}
				Taken += InnerDelimiter.size();
				State = EState::AfterDelimiter;
				break;
			}
			case EState::AfterClose:
				// These bytes count as taken and are not given again, so they are gathered here:
				// "\r" and "\n" may come in separate calls, but a third byte fails.
				AfterClose.append(Rest);
				if (AfterClose.size() > 2 || std::string_view("\r\n").substr(0, AfterClose.size()) != AfterClose)
				{
					return std::nullopt;
				}
				return Data.size();
			}
		}
	}

	bool FMultipartReceiver::IsComplete() const
	{
		// A lone "\r" after the closing delimiter is accepted by Feed as a beginning but is not
		// yet a complete body.
		return State == EState::AfterClose && (AfterClose.empty() || AfterClose == "\r\n");
	}
}
