#include "BackgroundFileWriter.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace FakeContent
{
	namespace
	{
		constexpr size_t BlockSize = 4 * 1024 * 1024;
		/** Blocks waiting for the disk before the receiver waits too: bounds the memory of one upload. */
		constexpr size_t MaxQueuedBlocks = 4;

		bool WriteAll(int File, const std::vector<char>& Block)
		{
			for (size_t Written = 0; Written < Block.size();)
			{
				const ssize_t Count = write(File, Block.data() + Written, Block.size() - Written);
				if (Count < 0 && errno == EINTR)
				{
					continue;
				}
				if (Count <= 0)
				{
					return false;
				}
				Written += static_cast<size_t>(Count);
			}
			return true;
		}
	}

	FBackgroundFileWriter::FBackgroundFileWriter(const std::filesystem::path& Path)
		: File(open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644))
	{
		if (File >= 0)
		{
			Current.reserve(BlockSize);
			Writer = std::thread([this]() { WriteBlocks(); });
		}
	}

	FBackgroundFileWriter::~FBackgroundFileWriter()
	{
		Finish();
	}

	bool FBackgroundFileWriter::IsOpen() const
	{
		return File >= 0;
	}

	bool FBackgroundFileWriter::Write(std::string_view Bytes)
	{
		while (!Bytes.empty())
		{
			const size_t Count = std::min(Bytes.size(), BlockSize - Current.size());
			Current.insert(Current.end(), Bytes.data(), Bytes.data() + Count);
			Bytes.remove_prefix(Count);
			if (Current.size() < BlockSize)
			{
				break;
			}
			std::unique_lock<std::mutex> Lock(Mutex);
			Changed.wait(Lock, [this]() { return Full.size() < MaxQueuedBlocks || bFailed; });
			if (bFailed)
			{
				return false;
			}
			Full.push_back(std::move(Current));
			Current = Spare.empty() ? std::vector<char>() : std::move(Spare.back());
			if (!Spare.empty())
			{
				Spare.pop_back();
			}
			Current.clear();
			Current.reserve(BlockSize);
			Changed.notify_all();
		}
		std::lock_guard<std::mutex> Lock(Mutex);
		return !bFailed;
	}

	bool FBackgroundFileWriter::Finish()
	{
		if (File < 0)
		{
			return false;
		}
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			if (!Current.empty())
			{
				Full.push_back(std::move(Current));
			}
			bFinishing = true;
		}
		Changed.notify_all();
		Writer.join();
		const bool bClosed = close(File) == 0;
		File = -1;
		return bClosed && !bFailed;
	}

	void FBackgroundFileWriter::WriteBlocks()
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		while (true)
		{
			Changed.wait(Lock, [this]() { return !Full.empty() || bFinishing; });
			if (Full.empty())
			{
				return;
			}
			std::vector<char> Block = std::move(Full.front());
			Full.pop_front();
			Lock.unlock();
			const bool bWritten = WriteAll(File, Block);
			Lock.lock();
			bFailed = bFailed || !bWritten;
			Spare.push_back(std::move(Block));
			Changed.notify_all();
		}
	}
}
