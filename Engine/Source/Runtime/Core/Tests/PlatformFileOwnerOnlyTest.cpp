/*
 * Checks on the real file system that CreateOwnerOnlyFile leaves exactly owner read and write on a
 * file, whether it creates the file or finds it there.
 */
#include "FileTestFixture.h"
#include "HAL/PlatformFileManager.h"

namespace
{
	using FPlatformFileOwnerOnlyTest = FFileTestBase;

	// The mask keeps the set-id and sticky bits along with the usual nine, so a stray one would
	// fail the comparison too.
	std::filesystem::perms GetPermissions(const FString& Path)
	{
		return std::filesystem::status(std::filesystem::path(TCHAR_TO_UTF8(*Path))).permissions() & std::filesystem::perms::all;
	}

	TEST_F(FPlatformFileOwnerOnlyTest, OnlyTheOwnerMayReadAndWriteTheFileAfterwards)
	{
		using std::filesystem::perms;
		IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
		const perms OwnerOnly = perms::owner_read | perms::owner_write;

		const FString Missing = PathOf(TEXT("secret.json"));
		ASSERT_TRUE(PlatformFile.CreateOwnerOnlyFile(*Missing));
		EXPECT_EQ(ReadBytes(Missing), "") << "created empty";
		EXPECT_EQ(GetPermissions(Missing), OwnerOnly);

		const FString Existing = PathOf(TEXT("cookies.txt"));
		WriteBytes(Existing, "kept");
		// Starts from mode 0744, so the owner's execute right has to go as well as the read rights
		// of group and others.
		std::filesystem::permissions(std::filesystem::path(TCHAR_TO_UTF8(*Existing)), perms::owner_all | perms::group_read | perms::others_read);
		ASSERT_TRUE(PlatformFile.CreateOwnerOnlyFile(*Existing));
		EXPECT_EQ(ReadBytes(Existing), "kept");
		EXPECT_EQ(GetPermissions(Existing), OwnerOnly) << "an existing file is narrowed";

		EXPECT_TRUE(PlatformFile.CreateOwnerOnlyFile(*(Dir() + TEXT("\\backslash.txt"))));
		EXPECT_EQ(GetPermissions(PathOf(TEXT("backslash.txt"))), OwnerOnly);
		EXPECT_FALSE(PlatformFile.CreateOwnerOnlyFile(*PathOf(TEXT("missing/folder.txt")))) << "the folder is not created";
	}
}
