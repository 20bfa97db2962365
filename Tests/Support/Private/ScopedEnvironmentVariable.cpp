/*
 * Keeps a variable's earlier state in the object and writes it back on destruction, so nested
 * scopes undo in reverse order.
 */
#include "ScopedEnvironmentVariable.h"

#include <cstdlib>

namespace TestSupport
{
	namespace
	{
		void SetEnvironmentVariable(const std::string& Name, const std::optional<std::string>& Value)
		{
			// An empty string still sets the variable; only nullopt removes it.
			if (Value)
			{
				setenv(Name.c_str(), Value->c_str(), 1);
			}
			else
			{
				unsetenv(Name.c_str());
			}
		}
	}

	std::optional<std::string> GetEnvironmentVariable(const std::string& Name)
	{
		const char* Value = std::getenv(Name.c_str());
		return Value ? std::optional<std::string>(Value) : std::nullopt;
	}

	// OldValue is read through the member Name, so Name must stay declared before it.
	FScopedEnvironmentVariable::FScopedEnvironmentVariable(std::string InName, const std::optional<std::string>& Value)
		: Name(std::move(InName)), OldValue(GetEnvironmentVariable(Name))
	{
		SetEnvironmentVariable(Name, Value);
	}

	FScopedEnvironmentVariable::~FScopedEnvironmentVariable()
	{
		SetEnvironmentVariable(Name, OldValue);
	}
}
