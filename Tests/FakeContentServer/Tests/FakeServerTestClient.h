// A plain HTTP client for the fake server's own tests.
#pragma once

#include "FakeContentServer.h"

#include <httplib.h>

#include <string>

namespace FakeContent
{
	inline httplib::Client MakeClient(const FFakeContentServer& Server)
	{
		httplib::Client Client("127.0.0.1", Server.GetPort());
		Client.set_connection_timeout(std::chrono::seconds(5));
		Client.set_read_timeout(std::chrono::seconds(10));
		return Client;
	}

	inline nlohmann::ordered_json ParseJson(const std::string& Text)
	{
		return nlohmann::ordered_json::parse(Text, nullptr, false);
	}
}
