// One file written on a thread of its own, so that a streamed upload's receiving and its writing overlap.
#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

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
		/**
		 * Appends Bytes, written behind the caller's back without a copy: Holder keeps them valid until then. Waits
		 * while much is still to be written; false once a write has failed.
		 */
		bool Write(std::string_view Bytes, std::shared_ptr<const void> Holder);
		/** Writes what is left and closes the file; false when any of it could not be written. */
		bool Finish();

	private:
		struct FPiece
		{
			std::string_view Bytes;
			std::shared_ptr<const void> Holder;
		};

		void WritePieces();

		int File = -1;
		std::mutex Mutex;
		std::condition_variable Changed;
		std::deque<FPiece> Pieces;
		size_t QueuedBytes = 0;
		bool bFinishing = false;
		bool bFailed = false;
		std::thread Writer;
	};
}
