/*
 * Builds a PATH whose first entry is a fresh temporary folder, then fills that folder with scripts
 * and links. Members are destroyed in reverse, so PATH is restored before the folder goes.
 */
#include "ScopedProgramsOnPath.h"

#include <fstream>

namespace TestSupport
{
	namespace
	{
		std::string PrependToPath(const std::filesystem::path& Dir)
		{
			const std::optional<std::string> OldPath = GetEnvironmentVariable("PATH");
			// With PATH unset no colon is added, since an empty entry would mean the current
			// folder.
			return Dir.string() + (OldPath ? ":" + *OldPath : std::string());
		}
	}

	FScopedProgramsOnPath::FScopedProgramsOnPath() : Dir("FixturePrograms"), Path("PATH", PrependToPath(Dir.GetPath()))
	{
	}

	std::filesystem::path FScopedProgramsOnPath::AddScript(const std::string& Name, const std::string& Text) const
	{
		// The inner block closes the file before anyone runs it; Linux refuses to execute a file
		// still open for writing.
		const std::filesystem::path Program = GetDir() / Name;
		{
			std::ofstream File(Program, std::ios::binary | std::ios::trunc);
			File << Text;
		}
		using std::filesystem::perms;
		std::filesystem::permissions(Program,
			perms::owner_all | perms::group_read | perms::group_exec | perms::others_read | perms::others_exec);
		return Program;
	}

	std::filesystem::path FScopedProgramsOnPath::AddProgram(const std::string& Name,
		const std::filesystem::path& Target) const
	{
		const std::filesystem::path Program = GetDir() / Name;
		// create_symlink fails on an existing name, so an earlier entry goes first.
		Remove(Name);
		std::filesystem::create_symlink(Target, Program);
		return Program;
	}

	void FScopedProgramsOnPath::Remove(const std::string& Name) const
	{
		std::error_code Ignored;
		std::filesystem::remove(GetDir() / Name, Ignored);
	}

	const std::filesystem::path& FScopedProgramsOnPath::GetDir() const
	{
		return Dir.GetPath();
	}
}
