// Server-wide commands: a fresh server, refused connections, faults per path and the request log.
#include "FakeServerControl.h"

#include <stdexcept>

namespace FakeContent
{
	namespace
	{
		// Writes pairs as an array of arrays, such as [["a", "1"], ["a", "2"]]. An object would
		// lose repeated names, which both queries and headers may have.
		FControlJson PairsToJson(const FHeaderList& Pairs)
		{
			FControlJson Json = FControlJson::array();
			for (const auto& [Name, Value] : Pairs)
			{
				Json.push_back({Name, Value});
			}
			return Json;
		}

		// Body and part contents are sent as Base64 because uploads need not be UTF-8. The stored
		// size, the content file path and the well-formed flag are passed on as the server
		// recorded them.
		FControlJson RequestToJson(const FFakeRequest& Request)
		{
			FControlJson Parts = FControlJson::array();
			for (const FMultipartPart& Part : Request.Parts)
			{
				Parts.push_back({{"name", Part.Name}, {"file_name", Part.FileName},
					{"has_file_name", Part.bHasFileName}, {"content_type", Part.ContentType},
					{"content_base64", EncodeBase64(Part.Content)}, {"content_file", Part.ContentFile.string()}});
			}
			return {
				{"method", Request.Method},
				{"path", Request.Path},
				{"target", Request.Target},
				{"query", PairsToJson(Request.Query)},
				{"headers", PairsToJson(Request.Headers)},
				{"body_base64", EncodeBase64(Request.Body)},
				{"body_size", Request.BodySize},
				{"parts", Parts},
				{"parts_well_formed", Request.bPartsWellFormed},
			};
		}

		// Builds a fault from optional keys; a key of the wrong type still throws, and then no
		// fault is set.
		FFakeFault FaultFromJson(const FControlJson& Arguments)
		{
			FFakeFault Fault;
			// Status is assigned only when the caller names one, so otherwise the default of
			// FFakeFault stands.
			if (Arguments.contains("status"))
			{
				Fault.Status = Arguments.at("status").get<int>();
			}
			Fault.Body = Arguments.value("body", std::string());
			Fault.ContentType = Arguments.value("content_type", Fault.ContentType);
			// Headers come in the same [name, value] form that PairsToJson writes, so a name can
			// be given twice.
			for (const FControlJson& Header : Arguments.value("headers", FControlJson::array()))
			{
				Fault.WithHeader(Header.at(0).get<std::string>(), Header.at(1).get<std::string>());
			}
			Fault.Delay = std::chrono::milliseconds(Arguments.value("delay_ms", 0));
			Fault.bMalformedBody = Arguments.value("malformed", false);
			Fault.bNoAnswer = Arguments.value("no_answer", false);
			Fault.RemainingUses = Arguments.value("times", -1);
			return Fault;
		}
	}

	void RegisterServerCommands(FFakeServerControl& Control)
	{
		// The return type is spelled out because a braced list in a return statement gives the
		// lambda nothing to deduce it from.
		Control.AddCommand("reset", [](FFakeServerControl& Control, const FControlJson&) -> FControlJson
		{
			if (!Control.Reset())
			{
				// Thrown so that Handle reports the failure with "ok": false instead of a port
				// nobody listens on.
				throw std::runtime_error("the port could not be bound again");
			}
			return {{"port", Control.GetPort()}};
		});
		Control.AddCommand("close", [](FFakeServerControl& Control, const FControlJson&)
		{
			Control.Close();
			return FControlJson::object();
		});
		Control.AddCommand("set_fault", [](FFakeServerControl& Control, const FControlJson& Arguments)
		{
			// The path and the fault's settings lie side by side in the same command object.
			Control.Server().SetFault(Arguments.at("path").get<std::string>(), FaultFromJson(Arguments));
			return FControlJson::object();
		});
		Control.AddCommand("clear_faults", [](FFakeServerControl& Control, const FControlJson&)
		{
			Control.Server().ClearFaults();
			return FControlJson::object();
		});
		Control.AddCommand("requests", [](FFakeServerControl& Control, const FControlJson& Arguments)
		{
			// "path" narrows the log to one path; without it the unfiltered log is returned.
			const std::vector<FFakeRequest> Requests = Arguments.contains("path")
				? Control.Server().GetRequests(Arguments.at("path").get<std::string>())
				: Control.Server().GetRequests();
			FControlJson List = FControlJson::array();
			for (const FFakeRequest& Request : Requests)
			{
				List.push_back(RequestToJson(Request));
			}
			return FControlJson{{"requests", List}};
		});
		Control.AddCommand("clear_requests", [](FFakeServerControl& Control, const FControlJson&)
		{
			Control.Server().ClearRequests();
			return FControlJson::object();
		});
		// Blocks until the requests arrive or the time is up, 10000 ms unless "timeout_ms" says
		// otherwise. The process answers one line at a time, so later commands wait as well.
		Control.AddCommand("wait_requests", [](FFakeServerControl& Control, const FControlJson& Arguments)
		{
			const bool bArrived = Control.Server().WaitForRequests(Arguments.at("path").get<std::string>(),
				Arguments.at("count").get<size_t>(), std::chrono::milliseconds(Arguments.value("timeout_ms", 10000)));
			// Running out of time is reported as "arrived": false in a successful reply, so
			// callers must check this value and not just "ok".
			return FControlJson{{"arrived", bArrived}};
		});
	}
}
