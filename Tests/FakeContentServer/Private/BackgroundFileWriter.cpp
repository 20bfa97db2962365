/*
 * Passes upload pieces from a receiving thread to one writer thread through a queue guarded by a
 * mutex. Write adds pieces, WritePieces takes them out in order and writes them with the lock
 * released, and Finish lets the queue drain before it joins the thread and closes the file. After
 * a failed write, later pieces are still taken out, to free their buffers, but not written.
 */
#include "BackgroundFileWriter.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace FakeContent
{
	namespace
	{
		/** Bytes waiting for the disk before the receiver waits too: bounds the buffers one upload holds. */
		constexpr size_t MaxQueuedBytes = 16 * 1024 * 1024;

		bool WriteAll(int File, std::string_view Bytes)
		{
			while (!Bytes.empty())
			{
				const ssize_t Count = write(File, Bytes.data(), Bytes.size());
				if (Count < 0 && errno == EINTR)
				{
					continue;
				}
				if (Count <= 0)
				{
					return false;
				}
				Bytes.remove_prefix(static_cast<size_t>(Count));
			}
			return true;
		}
	}

	FBackgroundFileWriter::FBackgroundFileWriter(const std::filesystem::path& Path)
		: File(open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644))
	{
		if (File >= 0)
		{
			Writer = std::thread([this]() { WritePieces(); });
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

	bool FBackgroundFileWriter::Write(std::string_view Bytes, std::shared_ptr<const void> Holder)
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		// The limit is tested before adding, so one piece may overshoot it: with 15 MiB queued, a
		// 4 MiB piece still goes in. A failure also ends the wait.
		Changed.wait(Lock, [this]() { return QueuedBytes < MaxQueuedBytes || bFailed; });
		if (bFailed)
		{
			return false;
		}
		// Bytes that go on where the last waiting piece ends join it: fewer, larger writes.
		FPiece* const Last = Pieces.empty() ? nullptr : &Pieces.back();
		// The holders must match because a joined piece keeps only one of them alive.
		if (Last && Last->Holder == Holder && Last->Bytes.data() + Last->Bytes.size() == Bytes.data())
		{
			Last->Bytes = std::string_view(Last->Bytes.data(), Last->Bytes.size() + Bytes.size());
		}
		else
		{
			Pieces.push_back({Bytes, std::move(Holder)});
		}
		QueuedBytes += Bytes.size();
		Changed.notify_all();
		return !bFailed;
	}

	bool FBackgroundFileWriter::Finish()
	{
		// Covers a file that never opened, and the destructor's call after an explicit Finish.
		if (File < 0)
		{
			return false;
		}
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			bFinishing = true;
		}
		Changed.notify_all();
		Writer.join();
		const bool bClosed = close(File) == 0;
		File = -1;
		return bClosed && !bFailed;
	}

	void FBackgroundFileWriter::WritePieces()
	{
		std::unique_lock<std::mutex> Lock(Mutex);
		while (true)
		{
			Changed.wait(Lock, [this]() { return !Pieces.empty() || bFinishing; });
			if (Pieces.empty())
			{
				return;
			}
			FPiece Piece = std::move(Pieces.front());
			Pieces.pop_front();
			Lock.unlock();
			const bool bWritten = !bFailed && WriteAll(File, Piece.Bytes);
			// The receiver may take the buffer again.
			Piece.Holder.reset();
			Lock.lock();
			// Subtracted only after the write, so the piece being written still counts towards the
			// limit.
			QueuedBytes -= Piece.Bytes.size();
			bFailed = bFailed || !bWritten;
			Changed.notify_all();
		}
	}
}
