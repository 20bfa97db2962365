// Puts fixture programs on PATH for one test.
#pragma once

#include "ScopedEnvironmentVariable.h"
#include "ScopedTempDir.h"

#include <filesystem>
#include <string>

namespace TestSupport
{
	/**
	 * A temporary folder put first on PATH; PATH is restored and the folder removed when destroyed. Programs are added
	 * under the name the code under test starts them by, e.g. "curl.exe" or "UnrealPak.exe". PATH is process-wide:
	 * tests using this must not start programs from other threads meanwhile.
	 */
	class FScopedProgramsOnPath
	{
	public:
		FScopedProgramsOnPath();

		/** Writes an executable script (the text starts with its "#!" line). Returns its path. */
		std::filesystem::path AddScript(const std::string& Name, const std::string& Text) const;
		/** Makes Name start the existing program Target (a symbolic link). Returns its path. */
		std::filesystem::path AddProgram(const std::string& Name, const std::filesystem::path& Target) const;
		/** Removes a program added before, so that the name is no longer found here. */
		void Remove(const std::string& Name) const;

		const std::filesystem::path& GetDir() const;

	private:
		FScopedTempDir Dir;
		FScopedEnvironmentVariable Path;
	};
}
