#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace HeaderTool
{
	struct FModuleJob
	{
		std::string ModuleName;
		// Headers are named in generated macros relative to this folder.
		std::string SourceRoot;
		std::string OutputDir;
		std::vector<std::string> Headers;
		// The reflected headers of the modules this one depends on: read only for the types they declare.
		std::vector<std::string> KnownHeaders;
	};

	// Generates the reflection code of one module: <Header>.generated.h and <Header>.gen.cpp for each header that declares
	// reflected types, and <Module>.init.gen.cpp that compiles all of them. Errors go to Errors as "file:line: error: ...".
	// Returns false when any header could not be read.
	bool RunModuleJob(const FModuleJob& Job, std::ostream& Errors);
}
