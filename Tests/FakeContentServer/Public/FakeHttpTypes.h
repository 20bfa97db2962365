// Requests and replies as the fake content server's endpoints see them.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace FakeContent
{
	using FHeaderList = std::vector<std::pair<std::string, std::string>>;

	/** One part of a multipart/form-data body. */
	struct FMultipartPart
	{
		std::string Name;
		std::string FileName;
		std::string ContentType;
		std::string Content;
		bool bHasFileName = false;
		/** The RFC 5987 "filename*" parameter (UTF-8''...), percent-decoded; empty when the part has none. */
		std::string ExtendedFileName;
		/** A file part of a streamed body: its content is in this file (under the server's files folder), not in Content. */
		std::filesystem::path ContentFile;
	};

	/** A request as received: what the endpoint reads and what the request log keeps for assertions. */
	struct FFakeRequest
	{
		std::string Method;
		/** Decoded path without the query. */
		std::string Path;
		/** The request target exactly as sent (path and query, still encoded). */
		std::string Target;
		/** Decoded query parameters in the order sent. */
		FHeaderList Query;
		FHeaderList Headers;
		/** The body as received; empty when it was streamed (see FFakeContentServer::SetLargeBodyLimit). */
		std::string Body;
		/** Bytes of the body, also of a streamed one. */
		uint64_t BodySize = 0;
		/** Parsed parts when the body is multipart/form-data; the raw body stays in Body. */
		std::vector<FMultipartPart> Parts;
		/** False when a multipart body did not follow the format. */
		bool bPartsWellFormed = true;

		/** First header of that name (compared without case), or nullopt. */
		std::optional<std::string> FindHeader(const std::string& Name) const;
		std::string GetHeader(const std::string& Name) const;
		/** First query parameter of that name (compared exactly), or nullopt. */
		std::optional<std::string> FindQuery(const std::string& Name) const;
		const FMultipartPart* FindPart(const std::string& Name) const;
		/** Fields of an application/x-www-form-urlencoded body, decoded. */
		FHeaderList ParseFormBody() const;
		/** The body parsed as JSON; discarded (is_discarded()) when it is not JSON. */
		nlohmann::ordered_json ParseJsonBody() const;
	};

	struct FFakeResponse
	{
		int Status = 200;
		std::string ContentType = "application/json";
		std::string Body;
		FHeaderList Headers;

		void SetJson(const nlohmann::ordered_json& Json, int InStatus = 200);
		void SetText(const std::string& Text, const std::string& InContentType, int InStatus = 200);
		void AddHeader(const std::string& Name, const std::string& Value);
	};

	/**
	 * What a test makes an endpoint do instead of (or on top of) its normal work. Built with the factory functions and
	 * optionally limited to the next N requests.
	 */
	struct FFakeFault
	{
		/** Answer with this status (and Body, Headers) without running the endpoint. */
		std::optional<int> Status;
		std::string Body;
		std::string ContentType = "application/json";
		FHeaderList Headers;
		/** Wait this long before answering. */
		std::chrono::milliseconds Delay{0};
		/** Run the endpoint, then replace its body with text that is not JSON. */
		bool bMalformedBody = false;
		/** Accept the request and never answer (until the server stops). */
		bool bNoAnswer = false;
		/** How many requests the fault applies to; negative for all. */
		int RemainingUses = -1;

		static FFakeFault Reply(int InStatus, std::string InBody = std::string(),
			std::string InContentType = "application/json");
		static FFakeFault Unauthorized();
		static FFakeFault Delayed(std::chrono::milliseconds InDelay);
		static FFakeFault MalformedBody();
		static FFakeFault NoAnswer();

		FFakeFault& WithHeader(const std::string& Name, const std::string& Value);
		FFakeFault& Times(int Count);
	};
}
