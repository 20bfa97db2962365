/*
 * Checks both scoped helpers by their effect on the process environment, using real shell commands
 * for the PATH case. Each test ends its inner scope before checking what was restored.
 */
#include "ScopedProgramsOnPath.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace TestSupport
{
	namespace
	{
		// Returns the command's standard output, joined from chunks of up to 255 characters; a
		// failed popen gives an empty string.
		std::string RunShell(const std::string& Command)
		{
			std::string Output;
			FILE* Pipe = popen(Command.c_str(), "r");
			char Buffer[256];
			while (Pipe && fgets(Buffer, sizeof(Buffer), Pipe))
			{
				Output += Buffer;
			}
			if (Pipe)
			{
				pclose(Pipe);
			}
			return Output;
		}

		TEST(ScopedProgramsOnPath, ProgramsAreFoundByTheirWindowsNamesOnlyWhileInScope)
		{
			const std::optional<std::string> OldPath = GetEnvironmentVariable("PATH");
			std::filesystem::path Dir;
			{
				FScopedProgramsOnPath Programs;
				// Copied, because the path is needed after Programs is gone.
				Dir = Programs.GetDir();
				Programs.AddScript("tool.exe", "#!/bin/sh\necho \"fixture $1\"\n");
				Programs.AddProgram("echo.exe", "/bin/echo");

				EXPECT_EQ(RunShell("tool.exe one 2>&1"), "fixture one\n");
				EXPECT_EQ(RunShell("echo.exe two 2>&1"), "two\n");
				Programs.Remove("tool.exe");
				// command -v prints nothing for a name it can't find, so empty output shows the
				// removal worked.
				EXPECT_EQ(RunShell("command -v tool.exe"), "");
			}
			EXPECT_EQ(GetEnvironmentVariable("PATH"), OldPath);
			EXPECT_FALSE(std::filesystem::exists(Dir));
		}

		TEST(ScopedEnvironmentVariable, RestoresSetAndUnsetValues)
		{
			const std::string Name = "UE_TEST_SUPPORT_VARIABLE";
			{
				FScopedEnvironmentVariable Outer(Name, "outer");
				{
					FScopedEnvironmentVariable Inner(Name, std::nullopt);
					EXPECT_EQ(GetEnvironmentVariable(Name), std::nullopt);
				}
				EXPECT_EQ(GetEnvironmentVariable(Name), std::optional<std::string>("outer"));
			}
			// Holds only if the variable was unset before the test.
			EXPECT_EQ(GetEnvironmentVariable(Name), std::nullopt);
		}
	}
}
