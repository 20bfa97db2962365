/*
 * Holds the current fake server and turns command lines into reply lines. Handle parses a line,
 * looks its handler up by name and merges the result into the reply; exceptions thrown on the way
 * become error replies. Reset swaps the server but leaves the registered commands in place. The
 * Base64 functions carry bytes through the JSON text.
 */
#include "FakeServerControl.h"

#include <array>
#include <stdexcept>

namespace FakeContent
{
	namespace
	{
		constexpr std::string_view Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

		FControlJson ErrorReply(const std::string& Error)
		{
			return {{"ok", false}, {"error", Error}};
		}
	}

	FFakeServerControl::FFakeServerControl() : Current(std::make_unique<FFakeContentServer>())
	{
	}

	bool FFakeServerControl::Start()
	{
		if (!Current->Start())
		{
			return false;
		}
		Port = Current->GetPort();
		return true;
	}

	bool FFakeServerControl::Reset()
	{
		// The old server must be gone before the new one binds the same port. Its state goes with
		// it.
		Current.reset();
		Current = std::make_unique<FFakeContentServer>();
		return Current->Start(Port);
	}

	void FFakeServerControl::Close()
	{
		Current->Stop();
	}

	void FFakeServerControl::AddCommand(const std::string& Name, FCommand Command)
	{
		Commands[Name] = std::move(Command);
	}

	std::string FFakeServerControl::Handle(const std::string& Line)
	{
		FControlJson Reply;
		try
		{
			const FControlJson Arguments = FControlJson::parse(Line);
			const auto Found = Commands.find(Arguments.at("command").get<std::string>());
			if (Found == Commands.end())
			{
				Reply = ErrorReply("unknown command");
			}
			else
			{
				Reply = {{"ok", true}};
				// Merged over {"ok": true}, so a handler's result should not use the key "ok"
				// itself.
				Reply.update(Found->second(*this, Arguments));
			}
		}
		catch (const std::exception& Error)
		{
			Reply = ErrorReply(Error.what());
		}
		// This runs outside the try block, so invalid UTF-8 is replaced instead of throwing. The
		// indent of -1 keeps the reply on one line.
		return Reply.dump(-1, ' ', false, FControlJson::error_handler_t::replace);
	}

	std::string EncodeBase64(std::string_view Bytes)
	{
		std::string Text;
		for (size_t Index = 0; Index < Bytes.size(); Index += 3)
		{
			const size_t Count = std::min<size_t>(3, Bytes.size() - Index);
			uint32_t Group = 0;
			for (size_t Byte = 0; Byte < 3; ++Byte)
			{
				// The cast to uint8_t stops bytes above 127 from being sign-extended into the rest
				// of the group.
				Group = (Group << 8) | (Byte < Count ? static_cast<uint8_t>(Bytes[Index + Byte]) : 0u);
			}
			for (size_t Digit = 0; Digit < 4; ++Digit)
			{
				// Count bytes need Count + 1 digits: the single byte "M" (0x4D) gives the group
				// 0x4D0000, digits 19 and 16, and so "TQ==".
				Text += Digit <= Count ? Base64Alphabet[(Group >> (18 - 6 * Digit)) & 63] : '=';
			}
		}
		return Text;
	}

	std::string DecodeBase64(std::string_view Text)
	{
		if (Text.size() % 4 != 0)
		{
			throw std::invalid_argument("not Base64");
		}
		std::string Bytes;
		for (size_t Index = 0; Index < Text.size(); Index += 4)
		{
			uint32_t Group = 0;
			size_t Padding = 0;
			for (size_t Digit = 0; Digit < 4; ++Digit)
			{
				const char Char = Text[Index + Digit];
				const size_t Value = Char == '=' ? 0 : Base64Alphabet.find(Char);
				if (Value == std::string_view::npos)
				{
					throw std::invalid_argument("not Base64");
				}
				Padding += Char == '=' ? 1 : 0;
				Group = (Group << 6) | static_cast<uint32_t>(Value);
			}
			// Each padding sign drops one byte from the end: "TQ==" has two, so only the top byte,
			// "M", is written.
			for (size_t Byte = 0; Byte + Padding < 3; ++Byte)
			{
				Bytes += static_cast<char>((Group >> (16 - 8 * Byte)) & 0xFF);
			}
		}
		return Bytes;
	}
}
