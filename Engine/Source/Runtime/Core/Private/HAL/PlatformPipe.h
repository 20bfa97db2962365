#pragma once

#include "CoreTypes.h"

#include <string>

namespace UE::Process::Private
{
	/** One end of a pipe, as FPlatformProcess hands it out (a void*). */
	struct FPlatformPipe
	{
		explicit FPlatformPipe(int InFd) : Fd(InFd) {}

		int Fd;
		/** The start of a UTF-8 sequence that ReadPipe received without its end; completed by the next read. */
		std::string IncompleteUtf8;
	};

	/** The descriptor behind a pipe handle, -1 for none. */
	inline int GetPipeDescriptor(void* Pipe)
	{
		return Pipe ? static_cast<FPlatformPipe*>(Pipe)->Fd : -1;
	}

	enum class EPipeState
	{
		Open,
		/** The writing side has closed, or the pipe failed. */
		Ended,
	};

	/** Appends what the non-blocking descriptor holds now, without waiting. */
	EPipeState ReadAvailable(int Fd, std::string& Output);

	/** Decodes Bytes from UTF-8, keeping an incomplete sequence at their end in Bytes for later. */
	FString DecodeCompleteUtf8(std::string& Bytes);
}
