// A temporary folder for one test.
#pragma once

#include <filesystem>
#include <string>

namespace TestSupport
{
	/** A new folder under the system's temporary folder, removed with everything in it when destroyed. */
	class FScopedTempDir
	{
	public:
		explicit FScopedTempDir(const std::string& Prefix = "UeTest");
		~FScopedTempDir();

		FScopedTempDir(const FScopedTempDir&) = delete;
		FScopedTempDir& operator=(const FScopedTempDir&) = delete;

		const std::filesystem::path& GetPath() const;

	private:
		std::filesystem::path Path;
	};
}
