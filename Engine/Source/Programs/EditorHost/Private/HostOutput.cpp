#include "HostOutput.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
	// Copies of the outputs the host was started with, taken before anything can redirect them.
	const int ReportOut = dup(STDOUT_FILENO);
	const int ReportErr = dup(STDERR_FILENO);

	void WriteLine(int Fd, const FString& Line)
	{
		// Whatever stdio still buffers was written before this line.
		std::fflush(stdout);
		std::fflush(stderr);
		const std::string Text = std::string(TCHAR_TO_UTF8(*Line)) + "\n";
		for (size_t Written = 0; Written < Text.size();)
		{
			const ssize_t Count = write(Fd, Text.data() + Written, Text.size() - Written);
			if (Count <= 0)
			{
				return;
			}
			Written += static_cast<size_t>(Count);
		}
	}
}

void PrintLine(const FString& Line)
{
	WriteLine(ReportOut, Line);
}

void PrintErrorLine(const FString& Line)
{
	WriteLine(ReportErr, Line);
}
