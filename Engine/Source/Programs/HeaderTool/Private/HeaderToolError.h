#pragma once

#include <stdexcept>
#include <string>

namespace HeaderTool
{
	// A header that cannot be read; reported as "<file>:<line>: error: <message>".
	class FParseError : public std::runtime_error
	{
	public:
		FParseError(int InLine, const std::string& Message) : std::runtime_error(Message), Line(InLine) {}

		int Line;
	};
}
