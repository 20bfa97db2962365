/*
 * Reads a connection through one large buffer in which Begin and End bound the bytes received but
 * not yet read. ReceiveMore appends at End, while read and Consume advance Begin; only when End
 * reaches the buffer's end does MakeRoom move the unread bytes to the front. A handler can reach
 * its connection's stream through GetCurrent and take bytes straight from the buffer. The
 * reference count of the buffer tells whether someone still holds it, and a held buffer is set
 * aside rather than overwritten.
 */
#include "ReceiveStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace FakeContent
{
	namespace
	{
		// Large enough that the loopback socket is drained in few reads; a client sends faster than 4 KiB reads take.
		constexpr size_t BufferSize = 4 * 1024 * 1024;

		// One pointer for each thread, so connections served at the same time on different threads
		// do not see each other's stream.
		thread_local FReceiveStream* CurrentStream = nullptr;

		void GetAddress(int Socket, bool bPeer, std::string& Ip, int& Port)
		{
			sockaddr_storage Address{};
			socklen_t Length = sizeof(Address);
			const int Result = bPeer ? getpeername(Socket, reinterpret_cast<sockaddr*>(&Address), &Length)
									 : getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length);
			// Only IPv4 is reported. For another family, or when the call fails, Ip and Port keep
			// the caller's values.
			if (Result != 0 || Address.ss_family != AF_INET)
			{
				return;
			}
			const sockaddr_in& Inet = reinterpret_cast<const sockaddr_in&>(Address);
			char Text[INET_ADDRSTRLEN] = {};
			inet_ntop(AF_INET, &Inet.sin_addr, Text, sizeof(Text));
			Ip = Text;
			Port = ntohs(Inet.sin_port);
		}
	}

	FReceiveStream::FReceiveStream(int InSocket, time_t InReadTimeoutSec, time_t InReadTimeoutUsec,
		time_t InWriteTimeoutSec, time_t InWriteTimeoutUsec)
		: Socket(InSocket)
		, ReadTimeoutSec(InReadTimeoutSec)
		, ReadTimeoutUsec(InReadTimeoutUsec)
		, WriteTimeoutSec(InWriteTimeoutSec)
		, WriteTimeoutUsec(InWriteTimeoutUsec)
		, Buffer(new char[BufferSize])
	{
	}

	std::shared_ptr<const void> FReceiveStream::HoldBuffer() const
	{
		// Sharing ownership raises the use count, and that count is what MakeRoom checks before it
		// reuses the memory.
		return Buffer;
	}

	FReceiveStream* FReceiveStream::GetCurrent()
	{
		return CurrentStream;
	}

	std::string_view FReceiveStream::GetBuffered() const
	{
		return std::string_view(Buffer.get() + Begin, End - Begin);
	}

	void FReceiveStream::Consume(size_t Count)
	{
		// A Count beyond what is buffered is cut down, so Begin never passes End.
		Begin += std::min(Count, End - Begin);
	}

	void FReceiveStream::MakeRoom()
	{
		char* const Unread = Buffer.get() + Begin;
		// A count above one means that a handle from HoldBuffer is alive, so moving bytes within
		// this buffer would change data in use.
		if (Buffer.use_count() > 1)
		{
			// Bytes read before are still being written out: they stay, and the receiving goes on in another buffer.
			const auto Free = std::find_if(Spare.begin(), Spare.end(),
				[](const std::shared_ptr<char[]>& Each) { return Each.use_count() == 1; });
			std::shared_ptr<char[]> Next =
				Free != Spare.end() ? std::move(*Free) : std::shared_ptr<char[]>(new char[BufferSize]);
			if (Free != Spare.end())
			{
				Spare.erase(Free);
			}
			std::memcpy(Next.get(), Unread, End - Begin);
			Spare.push_back(std::move(Buffer));
			Buffer = std::move(Next);
		}
		else
		{
			// What is left unread is at most a part's headers or a delimiter's length: a small move.
			std::memmove(Buffer.get(), Unread, End - Begin);
		}
		End -= Begin;
		Begin = 0;
	}

	bool FReceiveStream::ReceiveMore()
	{
		// For example, with Begin at 4194300 and End at 4194304, the 4 unread bytes move to the
		// front and End becomes 4. If nothing had been read, End would stay at the limit and the
		// call returns false.
		if (End == BufferSize)
		{
			MakeRoom();
		}
		if (End == BufferSize || !WaitFor(POLLIN, ReadTimeoutSec, ReadTimeoutUsec))
		{
			return false;
		}
		ssize_t Received = 0;
		do
		{
			Received = recv(Socket, Buffer.get() + End, BufferSize - End, 0);
		} while (Received < 0 && errno == EINTR);
		// Zero means that the peer closed its side; a negative result is an error other than an
		// interruption.
		if (Received <= 0)
		{
			return false;
		}
		End += static_cast<size_t>(Received);
		return true;
	}

	bool FReceiveStream::is_readable() const
	{
		// Buffered bytes count as readable without asking the socket, which may stay silent
		// because the whole request has already been received.
		return Begin < End || WaitFor(POLLIN, ReadTimeoutSec, ReadTimeoutUsec);
	}

	bool FReceiveStream::is_writable() const
	{
		return WaitFor(POLLOUT, WriteTimeoutSec, WriteTimeoutUsec);
	}

	ssize_t FReceiveStream::read(char* Data, size_t Size)
	{
		if (Begin == End && !ReceiveMore())
		{
			return -1;
		}
		// May give fewer bytes than asked for: it hands out what is buffered and does not wait to
		// fill Data.
		const size_t Count = std::min(Size, End - Begin);
		std::memcpy(Data, Buffer.get() + Begin, Count);
		Begin += Count;
		return static_cast<ssize_t>(Count);
	}

	ssize_t FReceiveStream::write(const char* Data, size_t Size)
	{
		if (!is_writable())
		{
			return -1;
		}
		ssize_t Sent = 0;
		do
		{
			// MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
			// SIGPIPE, which would end the process by default. The count sent may be less than
			// Size.
			Sent = send(Socket, Data, Size, MSG_NOSIGNAL);
		} while (Sent < 0 && errno == EINTR);
		return Sent;
	}

	void FReceiveStream::get_remote_ip_and_port(std::string& Ip, int& Port) const
	{
		GetAddress(Socket, true, Ip, Port);
	}

	void FReceiveStream::get_local_ip_and_port(std::string& Ip, int& Port) const
	{
		GetAddress(Socket, false, Ip, Port);
	}

	socket_t FReceiveStream::socket() const
	{
		return Socket;
	}

	bool FReceiveStream::WaitFor(short Events, time_t Sec, time_t Usec) const
	{
		pollfd Poll{Socket, Events, 0};
		// poll takes milliseconds: 5 s and 250000 µs become 5250.
		const int TimeoutMs = static_cast<int>(Sec * 1000 + Usec / 1000);
		int Ready = 0;
		do
		{
			Ready = poll(&Poll, 1, TimeoutMs);
		} while (Ready < 0 && errno == EINTR);
		// A hang-up or socket error also counts as ready, so that the following recv or send meets
		// it at once.
		return Ready > 0 && (Poll.revents & (Events | POLLHUP | POLLERR)) != 0;
	}

	bool FFastReceiveServer::process_and_close_socket(socket_t Socket)
	{
		bool bProcessed = false;
		{
			FReceiveStream Stream(Socket, read_timeout_sec_, read_timeout_usec_, write_timeout_sec_,
				write_timeout_usec_);
			// Set before the request is processed, so that a handler on this thread finds the
			// stream, and cleared before the stream is destroyed at the end of this block.
			CurrentStream = &Stream;
			bool bConnectionClosed = false;
			// The true tells the library to close the connection after this request, which fits
			// the shutdown and close below.
			bProcessed = process_request(Stream, true, bConnectionClosed, nullptr);
			CurrentStream = nullptr;
		}
		shutdown(Socket, SHUT_RDWR);
		close(Socket);
		return bProcessed;
	}
}
