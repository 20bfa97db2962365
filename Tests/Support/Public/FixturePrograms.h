// The small programs of Tests/Fixtures that tests start as child processes.
#pragma once

#include <filesystem>
#include <string>

namespace TestSupport
{
	/** The built fixture program Name (e.g. "FixtureEcho"), an absolute path. */
	std::filesystem::path GetFixtureProgram(const std::string& Name);
}
