/*
 * Checks the protection calls through their public Windows signatures, with a temporary data
 * folder per test so that the first call creates a new key there. BlobOf lends a string's bytes to
 * a call, and TakeBytes copies a result out and frees it. Protect and Unprotect combine these for
 * the plain case, while tests of entropy, descriptions and errors make the calls directly.
 */
#include "Windows/WindowsHWrapper.h"
#include "Windows/AllowWindowsPlatformTypes.h"
#include <dpapi.h>
#include "Windows/HideWindowsPlatformTypes.h"

#include "WindowsDataProtectionTesting.h"

#include "ScopedEnvironmentVariable.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace
{
	/** Each test is a fresh user: its own data folder, hence its own key. */
	class FDataProtectionTest : public testing::Test
	{
	protected:
		// Must be declared before the variable that reads its path. Destruction runs in reverse,
		// so the environment is restored before the folder object goes.
		TestSupport::FScopedTempDir DataHome{"DataProtection"};
		TestSupport::FScopedEnvironmentVariable DataHomeVariable{"XDG_DATA_HOME", DataHome.GetPath().string()};

		// The failure switches are global to the process and would otherwise leak into the next
		// test.
		void TearDown() override { UE::WindowsDataProtection::SetInjectedFailure(false, false); }
	};

	// The blob borrows the string's storage, so the string must outlive it and stay unmodified.
	DATA_BLOB BlobOf(std::string& Bytes)
	{
		return DATA_BLOB{static_cast<DWORD>(Bytes.size()), reinterpret_cast<BYTE*>(Bytes.data())};
	}

	// Takes over the blob: its memory is freed and the pointer cleared, leaving the returned copy
	// as the only one.
	std::string TakeBytes(DATA_BLOB& Blob)
	{
		std::string Bytes(reinterpret_cast<const char*>(Blob.pbData), Blob.cbData);
		LocalFree(Blob.pbData);
		Blob.pbData = nullptr;
		return Bytes;
	}

	/** Protects Plain as the password store does: no description, no entropy, no prompt. */
	std::string Protect(std::string Plain)
	{
		DATA_BLOB In = BlobOf(Plain);
		DATA_BLOB Out{};
		EXPECT_TRUE(CryptProtectData(&In, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &Out));
		return TakeBytes(Out);
	}

	// Empty when the call fails, which keeps a failure distinct from successfully recovered empty
	// data.
	std::optional<std::string> Unprotect(std::string Protected)
	{
		DATA_BLOB In = BlobOf(Protected);
		DATA_BLOB Out{};
		if (!CryptUnprotectData(&In, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &Out))
		{
			return std::nullopt;
		}
		return TakeBytes(Out);
	}

	TEST_F(FDataProtectionTest, RoundTripsBytesWithoutKeepingThemInTheClear)
	{
		// Covers empty input, non-ASCII text, and zero bytes that would cut a C string short.
		for (const std::string& Plain : {std::string(), std::string("p@ss wörd 密码"), std::string(4096, '\0')})
		{
			const std::string Protected = Protect(Plain);
			EXPECT_EQ(Protected.find("wörd"), std::string::npos);
			EXPECT_NE(Protect(Plain), Protected) << "every protection uses a new nonce";
			EXPECT_EQ(Unprotect(Protected), std::optional<std::string>(Plain));
		}
	}

	TEST_F(FDataProtectionTest, KeyFileIsPrivateToTheUser)
	{
		// Protecting anything is what brings the key file into existence.
		Protect("secret");
		const std::string KeyPath = FTCHARToUTF8(*UE::WindowsDataProtection::GetUserKeyFilePath()).Get();
		EXPECT_EQ(KeyPath, (DataHome.GetPath() / "UnrealEngine" / "DataProtection.key").string());

		struct stat Status{};
		ASSERT_EQ(stat(KeyPath.c_str(), &Status), 0);
		// The mask drops the file type bits and leaves the permissions.
		EXPECT_EQ(Status.st_mode & 0777, 0600u);
		EXPECT_EQ(Status.st_size, 32);
	}

	TEST_F(FDataProtectionTest, DataOfAnotherUserOrAlteredDataDoesNotUnprotect)
	{
		const std::string Protected = Protect("secret");
		std::string Altered = Protected;
		// The protected form of "secret" has 39 bytes, so index 19 falls in the ciphertext (13 to
		// 22) and only the tag can reveal the flipped bit.
		Altered[Altered.size() / 2] ^= 0x01;

		EXPECT_FALSE(Unprotect(Altered));
		EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
		// Ten bytes are fewer than the 29 that header and tag need.
		EXPECT_FALSE(Unprotect(Protected.substr(0, 10)));
		// Long enough at 35 bytes, but its first byte is not the format version.
		EXPECT_FALSE(Unprotect("plain text that was never protected"));
		{
			// Another data folder means another key; leaving this scope brings the first user
			// back.
			TestSupport::FScopedTempDir OtherHome("OtherUser");
			TestSupport::FScopedEnvironmentVariable OtherUser("XDG_DATA_HOME", OtherHome.GetPath().string());
			EXPECT_FALSE(Unprotect(Protected));
		}
		EXPECT_EQ(Unprotect(Protected), std::optional<std::string>("secret"));
	}

	TEST_F(FDataProtectionTest, DescriptionComesBackAndEntropyMustMatch)
	{
		std::string Plain = "data";
		std::string Entropy = "salt";
		std::string OtherEntropy = "pepper";
		DATA_BLOB In = BlobOf(Plain);
		DATA_BLOB EntropyBlob = BlobOf(Entropy);
		DATA_BLOB OtherEntropyBlob = BlobOf(OtherEntropy);
		DATA_BLOB Protected{};
		ASSERT_TRUE(CryptProtectData(&In, TEXT("Vault entry ✅"), &EntropyBlob, nullptr, nullptr, 0, &Protected));

		DATA_BLOB Out{};
		// Leaving the entropy out must fail just like giving the wrong one.
		EXPECT_FALSE(CryptUnprotectData(&Protected, nullptr, nullptr, nullptr, nullptr, 0, &Out));
		EXPECT_FALSE(CryptUnprotectData(&Protected, nullptr, &OtherEntropyBlob, nullptr, nullptr, 0, &Out));

		LPWSTR Description = nullptr;
		ASSERT_TRUE(CryptUnprotectData(&Protected, &Description, &EntropyBlob, nullptr, nullptr, 0, &Out));
		EXPECT_EQ(std::u16string(Description), u"Vault entry ✅");
		EXPECT_EQ(TakeBytes(Out), "data");
		// The description is a separate allocation from the data, so it is released separately.
		LocalFree(Description);
		TakeBytes(Protected);
	}

	TEST_F(FDataProtectionTest, InjectedFailuresFailEachCallAsAsked)
	{
		const std::string Protected = Protect("secret");
		std::string Plain = "secret";
		DATA_BLOB In = BlobOf(Plain);
		DATA_BLOB Out{};

		UE::WindowsDataProtection::SetInjectedFailure(true, false);
		EXPECT_FALSE(CryptProtectData(&In, nullptr, nullptr, nullptr, nullptr, 0, &Out));
		// A failed call must leave the caller's zeroed blob untouched.
		EXPECT_EQ(Out.pbData, nullptr);
		// Each switch affects its own direction only.
		EXPECT_EQ(Unprotect(Protected), std::optional<std::string>("secret"));

		UE::WindowsDataProtection::SetInjectedFailure(false, true);
		EXPECT_FALSE(Unprotect(Protected));
		EXPECT_FALSE(Protect("x").empty());
	}

	TEST_F(FDataProtectionTest, MissingArgumentsAreRefused)
	{
		DATA_BLOB Out{};
		EXPECT_FALSE(CryptProtectData(nullptr, nullptr, nullptr, nullptr, nullptr, 0, &Out));
		EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
		// Claims four bytes but has no pointer, unlike an empty blob, for which null is allowed.
		DATA_BLOB Dangling{4, nullptr};
		EXPECT_FALSE(CryptUnprotectData(&Dangling, nullptr, nullptr, nullptr, nullptr, 0, &Out));
	}
}
