/*
 * Computes MD5 digests of bytes, strings and files through OpenSSL and writes them as 32 lowercase
 * hexadecimal digits. An FMD5 owns one OpenSSL context: Update feeds it, and Final takes the
 * digest and readies it for the next message. FMD5Hash adds a validity flag, so that a failed read
 * or malformed text is told apart from a real digest.
 */
#include "Misc/SecureHash.h"
#include "Containers/StringConv.h"
#include "HAL/FileManager.h"
#include "Serialization/Archive.h"

#include <openssl/evp.h>

#include <cstring>
#include <memory>

namespace
{
	constexpr int64 FileChunkSize = 1024 * 1024;

	EVP_MD_CTX* AsContext(void* Context)
	{
		return static_cast<EVP_MD_CTX*>(Context);
	}

	FString LowerHex(const uint8* Bytes, int32 Count)
	{
		return BytesToHex(Bytes, Count).ToLower();
	}
}

FMD5::FMD5() : Context(EVP_MD_CTX_new())
{
	check(Context != nullptr);
	// The call sits in verify, which still evaluates its expression in builds where check is
	// compiled out.
	verify(EVP_DigestInit_ex(AsContext(Context), EVP_md5(), nullptr) == 1);
}

FMD5::~FMD5()
{
	EVP_MD_CTX_free(AsContext(Context));
}

void FMD5::Update(const uint8* Input, uint64 InputLen)
{
	verify(EVP_DigestUpdate(AsContext(Context), Input, InputLen) == 1);
}

void FMD5::Final(uint8* Digest)
{
	uint32 Length = 0;
	verify(EVP_DigestFinal_ex(AsContext(Context), Digest, &Length) == 1 && Length == 16);
	// OpenSSL accepts no more data after finalizing, so the context is started again for the next
	// message.
	verify(EVP_DigestInit_ex(AsContext(Context), EVP_md5(), nullptr) == 1);
}

FString FMD5::HashAnsiString(const TCHAR* String)
{
	const FTCHARToANSI Ansi(String);
	return HashBytes(reinterpret_cast<const uint8*>(Ansi.Get()), Ansi.Length());
}

FString FMD5::HashBytes(const uint8* Input, uint64 InputLen)
{
	FMD5 MD5;
	MD5.Update(Input, InputLen);
	uint8 Digest[16];
	MD5.Final(Digest);
	return LowerHex(Digest, sizeof(Digest));
}

FMD5Hash FMD5Hash::HashFile(const TCHAR* InFilename, TArray<uint8>* Buffer)
{
	FMD5Hash Result;
	const std::unique_ptr<FArchive> Reader(IFileManager::Get().CreateFileReader(InFilename, FILEREAD_Silent));
	if (!Reader)
	{
		return Result;
	}
	TArray<uint8> LocalBuffer;
	// A caller that hashes many files can pass one buffer to reuse its memory; afterwards it holds
	// the last chunk read.
	TArray<uint8>& Chunk = Buffer ? *Buffer : LocalBuffer;
	FMD5 MD5;
	const int64 Size = Reader->TotalSize();
	// An empty file skips the loop and gets the digest of zero bytes.
	for (int64 Offset = 0; Offset < Size; Offset += FileChunkSize)
	{
		const int64 Count = Size - Offset < FileChunkSize ? Size - Offset : FileChunkSize;
		Chunk.SetNumUninitialized(static_cast<int32>(Count));
		Reader->Serialize(Chunk.GetData(), Count);
		if (Reader->IsError())
		{
			return Result;
		}
		MD5.Update(Chunk.GetData(), static_cast<uint64>(Count));
	}
	// Closing comes before Set, so an error reported only at the end also leaves the result unset.
	if (!Reader->Close())
	{
		return Result;
	}
	Result.Set(MD5);
	return Result;
}

bool operator==(const FMD5Hash& X, const FMD5Hash& Y)
{
	// Two invalid hashes are equal whatever their bytes hold.
	return X.bIsValid == Y.bIsValid && (!X.bIsValid || std::memcmp(X.Bytes, Y.Bytes, sizeof(X.Bytes)) == 0);
}

FString LexToString(const FMD5Hash& Hash)
{
	return Hash.IsValid() ? LowerHex(Hash.Bytes, sizeof(Hash.Bytes)) : FString();
}

void LexFromString(FMD5Hash& Hash, const TCHAR* Buffer)
{
	Hash = FMD5Hash();
	const FString Text(Buffer);
	// Checked before decoding, so exactly 16 bytes are written; digits of either case pass.
	if (Text.Len() != 32
		|| Text.FindLastCharByPredicate([](TCHAR Char) { return !FChar::IsHexDigit(Char); }) != INDEX_NONE)
	{
		return;
	}
	HexToBytes(Text, Hash.Bytes);
	Hash.bIsValid = true;
}
