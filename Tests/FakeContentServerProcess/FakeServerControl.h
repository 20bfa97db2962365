// The fake content server as a process of its own, driven through its standard input: tests that cannot link the
// server (the plug-ins' automation tests) start it, read the port, seed it, script faults and read the request log.
#pragma once

#include "FakeContentServer.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace FakeContent
{
	using FControlJson = nlohmann::ordered_json;

	/**
	 * One command per line: a JSON object whose "command" names what to do, with its arguments beside it. One reply
	 * line per command: {"ok": true, ...results} or {"ok": false, "error": "..."}. The server keeps its port for the
	 * life of the process, also across "reset" (a fresh server) and "close" (connections refused until "reset").
	 */
	class FFakeServerControl
	{
	public:
		/** Arguments in, results out; a missing or mistyped argument throws and becomes an error reply. */
		using FCommand = std::function<FControlJson(FFakeServerControl& Control, const FControlJson& Arguments)>;

		FFakeServerControl();

		/** Starts the first server on an ephemeral port. */
		bool Start();
		/** Replaces the server by a fresh one on the same port. */
		bool Reset();
		/** Stops listening; connections are refused until Reset. */
		void Close();

		FFakeContentServer& Server() { return *Current; }
		int GetPort() const { return Port; }

		void AddCommand(const std::string& Name, FCommand Command);
		/** Runs one command line and gives the reply line. */
		std::string Handle(const std::string& Line);

	private:
		std::unique_ptr<FFakeContentServer> Current;
		int Port = 0;
		std::map<std::string, FCommand> Commands;
	};

	/** "reset", "close", "set_fault", "clear_faults", "requests", "clear_requests", "wait_requests". */
	void RegisterServerCommands(FFakeServerControl& Control);
	/** "add_account", "set_chunk_owner", "set_cookie_name". */
	void RegisterAccountCommands(FFakeServerControl& Control);
	/** "set_save_scopes", "put_save", "get_save". */
	void RegisterSaveFileCommands(FFakeServerControl& Control);
	/** "put_file", "list_files" of the stores "chunk", "backup" and "plugin". */
	void RegisterFileFolderCommands(FFakeServerControl& Control);

	/** Bytes travel as standard Base64 text, since a JSON string must be UTF-8. */
	std::string EncodeBase64(std::string_view Bytes);
	/** Throws on text that is not Base64. */
	std::string DecodeBase64(std::string_view Text);
}
