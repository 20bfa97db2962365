#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"

/** MD5 (RFC 1321) of a stream of bytes. After Final the object starts a new hash. */
class CORE_API FMD5
{
public:
	FMD5();
	~FMD5();
	FMD5(const FMD5&) = delete;
	FMD5& operator=(const FMD5&) = delete;

	void Update(const uint8* Input, uint64 InputLen);
	// Writes the 16 bytes of the digest.
	void Final(uint8* Digest);

	// 32 lower-case hexadecimal digits of the hash of the string's single-byte (ANSI) form.
	static FString HashAnsiString(const TCHAR* String);
	// 32 lower-case hexadecimal digits.
	static FString HashBytes(const uint8* Input, uint64 InputLen);

private:
	// OpenSSL's digest context.
	void* Context;
};

/** A finished MD5 digest, or nothing (a file that could not be read). */
class CORE_API FMD5Hash
{
public:
	FMD5Hash() = default;

	bool IsValid() const { return bIsValid; }
	void Set(FMD5& MD5)
	{
		MD5.Final(Bytes);
		bIsValid = true;
	}
	const uint8* GetBytes() const { return Bytes; }
	int32 GetSize() const { return sizeof(Bytes); }

	// Reads the whole file in chunks; invalid when the file cannot be opened or read. Buffer, when given, is the scratch space.
	static FMD5Hash HashFile(const TCHAR* InFilename, TArray<uint8>* Buffer = nullptr);

	friend bool operator==(const FMD5Hash& X, const FMD5Hash& Y);
	friend bool operator!=(const FMD5Hash& X, const FMD5Hash& Y) { return !(X == Y); }
	// 32 lower-case hexadecimal digits; the empty string for an invalid hash.
	friend CORE_API FString LexToString(const FMD5Hash& Hash);
	// Reads 32 hexadecimal digits (either case); anything else gives an invalid hash.
	friend CORE_API void LexFromString(FMD5Hash& Hash, const TCHAR* Buffer);

private:
	bool bIsValid = false;
	uint8 Bytes[16] = {};
};
