#include "HostOutput.h"

#include <cstdio>

namespace
{
	void WriteLine(std::FILE* Stream, const FString& Line)
	{
		std::fputs(TCHAR_TO_UTF8(*Line), Stream);
		std::fputc('\n', Stream);
		std::fflush(Stream);
	}
}

void PrintLine(const FString& Line)
{
	WriteLine(stdout, Line);
}

void PrintErrorLine(const FString& Line)
{
	WriteLine(stderr, Line);
}
