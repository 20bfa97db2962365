// One file written on a thread of its own, so that a streamed upload's receiving and its writing overlap.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

namespace FakeContent
{
	class FBackgroundFileWriter
	{
	public:
		/** Creates (or empties) the file at Path; IsOpen tells whether that worked. */
		explicit FBackgroundFileWriter(const std::filesystem::path& Path);
		~FBackgroundFileWriter();

		FBackgroundFileWriter(const FBackgroundFileWriter&) = delete;
		FBackgroundFileWriter& operator=(const FBackgroundFileWriter&) = delete;

		bool IsOpen() const;
		/** Appends Bytes, written in blocks behind the caller's back; false once a write has failed. */
		bool Write(std::string_view Bytes);
		/** Writes what is left and closes the file; false when any of it could not be written. */
		bool Finish();

	private:
		void WriteBlocks();

		int File = -1;
		std::vector<char> Current;
		std::mutex Mutex;
		std::condition_variable Changed;
		std::deque<std::vector<char>> Full;
		std::vector<std::vector<char>> Spare;
		bool bFinishing = false;
		bool bFailed = false;
		std::thread Writer;
	};
}
