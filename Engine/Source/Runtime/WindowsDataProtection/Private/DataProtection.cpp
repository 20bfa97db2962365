/*
 * Implements CryptProtectData and CryptUnprotectData with AES-256-GCM under the key from
 * LoadOrCreateUserKey. Protecting packs description and data into one plain buffer, encrypts it
 * and hands the result out in LocalAlloc memory; unprotecting reverses those steps and verifies
 * the tag before it reads any field. Optional entropy is not stored, so the caller must present
 * the same bytes again. Failures return FALSE with the reason in the thread's last error.
 */
#include "Windows/WindowsHWrapper.h"
#include <dpapi.h>

#include "UserKeyFile.h"
#include "WindowsDataProtectionTesting.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>
#include <cstring>
#include <vector>

// Protected form: version byte, 12-byte nonce, AES-256-GCM ciphertext, 16-byte tag. The plain text is the description's
// length in bytes (4 bytes, little-endian), the description (UTF-16LE) and the data. The version byte and the optional
// entropy are authenticated with it.
namespace UE::WindowsDataProtection::Private
{
	namespace
	{
		// Serves both as the first byte of the output and as the first authenticated byte, so
		// changing it makes existing protected data unreadable.
		constexpr uint8 FormatVersion = 1;
		constexpr size_t NonceSize = 12;
		constexpr size_t TagSize = 16;
		constexpr size_t HeaderSize = 1 + NonceSize;

		// Switches set by SetInjectedFailure, shared by the whole process; atomic because calls
		// may come from several threads.
		std::atomic<bool> bFailProtect = false;
		std::atomic<bool> bFailUnprotect = false;

		using FBytes = std::vector<uint8>;

		// Owns one OpenSSL context and frees it on every return path. The allocation may fail, so
		// users test Context first.
		struct FCipherContext
		{
			EVP_CIPHER_CTX* Context = EVP_CIPHER_CTX_new();
			~FCipherContext() { EVP_CIPHER_CTX_free(Context); }
		};

		FBytes MakeAad(const DATA_BLOB* Entropy)
		{
			// Braces make this one byte holding the version; parentheses would make it a size.
			FBytes Aad{FormatVersion};
			// Null entropy and empty entropy give the same bytes, so they are interchangeable
			// between the two calls.
			if (Entropy && Entropy->pbData)
			{
				Aad.insert(Aad.end(), Entropy->pbData, Entropy->pbData + Entropy->cbData);
			}
			return Aad;
		}

		bool Encrypt(const FUserKey& Key, const FBytes& Aad, const FBytes& Plain, FBytes& OutProtected)
		{
			// One allocation holds all parts. Six data bytes without a description give 10 plain
			// bytes, hence 13 + 10 + 16 = 39 in total.
			OutProtected.assign(HeaderSize + Plain.size() + TagSize, 0);
			OutProtected[0] = FormatVersion;
			uint8* Nonce = OutProtected.data() + 1;
			uint8* Cipher = OutProtected.data() + HeaderSize;
			uint8* Tag = Cipher + Plain.size();
			FCipherContext Ctx;
			int Length = 0;
			// The order is fixed by GCM: key and nonce, then the authenticated bytes (a null
			// output marks them as such), then the text, and the tag only after the final call. A
			// fresh nonce per call is essential, as repeating one under the same key breaks GCM.
			return Ctx.Context && RAND_bytes(Nonce, NonceSize) == 1
				&& EVP_EncryptInit_ex(Ctx.Context, EVP_aes_256_gcm(), nullptr, Key.data(), Nonce) == 1
				&& EVP_EncryptUpdate(Ctx.Context, nullptr, &Length, Aad.data(), static_cast<int>(Aad.size())) == 1
				&& EVP_EncryptUpdate(Ctx.Context, Cipher, &Length, Plain.data(), static_cast<int>(Plain.size())) == 1
				&& EVP_EncryptFinal_ex(Ctx.Context, Cipher + Length, &Length) == 1
				&& EVP_CIPHER_CTX_ctrl(Ctx.Context, EVP_CTRL_GCM_GET_TAG, TagSize, Tag) == 1;
		}

		bool Decrypt(const FUserKey& Key, const FBytes& Aad, const uint8* Protected, size_t ProtectedSize,
			FBytes& OutPlain)
		{
			// The size test comes first, so byte 0 is read only when at least 29 bytes are
			// present. It also keeps the subtraction for CipherSize from wrapping.
			if (ProtectedSize < HeaderSize + TagSize || Protected[0] != FormatVersion)
			{
				return false;
			}
			const uint8* Nonce = Protected + 1;
			const uint8* Cipher = Protected + HeaderSize;
			const size_t CipherSize = ProtectedSize - HeaderSize - TagSize;
			uint8 Tag[TagSize];
			std::memcpy(Tag, Cipher + CipherSize, TagSize);
			OutPlain.assign(CipherSize, 0);
			FCipherContext Ctx;
			int Length = 0;
			// OutPlain is filled before the tag is checked by the final call, so its contents must
			// be ignored when this returns false.
			return Ctx.Context && EVP_DecryptInit_ex(Ctx.Context, EVP_aes_256_gcm(), nullptr, Key.data(), Nonce) == 1
				&& EVP_DecryptUpdate(Ctx.Context, nullptr, &Length, Aad.data(), static_cast<int>(Aad.size())) == 1
				&& EVP_DecryptUpdate(Ctx.Context, OutPlain.data(), &Length, Cipher, static_cast<int>(CipherSize)) == 1
				&& EVP_CIPHER_CTX_ctrl(Ctx.Context, EVP_CTRL_GCM_SET_TAG, TagSize, Tag) == 1
				&& EVP_DecryptFinal_ex(Ctx.Context, OutPlain.data() + Length, &Length) == 1;
		}

		/** Copies Bytes into memory for LocalFree. */
		bool HandOut(const uint8* Bytes, size_t Size, DATA_BLOB* Out)
		{
			BYTE* Memory = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, Size));
			if (Memory == nullptr)
			{
				return false;
			}
			if (Size > 0)
			{
				std::memcpy(Memory, Bytes, Size);
			}
			Out->cbData = static_cast<DWORD>(Size);
			Out->pbData = Memory;
			return true;
		}

		// Lets a caller set the error and return in one statement.
		BOOL Fail(DWORD Error)
		{
			SetLastError(Error);
			return FALSE;
		}
	}
}

namespace UE::WindowsDataProtection
{
	void SetInjectedFailure(bool bInFailProtect, bool bInFailUnprotect)
	{
		Private::bFailProtect = bInFailProtect;
		Private::bFailUnprotect = bInFailUnprotect;
	}
}

using namespace UE::WindowsDataProtection::Private;

BOOL WINAPI CryptProtectData(DATA_BLOB* pDataIn, LPCWSTR szDataDescr, DATA_BLOB* pOptionalEntropy, PVOID pvReserved,
	CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut)
{
	// Null data is accepted when its size is zero, so empty input can be protected.
	if (pDataIn == nullptr || pDataOut == nullptr || (pDataIn->cbData > 0 && pDataIn->pbData == nullptr))
	{
		return Fail(ERROR_INVALID_PARAMETER);
	}
	const std::optional<FUserKey> Key = LoadOrCreateUserKey();
	if (bFailProtect || !Key)
	{
		return Fail(ERROR_INVALID_DATA);
	}
	// Counts UTF-16 units without the terminator, which is not stored. A null description is
	// stored like an empty one.
	const size_t DescriptionBytes = szDataDescr ? std::char_traits<char16_t>::length(szDataDescr) * sizeof(WCHAR) : 0;
	FBytes Plain(4 + DescriptionBytes);
	for (int Shift = 0; Shift < 4; ++Shift)
	{
		// Writes the lowest byte first: a length of 300 becomes 44, 1, 0, 0.
		Plain[Shift] = static_cast<uint8>(DescriptionBytes >> (8 * Shift));
	}
	if (DescriptionBytes > 0)
	{
		std::memcpy(Plain.data() + 4, szDataDescr, DescriptionBytes);
	}
	Plain.insert(Plain.end(), pDataIn->pbData, pDataIn->pbData + pDataIn->cbData);

	FBytes Protected;
	// pDataOut is written only once encryption has succeeded and memory was obtained.
	if (!Encrypt(*Key, MakeAad(pOptionalEntropy), Plain, Protected)
		|| !HandOut(Protected.data(), Protected.size(), pDataOut))
	{
		return Fail(ERROR_INVALID_DATA);
	}
	return TRUE;
}

BOOL WINAPI CryptUnprotectData(DATA_BLOB* pDataIn, LPWSTR* ppszDataDescr, DATA_BLOB* pOptionalEntropy, PVOID pvReserved,
	CRYPTPROTECT_PROMPTSTRUCT* pPromptStruct, DWORD dwFlags, DATA_BLOB* pDataOut)
{
	if (pDataIn == nullptr || pDataOut == nullptr || (pDataIn->cbData > 0 && pDataIn->pbData == nullptr))
	{
		return Fail(ERROR_INVALID_PARAMETER);
	}
	const std::optional<FUserKey> Key = LoadOrCreateUserKey();
	FBytes Plain;
	// Evaluated left to right: the key is dereferenced only when present, and Plain is measured
	// only after its tag was verified. The minimum of 4 covers the length field.
	if (bFailUnprotect || !Key || !Decrypt(*Key, MakeAad(pOptionalEntropy), pDataIn->pbData, pDataIn->cbData, Plain)
		|| Plain.size() < 4)
	{
		return Fail(ERROR_INVALID_DATA);
	}
	size_t DescriptionBytes = 0;
	for (int Shift = 0; Shift < 4; ++Shift)
	{
		// Widened before shifting so that the top byte cannot reach a sign bit; 44, 1, 0, 0 gives
		// 300 again.
		DescriptionBytes |= static_cast<size_t>(Plain[Shift]) << (8 * Shift);
	}
	// Rejects half a UTF-16 unit and a length beyond the buffer. The subtraction cannot wrap, as
	// at least 4 bytes are known to exist.
	if (DescriptionBytes % sizeof(WCHAR) != 0 || DescriptionBytes > Plain.size() - 4)
	{
		return Fail(ERROR_INVALID_DATA);
	}
	const uint8* Data = Plain.data() + 4 + DescriptionBytes;
	if (!HandOut(Data, Plain.size() - 4 - DescriptionBytes, pDataOut))
	{
		return Fail(ERROR_NOT_ENOUGH_MEMORY);
	}
	if (ppszDataDescr)
	{
		// Zero-filled with room for one more unit, which supplies the terminator that was not
		// stored. The caller releases it with LocalFree.
		WCHAR* Description = static_cast<WCHAR*>(LocalAlloc(LPTR, DescriptionBytes + sizeof(WCHAR)));
		if (Description == nullptr)
		{
			// The data was already handed out; on failure the caller must not be left owning it.
			LocalFree(pDataOut->pbData);
			pDataOut->pbData = nullptr;
			return Fail(ERROR_NOT_ENOUGH_MEMORY);
		}
		std::memcpy(Description, Plain.data() + 4, DescriptionBytes);
		*ppszDataDescr = Description;
	}
	return TRUE;
}
