/*
 * Turns the command line into one module job and runs it, with diagnostics going to stderr. Exit
 * code 2 means that the arguments or a response file were unusable and the job never started; 1
 * means that the job ran and failed. Arguments are taken left to right, so a repeated --module,
 * --root or --output replaces the earlier value, while headers accumulate in order.
 */
#include "HeaderTool.h"

#include <fstream>
#include <iostream>
#include <string>

namespace
{
	void PrintUsage()
	{
		std::cerr << "usage: HeaderTool --module <Name> --root <SourceRoot> --output <Folder> [--known <ResponseFile>] "
					 "<Header.h>... [@ResponseFile]\n";
	}

	// A response file holds one header path per line.
	bool ReadResponseFile(const std::string& Path, std::vector<std::string>& OutHeaders)
	{
		std::ifstream Stream(Path);
		if (!Stream)
		{
			return false;
		}
		std::string Line;
		while (std::getline(Stream, Line))
		{
			if (!Line.empty())
			{
				OutHeaders.push_back(Line);
			}
		}
		return true;
	}
}

int main(int ArgC, char** ArgV)
{
	HeaderTool::FModuleJob Job;
	for (int Index = 1; Index < ArgC; ++Index)
	{
		const std::string Arg = ArgV[Index];
		// An option in last place has no value, so no option branch takes it and its leading '-'
		// leads to the usage message.
		const bool bHasValue = Index + 1 < ArgC;
		if (Arg == "--module" && bHasValue)
		{
			Job.ModuleName = ArgV[++Index];
		}
		else if (Arg == "--root" && bHasValue)
		{
			Job.SourceRoot = ArgV[++Index];
		}
		else if (Arg == "--output" && bHasValue)
		{
			Job.OutputDir = ArgV[++Index];
		}
		else if (Arg == "--known" && bHasValue)
		{
			// The headers of the modules depended on, one a line.
			const std::string KnownFile = ArgV[++Index];
			if (!ReadResponseFile(KnownFile, Job.KnownHeaders))
			{
				std::cerr << KnownFile << ": error: cannot read the response file\n";
				return 2;
			}
		}
		else if (!Arg.empty() && Arg[0] == '@')
		{
			if (!ReadResponseFile(Arg.substr(1), Job.Headers))
			{
				std::cerr << Arg.substr(1) << ": error: cannot read the response file\n";
				return 2;
			}
		}
		else if (!Arg.empty() && Arg[0] != '-')
		{
			Job.Headers.push_back(Arg);
		}
		else
		{
			PrintUsage();
			return 2;
		}
	}
	if (Job.ModuleName.empty() || Job.SourceRoot.empty() || Job.OutputDir.empty())
	{
		PrintUsage();
		return 2;
	}
	return HeaderTool::RunModuleJob(Job, std::cerr) ? 0 : 1;
}
