/*
 * Holds named folders of files in memory, each file with its path, bytes, MD5, time and size. Put
 * and PutListed build an entry and pass it to Store, which creates the folder when needed and
 * replaces a file with the same path. Find and List return copies made under the mutex, so callers
 * can use them while other threads change the folders.
 */
#include "FakeFileFolders.h"

#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

namespace FakeContent
{
	namespace
	{
		double NowSeconds()
		{
			return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
		}

		std::string Md5Hex(const std::string& Bytes)
		{
			// MD5 fills 16 bytes of the buffer and sets Size to that, which gives 32 digits.
			unsigned char Digest[EVP_MAX_MD_SIZE] = {};
			unsigned int Size = 0;
			EVP_Digest(Bytes.data(), Bytes.size(), Digest, &Size, EVP_md5(), nullptr);
			static constexpr char Hex[] = "0123456789abcdef";
			std::string Text;
			for (unsigned int Index = 0; Index < Size; ++Index)
			{
				Text += Hex[Digest[Index] >> 4];
				Text += Hex[Digest[Index] & 15];
			}
			return Text;
		}

		/** Like the Windows server it stands for, "\\" and "/" separate the same components. */
		bool IsSamePath(const std::string& A, const std::string& B)
		{
			const auto SameChar = [](char X, char Y)
			{ return X == Y || ((X == '/' || X == '\\') && (Y == '/' || Y == '\\')); };
			// With both ends given, paths of different length compare as unequal. Letter case
			// counts.
			return std::equal(A.begin(), A.end(), B.begin(), B.end(), SameChar);
		}

		auto HasPath(const std::string& Path)
		{
			// Holds a reference to Path, so the predicate must not outlive the string it was made
			// from.
			return [&Path](const FFakeStoredFile& File) { return IsSamePath(File.Path, Path); };
		}
	}

	void FFakeFileFolders::Put(const std::string& Folder, const std::string& Path, std::string Bytes, double Mtime)
	{
		// Hash and size are taken before Bytes is moved into the entry.
		const std::string Md5 = Md5Hex(Bytes);
		const unsigned long long Size = Bytes.size();
		// An Mtime of 0 stands for the current time.
		Store(Folder, {Path, std::move(Bytes), Md5, Mtime != 0.0 ? Mtime : NowSeconds(), Size});
	}

	// Lists a file without content: hash and size are stored as given and need not match any
	// bytes. Unlike in Put, an Mtime of 0 is kept.
	void FFakeFileFolders::PutListed(const std::string& Folder, const std::string& Path, std::string Md5,
		unsigned long long Size, double Mtime)
	{
		Store(Folder, {Path, {}, std::move(Md5), Mtime, Size});
	}

	void FFakeFileFolders::Store(const std::string& Folder, FFakeStoredFile File)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		auto Found = std::find_if(Folders.begin(), Folders.end(),
			[&Folder](const FFolder& Each) { return Each.Name == Folder; });
		if (Found == Folders.end())
		{
			Found = Folders.insert(Folders.end(), FFolder{Folder, {}});
		}
		// Replacing in place keeps the file's position in the list, but takes over the new
		// spelling of the path. The search is over before File is moved, so HasPath's reference is
		// still good.
		const auto Existing = std::find_if(Found->Files.begin(), Found->Files.end(), HasPath(File.Path));
		if (Existing != Found->Files.end())
		{
			*Existing = std::move(File);
		}
		else
		{
			Found->Files.push_back(std::move(File));
		}
	}

	std::optional<FFakeStoredFile> FFakeFileFolders::Find(const std::string& Folder, const std::string& Path) const
	{
		// List locks and copies, so no lock is taken here. An unknown folder gives an empty list
		// and so no result.
		for (const FFakeStoredFile& File : List(Folder))
		{
			if (IsSamePath(File.Path, Path))
			{
				return File;
			}
		}
		return std::nullopt;
	}

	bool FFakeFileFolders::Remove(const std::string& Folder, const std::string& Path)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		for (FFolder& Each : Folders)
		{
			if (Each.Name == Folder)
			{
				// The folder entry stays even when its last file goes; GetFolderNames then leaves
				// it out.
				return std::erase_if(Each.Files, HasPath(Path)) > 0;
			}
		}
		return false;
	}

	std::vector<FFakeStoredFile> FFakeFileFolders::List(const std::string& Folder) const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		for (const FFolder& Each : Folders)
		{
			if (Each.Name == Folder)
			{
				return Each.Files;
			}
		}
		// An unknown folder looks the same as an empty one.
		return {};
	}

	std::vector<std::string> FFakeFileFolders::GetFolderNames() const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		std::vector<std::string> Names;
		for (const FFolder& Each : Folders)
		{
			if (!Each.Files.empty())
			{
				Names.push_back(Each.Name);
			}
		}
		return Names;
	}

	std::string FormatHttpDate(double UnixSeconds)
	{
		// floor rounds down before 1970 too: -0.5 becomes -1, where a plain cast would give 0. An
		// input of 0 yields "Thu, 01 Jan 1970 00:00:00 GMT".
		const std::time_t Seconds = static_cast<std::time_t>(std::floor(UnixSeconds));
		std::tm Parts = {};
		gmtime_r(&Seconds, &Parts);
		char Text[64] = {};
		std::strftime(Text, sizeof(Text), "%a, %d %b %Y %H:%M:%S GMT", &Parts);
		return Text;
	}
}
