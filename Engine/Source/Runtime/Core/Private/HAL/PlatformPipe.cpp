/*
 * Implements the engine's pipe handles on POSIX descriptors. CreatePipe wraps both descriptors of
 * a pipe in heap objects, the read and write calls cast the handles back, and ClosePipe closes and
 * frees them. Text reads keep an unfinished UTF-8 sequence in the read handle, so a character
 * split between two reads is decoded whole by the later one.
 */
#include "PlatformPipe.h"
#include "Containers/StringConversion.h"
#include "HAL/PlatformProcess.h"
#include "Containers/StringConv.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace UE::Process::Private
{
	namespace
	{
		std::once_flag IgnoreBrokenPipesOnce;

		// A write to a pipe whose reader has ended must fail, not end this process. A handler someone installed stays.
		void IgnoreBrokenPipes()
		{
			std::call_once(IgnoreBrokenPipesOnce, []
			{
				struct sigaction Current = {};
				// Passing no new action only queries the current one, so a handler or an earlier
				// SIG_IGN is left alone.
				if (sigaction(SIGPIPE, nullptr, &Current) == 0 && Current.sa_handler == SIG_DFL)
				{
					signal(SIGPIPE, SIG_IGN);
				}
			});
		}

		// Length of the sequence a UTF-8 lead byte starts; 1 for anything that is not a lead byte.
		size_t GetSequenceLength(uint8 Lead)
		{
			// The high bits of a lead byte give the length: 110xxxxx starts two bytes, 1110xxxx
			// three and 11110xxx four. For example 0xE2 & 0xF0 is 0xE0, hence 3.
			if ((Lead & 0xE0) == 0xC0)
			{
				return 2;
			}
			if ((Lead & 0xF0) == 0xE0)
			{
				return 3;
			}
			if ((Lead & 0xF8) == 0xF0)
			{
				return 4;
			}
			return 1;
		}

		// Repeats write until everything is out, since one call may accept only part of the data.
		// OutWritten stays correct on failure too, and a Length of zero succeeds without a write.
		bool WriteAll(int Fd, const uint8* Data, int32 Length, int32& OutWritten)
		{
			OutWritten = 0;
			while (OutWritten < Length)
			{
				const ssize_t Written = write(Fd, Data + OutWritten, Length - OutWritten);
				if (Written < 0 && errno == EINTR)
				{
					continue;
				}
				if (Written <= 0)
				{
					return false;
				}
				OutWritten += static_cast<int32>(Written);
			}
			return true;
		}
	}

	EPipeState ReadAvailable(int Fd, std::string& Output)
	{
		char Buffer[4096];
		// Leaves the loop only at end of file or on an error other than EINTR. A blocking
		// descriptor would therefore hold the caller until the writing side closes.
		for (;;)
		{
			const ssize_t Count = read(Fd, Buffer, sizeof(Buffer));
			if (Count > 0)
			{
				Output.append(Buffer, Count);
			}
			else if (Count == 0)
			{
				return EPipeState::Ended;
			}
			else if (errno != EINTR)
			{
				// EAGAIN means that the pipe is empty for now but still has a writer.
				return errno == EAGAIN ? EPipeState::Open : EPipeState::Ended;
			}
		}
	}

	FString DecodeCompleteUtf8(std::string& Bytes)
	{
		size_t Complete = Bytes.size();
		// Look back over at most three continuation bytes for the lead byte of the last sequence.
		for (size_t Back = 1; Back <= 4 && Back <= Bytes.size(); ++Back)
		{
			const uint8 Byte = static_cast<uint8>(Bytes[Bytes.size() - Back]);
			if ((Byte & 0xC0) != 0x80)
			{
				// The last sequence needs more bytes than have arrived, so the cut goes before its
				// lead byte. With "A" 0xE2 0x82 the lead byte is found at Back 2 and needs 3, so
				// Complete is 1: "A" is decoded and two bytes wait.
				if (GetSequenceLength(Byte) > Back)
				{
					Complete = Bytes.size() - Back;
				}
				break;
			}
		}
		FString Decoded = UE::String::Utf8ToString(Bytes.data(), static_cast<int32>(Complete));
		Bytes.erase(0, Complete);
		return Decoded;
	}
}

using namespace UE::Process::Private;

bool FGenericPlatformProcess::CreatePipe(void*& ReadPipe, void*& WritePipe, bool bWritePipeLocal)
{
	IgnoreBrokenPipes();
	int Fds[2];
	// Close-on-exec keeps both descriptors out of started programs, except where the spawn code
	// duplicates one onto a standard stream. A stray copy of the write end would delay end of file
	// for the reader.
	if (pipe2(Fds, O_CLOEXEC) != 0)
	{
		return false;
	}
	// Only this process's end never blocks; the child's end behaves as an ordinary standard stream.
	const int LocalFd = bWritePipeLocal ? Fds[1] : Fds[0];
	if (!bWritePipeLocal)
	{
		fcntl(LocalFd, F_SETFL, fcntl(LocalFd, F_GETFL) | O_NONBLOCK);
	}
	ReadPipe = new FPlatformPipe(Fds[0]);
	WritePipe = new FPlatformPipe(Fds[1]);
	return true;
}

void FGenericPlatformProcess::ClosePipe(void* ReadPipe, void* WritePipe)
{
	for (void* Pipe : {ReadPipe, WritePipe})
	{
		if (Pipe)
		{
			// The descriptor is read from the object, so it has to be closed before the object is
			// deleted.
			close(GetPipeDescriptor(Pipe));
			delete static_cast<FPlatformPipe*>(Pipe);
		}
	}
}

FString FGenericPlatformProcess::ReadPipe(void* ReadPipe)
{
	if (!ReadPipe)
	{
		return FString();
	}
	FPlatformPipe& Pipe = *static_cast<FPlatformPipe*>(ReadPipe);
	// New bytes are appended behind the ones held back last time, which puts a split character
	// together again.
	ReadAvailable(Pipe.Fd, Pipe.IncompleteUtf8);
	return DecodeCompleteUtf8(Pipe.IncompleteUtf8);
}

bool FGenericPlatformProcess::ReadPipeToArray(void* ReadPipe, TArray<uint8>& Output)
{
	if (!ReadPipe)
	{
		return false;
	}
	FPlatformPipe& Pipe = *static_cast<FPlatformPipe*>(ReadPipe);
	// Raw readers also get the bytes an earlier ReadPipe held back; otherwise mixing the two calls
	// would lose them.
	std::string Bytes = MoveTemp(Pipe.IncompleteUtf8);
	Pipe.IncompleteUtf8.clear();
	ReadAvailable(Pipe.Fd, Bytes);
	Output = TArray<uint8>(reinterpret_cast<const uint8*>(Bytes.data()), static_cast<int32>(Bytes.size()));
	return !Bytes.empty();
}

bool FGenericPlatformProcess::WritePipe(void* WritePipe, const FString& Message, FString* OutWritten)
{
	// The line break is added to the bytes sent but is not part of what OutWritten reports.
	const std::string Line = std::string(TCHAR_TO_UTF8(*Message)) + "\n";
	int32 Written = 0;
	// A partly written line counts as failure, and OutWritten is then empty.
	const bool bWritten = WritePipe
		&& WriteAll(GetPipeDescriptor(WritePipe), reinterpret_cast<const uint8*>(Line.data()),
			static_cast<int32>(Line.size()), Written);
	if (OutWritten)
	{
		*OutWritten = bWritten ? Message : FString();
	}
	return bWritten;
}

bool FGenericPlatformProcess::WritePipe(void* WritePipe, const uint8* Data, const int32 DataLength,
	int32* OutDataLength)
{
	int32 Written = 0;
	const bool bWritten = WritePipe && WriteAll(GetPipeDescriptor(WritePipe), Data, DataLength, Written);
	if (OutDataLength)
	{
		*OutDataLength = Written;
	}
	return bWritten;
}
