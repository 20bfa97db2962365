// Runs the editor host as a child process and collects what it printed.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace EditorHostTest
{
	struct FHostRun
	{
		int ExitCode = -1;
		bool bTimedOut = false;
		std::string Output;
		std::string Errors;

		std::vector<std::string> OutputLines() const;
	};

	// Starts the host with Arguments and waits for it, at most TimeoutSeconds; a host still running then is killed.
	FHostRun RunHost(const std::vector<std::string>& Arguments, int TimeoutSeconds = 120);

	// A project folder holding "Fixture.uproject" and one plug-in per call to AddPlugin.
	class FFixtureProject
	{
	public:
		explicit FFixtureProject(const std::filesystem::path& InDir);

		// Modules are JSON objects, e.g. R"({"Name": "HostFixture", "Type": "Runtime", "LoadingPhase": "Default"})".
		// EnabledByProject: "true" or "false" writes a "Plugins" entry, empty leaves the plug-in out of the project.
		void AddPlugin(const std::string& Name, const std::vector<std::string>& Modules,
			const std::string& EnabledByProject = "true", const std::string& ExtraFields = "");
		// Writes the project file; call after the last AddPlugin.
		void Write() const;

		std::string ProjectArgument() const;

	private:
		std::filesystem::path Dir;
		std::vector<std::string> PluginEntries;
	};

	void WriteFile(const std::filesystem::path& Path, const std::string& Text);
}
