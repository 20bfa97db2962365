// The fake server's connections: received through a large buffer, so that a gigabyte upload costs a few thousand
// reads rather than a quarter of a million, and a handler can take a body straight out of that buffer.
#pragma once

#include <httplib.h>

#include <memory>
#include <string_view>
#include <vector>

namespace FakeContent
{
	/** One connection's socket, read a buffer-full at a time; the HTTP library reads its requests through it. */
	class FReceiveStream final : public httplib::Stream
	{
	public:
		FReceiveStream(int InSocket, time_t ReadTimeoutSec, time_t ReadTimeoutUsec, time_t WriteTimeoutSec,
			time_t WriteTimeoutUsec);

		/** The stream of the request that the calling handler answers; null outside a handler. */
		static FReceiveStream* GetCurrent();

		/** The bytes received and not yet read. */
		std::string_view GetBuffered() const;
		/** Marks Count of the buffered bytes as read. */
		void Consume(size_t Count);
		/**
		 * Keeps the bytes of the buffer as they are while the returned handle lives: bytes already read then stay
		 * valid after later receives, so they can be written out on another thread without a copy.
		 */
		std::shared_ptr<const void> HoldBuffer() const;
		/** Receives more after what is buffered; false when the peer closed, failed or was silent past the read time-out. */
		bool ReceiveMore();

		bool is_readable() const override;
		bool is_writable() const override;
		ssize_t read(char* Data, size_t Size) override;
		ssize_t write(const char* Data, size_t Size) override;
		void get_remote_ip_and_port(std::string& Ip, int& Port) const override;
		void get_local_ip_and_port(std::string& Ip, int& Port) const override;
		socket_t socket() const override;

	private:
		/** Waits until the socket can be read (Events POLLIN) or written (POLLOUT) within Timeout. */
		bool WaitFor(short Events, time_t Sec, time_t Usec) const;
		/** Moves the unread bytes of the full buffer to the front of one that nobody holds, so that the rest is free. */
		void MakeRoom();

		int Socket;
		time_t ReadTimeoutSec;
		time_t ReadTimeoutUsec;
		time_t WriteTimeoutSec;
		time_t WriteTimeoutUsec;
		std::shared_ptr<char[]> Buffer;
		/** Buffers used before: taken again once nobody holds them. */
		std::vector<std::shared_ptr<char[]>> Spare;
		size_t Begin = 0;
		size_t End = 0;
	};

	/** The HTTP library's server with its connections read through FReceiveStream, one request per connection. */
	class FFastReceiveServer final : public httplib::Server
	{
	private:
		bool process_and_close_socket(socket_t Socket) override;
	};
}
