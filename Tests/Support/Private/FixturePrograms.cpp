/*
 * Joins the name to the fixture folder without checking that the program exists.
 */
#include "FixturePrograms.h"

namespace TestSupport
{
	std::filesystem::path GetFixtureProgram(const std::string& Name)
	{
		return std::filesystem::path(UE_FIXTURE_PROGRAMS_DIR) / Name;
	}
}
