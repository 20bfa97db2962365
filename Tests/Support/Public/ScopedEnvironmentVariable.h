// An environment variable changed for one test.
#pragma once

#include <optional>
#include <string>

namespace TestSupport
{
	std::optional<std::string> GetEnvironmentVariable(const std::string& Name);

	/** Sets (or with nullopt, unsets) an environment variable and restores the old value when destroyed. */
	class FScopedEnvironmentVariable
	{
	public:
		FScopedEnvironmentVariable(std::string InName, const std::optional<std::string>& Value);
		~FScopedEnvironmentVariable();

		FScopedEnvironmentVariable(const FScopedEnvironmentVariable&) = delete;
		FScopedEnvironmentVariable& operator=(const FScopedEnvironmentVariable&) = delete;

	private:
		std::string Name;
		std::optional<std::string> OldValue;
	};
}
