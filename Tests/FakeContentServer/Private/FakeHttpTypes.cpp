/*
 * Gives endpoints lookups and body parsers for a request, setters for a response, and factories
 * for the faults that tests inject. Lookups return the first match and report a missing entry as
 * empty or null. A fault starts from a factory, is refined by WithHeader and Times, and takes
 * effect when the server dispatches a request.
 */
#include "FakeHttpTypes.h"

#include "FakeHttpText.h"

namespace FakeContent
{
	std::optional<std::string> FFakeRequest::FindHeader(const std::string& Name) const
	{
		for (const auto& [Key, Value] : Headers)
		{
			if (EqualsIgnoreCase(Key, Name))
			{
				return Value;
			}
		}
		return std::nullopt;
	}

	std::string FFakeRequest::GetHeader(const std::string& Name) const
	{
		// Does not tell a missing header from an empty one; FindHeader does.
		return FindHeader(Name).value_or(std::string());
	}

	std::optional<std::string> FFakeRequest::FindQuery(const std::string& Name) const
	{
		for (const auto& [Key, Value] : Query)
		{
			// Unlike header names, query names are compared with case.
			if (Key == Name)
			{
				return Value;
			}
		}
		return std::nullopt;
	}

	const FMultipartPart* FFakeRequest::FindPart(const std::string& Name) const
	{
		for (const FMultipartPart& Part : Parts)
		{
			if (Part.Name == Name)
			{
				// Points into Parts, so it is valid only while the request lives and Parts is
				// unchanged.
				return &Part;
			}
		}
		return nullptr;
	}

	FHeaderList FFakeRequest::ParseFormBody() const
	{
		return ParseUrlEncodedPairs(Body);
	}

	nlohmann::ordered_json FFakeRequest::ParseJsonBody() const
	{
		// Invalid JSON does not throw but yields a discarded value, which callers can detect with
		// is_discarded().
		return nlohmann::ordered_json::parse(Body, nullptr, /*allow_exceptions*/ false);
	}

	void FFakeResponse::SetJson(const nlohmann::ordered_json& Json, int InStatus)
	{
		SetText(Json.dump(), "application/json", InStatus);
	}

	void FFakeResponse::SetText(const std::string& Text, const std::string& InContentType, int InStatus)
	{
		// Headers added earlier are kept; only status, type and body are replaced.
		Status = InStatus;
		ContentType = InContentType;
		Body = Text;
	}

	void FFakeResponse::AddHeader(const std::string& Name, const std::string& Value)
	{
		Headers.emplace_back(Name, Value);
	}

	FFakeFault FFakeFault::Reply(int InStatus, std::string InBody, std::string InContentType)
	{
		FFakeFault Fault;
		// Having a status is what makes Dispatch answer from the fault and skip the route's
		// handler.
		Fault.Status = InStatus;
		Fault.Body = std::move(InBody);
		Fault.ContentType = std::move(InContentType);
		return Fault;
	}

	FFakeFault FFakeFault::Unauthorized()
	{
		return Reply(401, R"({"error":"unauthorized"})");
	}

	FFakeFault FFakeFault::Delayed(std::chrono::milliseconds InDelay)
	{
		FFakeFault Fault;
		// Status stays unset, so the real handler still answers after the wait.
		Fault.Delay = InDelay;
		return Fault;
	}

	FFakeFault FFakeFault::MalformedBody()
	{
		FFakeFault Fault;
		Fault.bMalformedBody = true;
		return Fault;
	}

	FFakeFault FFakeFault::NoAnswer()
	{
		FFakeFault Fault;
		Fault.bNoAnswer = true;
		return Fault;
	}

	FFakeFault& FFakeFault::WithHeader(const std::string& Name, const std::string& Value)
	{
		Headers.emplace_back(Name, Value);
		return *this;
	}

	FFakeFault& FFakeFault::Times(int Count)
	{
		// Counts the requests the fault applies to before it is removed; only a positive count
		// runs out.
		RemainingUses = Count;
		return *this;
	}
}
