// Secret files written over a symbolic link: the link is replaced, whatever it points at stays as it was.
#include "VandelLogin.h"
#include "VandelTestEnvironment.h"
#include "VandelTestTransfers.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/Paths.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	// Looks at the path itself rather than what it leads to, so it tells a link from the plain
	// file that replaced it.
	bool IsLink(const FString& Path)
	{
		return FPlatformFileManager::Get().GetPlatformFile().IsSymlink(*Path) == ESymlinkResult::Symlink;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSecretFileLinkTest, "Vandel.Session.SecretFilesReplaceALinkNeverItsTarget",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FVandelSecretFileLinkTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	const TCHAR* const SecretFiles[] = {TEXT("session.json"), TEXT("credentials.json")};
	for (const TCHAR* Name : SecretFiles)
	{
		// The link's target lies in the scratch folder under a name derived from the secret file,
		// so each link has a target of its own.
		const FString Unrelated = FPaths::Combine(Project.GetScratchDir(), FString(Name) + TEXT(".unrelated"));
		WriteFileAt(Unrelated, TEXT("unrelated"));
		// The links must stand before anything is saved, because the saves below have to find them
		// in place.
		if (!MakeSymbolicLink(Project.GetCachePath(Name), Unrelated))
		{
			// Creating links can need a privilege on some systems, so a refusal ends the test with
			// a warning instead of a failure.
			AddWarning(TEXT("symbolic links cannot be made here"));
			return true;
		}
	}
	FVandelLogin::SaveSession();
	FVandelLogin::SaveCredentials(TEXT("dev"), TEXT("secret"));
	for (const TCHAR* Name : SecretFiles)
	{
		const FString Unrelated = FPaths::Combine(Project.GetScratchDir(), FString(Name) + TEXT(".unrelated"));
		const FString What = FString(Name) + TEXT(": ");
		TestEqual(What + TEXT("the unrelated file keeps its content"), ReadFileText(Unrelated).Get(FString()),
			FString(TEXT("unrelated")));
		// A save that went through the link would also have restricted the target, so the target
		// must still not be owner-only.
		TestFalse(What + TEXT("and its mode"), IsOwnerOnlyFile(Unrelated));
		TestFalse(What + TEXT("the link is replaced by the file"), IsLink(Project.GetCachePath(Name)));
		TestTrue(What + TEXT("which is the owner's only"), IsOwnerOnlyFile(Project.GetCachePath(Name)));
	}
	FString User;
	FString Password;
	// Reading goes through the same cache path, now a plain file.
	TestTrue(TEXT("the credentials read back"),
		FVandelLogin::LoadCredentials(User, Password) && User == TEXT("dev") && Password == TEXT("secret"));
	return true;
}

#endif
