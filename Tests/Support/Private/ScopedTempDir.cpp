/*
 * Creates a uniquely named folder on construction and deletes its whole tree on destruction.
 */
#include "ScopedTempDir.h"

#include <cstdlib>
#include <stdexcept>

namespace TestSupport
{
	FScopedTempDir::FScopedTempDir(const std::string& Prefix)
	{
		std::string Template = (std::filesystem::temp_directory_path() / (Prefix + "-XXXXXX")).string();
		if (mkdtemp(Template.data()) == nullptr)
		{
			throw std::runtime_error("cannot create a temporary folder");
		}
		// mkdtemp has replaced the X's in place, so Template now holds the real name.
		Path = Template;
	}

	FScopedTempDir::~FScopedTempDir()
	{
		// With an error code, a failed removal doesn't throw out of the destructor.
		std::error_code Ignored;
		std::filesystem::remove_all(Path, Ignored);
	}

	const std::filesystem::path& FScopedTempDir::GetPath() const
	{
		return Path;
	}
}
