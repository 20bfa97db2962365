#pragma once

#include "ReflectedTypes.h"

#include <string>

namespace HeaderTool
{
	struct FHeaderContext
	{
		// The header as the generated source includes it (absolute path).
		std::string HeaderPath;
		// The header relative to the source tree root; names the generated macros.
		std::string RelativePath;
		// File name without extension: the generated files are <BaseName>.generated.h and <BaseName>.gen.cpp.
		std::string BaseName;
		// "/Script/<Module>"
		std::string PackageName;
		// "<MODULE>_API"
		std::string ModuleApi;
	};

	std::string WriteGeneratedHeader(const FParsedHeader& Header, const FHeaderContext& Context);
	std::string WriteGeneratedSource(const FParsedHeader& Header, const FHeaderContext& Context);

	// Check a parsed header for declarations that cannot be generated (throws FParseError).
	void ValidateHeader(const FParsedHeader& Header);
}
