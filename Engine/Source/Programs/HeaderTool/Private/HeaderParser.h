#pragma once

#include "ReflectedTypes.h"

#include <string>

namespace HeaderTool
{
	// Reads the reflected declarations of one header. Throws FParseError with the offending line.
	FParsedHeader ParseHeader(const std::string& Source);
}
