// An HTTP server on 127.0.0.1 that reads every request body and throws it away, so that an upload into it measures
// the client alone. The pak-exists question is answered "no", any other request "stored". Its first line is
// {"ok": true, "port": N}; it ends when its standard input ends.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	// Bounds a single recv. Larger bodies are drained in several reads through one buffer per
	// connection, so memory does not grow with the upload.
	constexpr size_t BufferSize = 4 * 1024 * 1024;

	std::string ToLower(std::string Text)
	{
		// The unsigned char parameter matters: tolower is undefined for negative values other than
		// EOF, which a signed char above 127 would give.
		std::transform(Text.begin(), Text.end(), Text.begin(),
			[](unsigned char C) { return static_cast<char>(std::tolower(C)); });
		return Text;
	}

	/** The value of header Name (lower case) in the head of a request, or empty. */
	std::string FindHeader(const std::string& LowerHead, const std::string& Name)
	{
		// The leading line break ties the match to the start of a header line, so a name cannot
		// match inside a longer one.
		const size_t Start = LowerHead.find("\r\n" + Name + ":");
		if (Start == std::string::npos)
		{
			return {};
		}
		// The 3 covers the line break and the colon: for "expect" the search for the value starts
		// 9 characters on.
		const size_t ValueStart = LowerHead.find_first_not_of(' ', Start + Name.size() + 3);
		return LowerHead.substr(ValueStart, LowerHead.find("\r\n", ValueStart) - ValueStart);
	}

	bool SendAll(int Socket, const std::string& Text)
	{
		for (size_t Sent = 0; Sent < Text.size();)
		{
			// send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a closed
			// peer into an error return instead of a SIGPIPE that would end the process.
			const ssize_t Count = send(Socket, Text.data() + Sent, Text.size() - Sent, MSG_NOSIGNAL);
			if (Count <= 0)
			{
				return false;
			}
			Sent += static_cast<size_t>(Count);
		}
		return true;
	}

	/** Answers the requests of one connection until the client closes it. */
	void Serve(int Socket)
	{
		const std::unique_ptr<char[]> Buffer(new char[BufferSize]);
		// Bytes received but not yet consumed; it outlives each request because one recv may also
		// bring the start of the next.
		std::string Pending;
		while (true)
		{
			size_t HeadEnd = Pending.find("\r\n\r\n");
			while (HeadEnd == std::string::npos)
			{
				const ssize_t Count = recv(Socket, Buffer.get(), BufferSize, 0);
				if (Count <= 0)
				{
					close(Socket);
					return;
				}
				Pending.append(Buffer.get(), static_cast<size_t>(Count));
				HeadEnd = Pending.find("\r\n\r\n");
			}
			// Keeps the last header's line break, which FindHeader needs to find the end of that
			// value.
			const std::string Head = ToLower(Pending.substr(0, HeadEnd + 2));
			Pending.erase(0, HeadEnd + 4);
			if (FindHeader(Head, "expect") == "100-continue" && !SendAll(Socket, "HTTP/1.1 100 Continue\r\n\r\n"))
			{
				break;
			}
			// Without the header the text is empty and parses as 0, so the request counts as
			// having no body.
			unsigned long long Remaining = std::strtoull(FindHeader(Head, "content-length").c_str(), nullptr, 10);
			// With a length of 10 and 14 bytes pending, 10 are dropped and 4 stay for the next
			// request; with 3 pending, 7 are left to receive.
			const size_t FromPending = static_cast<size_t>(std::min<unsigned long long>(Remaining, Pending.size()));
			Pending.erase(0, FromPending);
			Remaining -= FromPending;
			while (Remaining > 0)
			{
				const ssize_t Count = recv(Socket, Buffer.get(),
					static_cast<size_t>(std::min<unsigned long long>(Remaining, BufferSize)), 0);
				if (Count <= 0)
				{
					close(Socket);
					return;
				}
				Remaining -= static_cast<unsigned long long>(Count);
			}
			const bool bExistsQuestion = Head.find(" /admin/developer/check-file-exists") != std::string::npos;
			const std::string Body =
				bExistsQuestion ? R"({"exists": false})" : R"({"success": true, "message": "discarded"})";
			if (!SendAll(Socket,
					"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
						+ std::to_string(Body.size()) + "\r\n\r\n" + Body))
			{
				break;
			}
		}
		close(Socket);
	}
}

int main()
{
	const int Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
	// The port stays 0, so the system picks a free one and getsockname reads it back.
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	socklen_t Length = sizeof(Address);
	if (Listener < 0 || bind(Listener, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) != 0
		|| listen(Listener, 16) != 0 || getsockname(Listener, reinterpret_cast<sockaddr*>(&Address), &Length) != 0)
	{
		std::cout << R"({"ok": false, "error": "cannot listen on 127.0.0.1"})" << std::endl;
		return 1;
	}
	// Printed once the socket listens, so a client can connect at once; endl flushes it through a
	// pipe.
	std::cout << R"({"ok": true, "port": )" << ntohs(Address.sin_port) << "}" << std::endl;
	std::thread([Listener]()
	{
		for (int Client = accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC); Client >= 0;
			Client = accept4(Listener, nullptr, nullptr, SOCK_CLOEXEC))
		{
			std::thread(Serve, Client).detach();
		}
	}).detach();
	// Holds the process open until end of input; returning then ends the detached threads too.
	for (std::string Line; std::getline(std::cin, Line);)
	{
	}
	return 0;
}
