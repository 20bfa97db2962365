/*
 * Checks that a multipart body gets the same verdict and the same parts whether ParseMultipartBody
 * takes it whole or FMultipartReceiver gets it in pieces. Bodies are joined from the constants at
 * the top, and ReceiveInPieces plays a connection that delivers a few bytes at a time. The last
 * test compares the whole-body parts with literal values, since two parsers that agree could still
 * both be wrong.
 */
#include "FakeHttpText.h"
#include "MultipartReceiver.h"

#include <gtest/gtest.h>

namespace FakeContent
{
	namespace
	{
		// Must stay above Field, FilePart and Close: constants in one file are initialised from
		// top to bottom, and those are built from this one.
		const std::string Boundary = "B0und4ry";

		// The trailing CR LF leads into the next delimiter, so parts can be joined directly and
		// followed by Close. Headers is passed without a final line break.
		std::string Part(const std::string& Headers, const std::string& Content)
		{
			return "--" + Boundary + "\r\n" + Headers + "\r\n\r\n" + Content + "\r\n";
		}

		const std::string Field = Part("Content-Disposition: form-data; name=\"chunk_id\"", "12");
		// Content that holds every prefix of the delimiter, so that a split anywhere looks like a delimiter begun.
		const std::string TrickyContent =
			std::string("a\r\n--B0und4r\r\n-\r\r\n--B0und4rX") + std::string(5000, 'z') + "\r\n--";
		const std::string FilePart = Part(
			"Content-Disposition: form-data; name=\"file\"; filename=\"big.pak\"\r\nContent-Type: application/octet-stream",
			TrickyContent);
		const std::string Close = "--" + Boundary + "--";

		struct FBodyCase
		{
			const char* What;
			std::string Body;
			bool bWellFormed;
		};

		/** The body fed in pieces of PieceSize, each call given what the one before left plus the next piece. */
		bool ReceiveInPieces(const std::string& Body, size_t PieceSize, std::vector<FMultipartPart>& Parts)
		{
			FMultipartReceiver Receiver(Boundary, Parts, [](FMultipartPart&) { return true; },
				[](FMultipartPart& Part, std::string_view Content)
			{
				// Appends instead of assigning, because the content of one part can arrive over
				// several calls.
				Part.Content.append(Content);
				return true;
			});
			std::string Pending;
			for (size_t Start = 0; Start < Body.size(); Start += PieceSize)
			{
				Pending += Body.substr(Start, PieceSize);
				const std::optional<size_t> Taken = Receiver.Feed(Pending);
				if (!Taken)
				{
					return false;
				}
				// Feed reports how many bytes it used from the front. The rest stays here and is
				// offered again with the next piece, so a delimiter split between pieces can still
				// be recognised.
				Pending.erase(0, *Taken);
			}
			// Both conditions count: bytes left untaken refuse the body, and so does a receiver
			// that is still waiting for the end.
			return Pending.empty() && Receiver.IsComplete();
		}

		TEST(FMultipartReceiverTest, PiecesOfAnySizeGiveTheVerdictAndPartsOfTheWholeBody)
		{
			const std::vector<FBodyCase> Cases = {
				{"field and file", Field + FilePart + Close, true},
				{"closing CR LF", Field + FilePart + Close + "\r\n", true},
				{"empty content", Part("Content-Disposition: form-data; name=\"empty\"", "") + Close, true},
				{"no closing delimiter", Field + FilePart, false},
				{"cut inside the closing delimiter", Field + FilePart + Close.substr(0, Close.size() - 3), false},
				{"text after the close", Field + Close + "\r\nmore", false},
				{"lone CR after the close", Field + Close + "\r", false},
				{"no delimiter first", "preamble\r\n" + Field + Close, false},
				{"header line without a colon",
					Part("Content-Disposition: form-data; name=\"x\"\r\nnot a header", "1") + Close, false},
				{"part without a blank line",
					"--" + Boundary + "\r\nContent-Disposition: form-data; name=\"x\"\r\n" + TrickyContent, false},
				{"other boundary", "--Other\r\n" + Field.substr(Boundary.size() + 2) + Close, false},
			};
			for (const FBodyCase& Case : Cases)
			{
				std::vector<FMultipartPart> WholeParts;
				EXPECT_EQ(ParseMultipartBody(Case.Body, Boundary, WholeParts), Case.bWellFormed) << Case.What;
				// The delimiter with its leading CR LF is 12 bytes long. Boundary.size() + 3 gives
				// 11, one byte short of it, and 4096 is less than the tricky content, which
				// therefore spans pieces.
				for (const size_t PieceSize : {size_t(1), size_t(2), size_t(7), Boundary.size() + 3, size_t(4096)})
				{
					std::vector<FMultipartPart> Parts;
					EXPECT_EQ(ReceiveInPieces(Case.Body, PieceSize, Parts), Case.bWellFormed)
						<< Case.What << ", pieces of " << PieceSize;
					// For a refused body only the verdict has to agree; the parts gathered before
					// the failure are not compared.
					if (!Case.bWellFormed)
					{
						continue;
					}
					ASSERT_EQ(Parts.size(), WholeParts.size()) << Case.What << ", pieces of " << PieceSize;
					for (size_t Index = 0; Index < Parts.size(); ++Index)
					{
						EXPECT_EQ(Parts[Index].Name, WholeParts[Index].Name) << Case.What;
						EXPECT_EQ(Parts[Index].FileName, WholeParts[Index].FileName) << Case.What;
						EXPECT_EQ(Parts[Index].ContentType, WholeParts[Index].ContentType) << Case.What;
						// Compared inside EXPECT_TRUE so that a failure does not print thousands
						// of content bytes.
						EXPECT_TRUE(Parts[Index].Content == WholeParts[Index].Content)
							<< Case.What << ", part " << Index << ", pieces of " << PieceSize;
					}
				}
			}
		}

		TEST(FMultipartReceiverTest, WholeBodyPartsAreAsSent)
		{
			std::vector<FMultipartPart> Parts;
			ASSERT_TRUE(ParseMultipartBody(Field + FilePart + Part("Content-Disposition: form-data; name=\"empty\"", "")
					+ Close,
				Boundary, Parts));
			ASSERT_EQ(Parts.size(), 3u);
			EXPECT_EQ(Parts[0].Name, "chunk_id");
			EXPECT_EQ(Parts[0].Content, "12");
			EXPECT_FALSE(Parts[0].bHasFileName);
			EXPECT_EQ(Parts[1].Name, "file");
			EXPECT_EQ(Parts[1].FileName, "big.pak");
			EXPECT_TRUE(Parts[1].bHasFileName);
			EXPECT_EQ(Parts[1].ContentType, "application/octet-stream");
			EXPECT_TRUE(Parts[1].Content == TrickyContent);
			EXPECT_EQ(Parts[2].Content, "");
		}
	}
}
