/*
 * Checks how the icon library lists files by creation time and clears pictures from the icon
 * folder. The tests first make a test project, then write small files through FFileSet, call the
 * library and compare the file names joined into one string, so that a single comparison covers
 * content, order and count. Creation times are injected instead of waited for, which makes the
 * expected order independent of how fast the files are written.
 */
#include "VandelIconLibrary.h"
#include "VandelTestEnvironment.h"
#include "GenericPlatform/GenericPlatformFile.h"
#include "HAL/FileFaultInjection.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags IconTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	/** Files written into one folder, each with the creation time a test gives it; the times are forgotten at the end. */
	class FFileSet
	{
	public:
		explicit FFileSet(const FString& InFolder) : Folder(InFolder) {}

		// ClearAll drops every injected time, not just those of this set. A set whose times matter
		// must therefore outlive the listing, and no other set may be destroyed in between. The
		// temporaries used further down are fine because they and their neighbours inject no
		// times.
		~FFileSet() { FFileFaultInjection::ClearAll(); }

		FString Add(const FString& Name, const FString& Content = TEXT("x"), int64 CreationTicks = 0) const
		{
			const FString Path = FPaths::Combine(Folder, Name);
			FFileHelper::SaveStringToFile(Content, *Path);
			// Zero means no injected time, so the file keeps the creation time the file system
			// gave it.
			if (CreationTicks != 0)
			{
				FFileFaultInjection::SetCreationTime(Path, FDateTime(CreationTicks));
			}
			return Path;
		}

	private:
		FString Folder;
	};

	// An empty list gives an empty string, which is how the case of a missing folder is stated.
	FString Names(const TArray<FVandelFileEntry>& Entries)
	{
		return FString::JoinBy(Entries, TEXT(","), [](const FVandelFileEntry& Entry) { return Entry.FileName; });
	}

	FString SaveGamesDir()
	{
		return FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("SaveGames"));
	}

	const int64 Earlier = FDateTime(2024, 3, 1, 8, 0, 0).GetTicks();
	const int64 Later = FDateTime(2024, 3, 1, 9, 30, 0).GetTicks();
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelIconsListOrderTest, "Vandel.Icons.ListFilesByCreationOrdersByCreationThenName",
	IconTestFlags)

bool FVandelIconsListOrderTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	const FString Folder = FPaths::Combine(SaveGamesDir(), TEXT("light"));
	const FFileSet Files(Folder);
	// Written in the reverse of the expected order, so the order of writing cannot pass for the
	// sorted one. old.txt is one tick older than a.sav and would come first if the extension were
	// not filtered.
	Files.Add(TEXT("c.sav"), TEXT("ccc"), Later);
	Files.Add(TEXT("B.sav"), TEXT("bb"), Later);
	Files.Add(TEXT("a.sav"), TEXT("a"), Earlier);
	Files.Add(TEXT("old.txt"), TEXT("t"), Earlier - 1);

	FVandelLogCapture Log;
	const TArray<FVandelFileEntry> Entries = UVandelIconLibrary::ListFilesByCreation(TEXT("light"), TEXT("sav"));
	TestEqual(TEXT("oldest first, equal times by name without case"), Names(Entries),
		FString(TEXT("a.sav,B.sav,c.sav")));
	// The checks below index entries 0 to 2, so a wrong count has to end the test here.
	if (Entries.Num() != 3)
	{
		return false;
	}
	TestEqual(TEXT("full path"), Entries[1].FullPath, FPaths::Combine(Folder, TEXT("B.sav")));
	TestEqual(TEXT("size"), Entries[2].SizeBytes, int64(3));
	TestEqual(TEXT("creation time"), Entries[0].CreatedAt.GetTicks(), Earlier);
	TestTrue(TEXT("summary line"),
		Log.Contains(FString::Printf(TEXT("[Vandel] ListFilesByCreation dir=%s count=3"), *Folder)));
	TestTrue(TEXT("entry line"),
		Log.Contains(
			FString::Printf(TEXT("[Vandel]   B.sav  created=%s  ticks=%lld"), *FDateTime(Later).ToString(), Later)));

	// No time is injected here. The real clock is past the 2024 times of the other files, so this
	// one must sort last.
	const FString Fresh = Files.Add(TEXT("fresh.sav"));
	const TArray<FVandelFileEntry> WithFresh = UVandelIconLibrary::ListFilesByCreation(TEXT("light"), TEXT("sav"));
	TestEqual(TEXT("a file without a set time takes the file system's creation time"), WithFresh.Last().FileName,
		FString(TEXT("fresh.sav")));
	TestEqual(TEXT("which is what the file manager reports"), WithFresh.Last().CreatedAt,
		IFileManager::Get().GetStatData(*Fresh).CreationTime);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelIconsExtensionFormsTest, "Vandel.Icons.ListFilesByCreationExtensionForms",
	IconTestFlags)

bool FVandelIconsExtensionFormsTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	const FFileSet Files(SaveGamesDir());
	// The four times rise strictly, from Earlier to two ticks after Later, so each expected string
	// has just one valid order. The file named save has no extension and may appear only when no
	// extension is asked for.
	Files.Add(TEXT("one.sav"), TEXT("1"), Earlier);
	Files.Add(TEXT("TWO.SAV"), TEXT("2"), Later);
	Files.Add(TEXT("notes.txt"), TEXT("3"), Later + 1);
	Files.Add(TEXT("save"), TEXT("4"), Later + 2);

	struct FCase
	{
		const TCHAR* Extension;
		const TCHAR* Expected;
	};
	// Blanks, a leading dot or star and letter case make no difference: "*.SAV" finds the same two
	// files as "sav". An empty extension and a lone star both list everything.
	const FCase Cases[] = {
		{TEXT("sav"), TEXT("one.sav,TWO.SAV")},
		{TEXT(".sav"), TEXT("one.sav,TWO.SAV")},
		{TEXT("*.sav"), TEXT("one.sav,TWO.SAV")},
		{TEXT("*.SAV"), TEXT("one.sav,TWO.SAV")},
		{TEXT(" sav "), TEXT("one.sav,TWO.SAV")},
		{TEXT("txt"), TEXT("notes.txt")},
		{TEXT(""), TEXT("one.sav,TWO.SAV,notes.txt,save")},
		{TEXT("*"), TEXT("one.sav,TWO.SAV,notes.txt,save")},
	};
	for (const FCase& Case : Cases)
	{
		TestEqual(FString::Printf(TEXT("extension \"%s\""), Case.Extension),
			Names(UVandelIconLibrary::ListFilesByCreation(TEXT(""), Case.Extension)), FString(Case.Expected));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelIconsFolderFormsTest, "Vandel.Icons.ListFilesByCreationFolderForms",
	IconTestFlags)

bool FVandelIconsFolderFormsTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	const FString Outside = FPaths::Combine(Project.GetScratchDir(), TEXT("Elsewhere"));
	// Each folder gets a file name of its own, so the name in the result tells which folder was
	// listed. Getting root.sav alone for the empty path also shows that the light folder below it
	// is not searched.
	FFileSet(SaveGamesDir()).Add(TEXT("root.sav"));
	FFileSet(FPaths::Combine(SaveGamesDir(), TEXT("light"))).Add(TEXT("light.sav"));
	FFileSet(Outside).Add(TEXT("outside.sav"));

	struct FCase
	{
		FString Dir;
		FString ExpectedFolder;
		const TCHAR* ExpectedNames;
	};
	// Empty or blank paths mean SaveGames itself, a relative path is taken below it, and an
	// absolute one is used as given, with backslashes accepted as separators.
	const FCase Cases[] = {
		{TEXT(""), SaveGamesDir(), TEXT("root.sav")},
		{TEXT("  "), SaveGamesDir(), TEXT("root.sav")},
		{TEXT(" light "), FPaths::Combine(SaveGamesDir(), TEXT("light")), TEXT("light.sav")},
		{Outside, Outside, TEXT("outside.sav")},
		{Outside.Replace(TEXT("/"), TEXT("\\")), Outside, TEXT("outside.sav")},
		{TEXT("missing"), FPaths::Combine(SaveGamesDir(), TEXT("missing")), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		const TArray<FVandelFileEntry> Entries = UVandelIconLibrary::ListFilesByCreation(Case.Dir, TEXT("sav"));
		TestEqual(FString::Printf(TEXT("files of \"%s\""), *Case.Dir), Names(Entries), FString(Case.ExpectedNames));
		// The folder can only be read from an entry. The missing folder yields none and is covered
		// by the check after the loop.
		if (Entries.Num() == 1)
		{
			TestEqual(FString::Printf(TEXT("folder of \"%s\""), *Case.Dir), FPaths::GetPath(Entries[0].FullPath),
				Case.ExpectedFolder);
		}
	}
	TestFalse(TEXT("listing a missing folder does not create it"),
		IFileManager::Get().DirectoryExists(*FPaths::Combine(SaveGamesDir(), TEXT("missing"))));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelIconsClearTest, "Vandel.Icons.ClearIconFilesDeletesOnlyPictures", IconTestFlags)

bool FVandelIconsClearTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	TestEqual(TEXT("the icon folder"), UVandelIconLibrary::GetIconDir(),
		FPaths::Combine(FPaths::ProjectContentDir(), TEXT("Movies")));
	// Has to run before the first file is added, because adding one creates the folder.
	TestEqual(TEXT("nothing to clear without the folder"), UVandelIconLibrary::ClearIconFiles(), 0);
	TestFalse(TEXT("the folder is not created"),
		IFileManager::Get().DirectoryExists(*UVandelIconLibrary::GetIconDir()));

	const FFileSet Files(UVandelIconLibrary::GetIconDir());
	for (const TCHAR* Name : {TEXT("a.png"), TEXT("b.JPG"), TEXT("c.jpeg"), TEXT("d.webp"), TEXT("e.Bmp"),
			 TEXT("intro.mp4"), TEXT("notes.txt")})
	{
		Files.Add(Name);
	}
	// A picture by its extension, but read-only: it must survive and must not be counted. The
	// expected result is therefore 5, although six pictures lie directly in the folder.
	const FString Locked = Files.Add(TEXT("locked.png"));
	FPlatformFileManager::Get().GetPlatformFile().SetReadOnly(*Locked, true);
	FFileSet(FPaths::Combine(UVandelIconLibrary::GetIconDir(), TEXT("Sub"))).Add(TEXT("nested.png"));

	FVandelLogCapture Log;
	TestEqual(TEXT("pictures deleted"), UVandelIconLibrary::ClearIconFiles(), 5);
	TArray<FString> Left;
	// Asks for files without directories, so Sub does not show up in the list. The names are
	// sorted because the file system promises no order.
	IFileManager::Get().FindFiles(Left, *FPaths::Combine(UVandelIconLibrary::GetIconDir(), TEXT("*")), true, false);
	Left.Sort();
	TestEqual(TEXT("what stays"), FString::Join(Left, TEXT(",")), FString(TEXT("intro.mp4,locked.png,notes.txt")));
	TestTrue(TEXT("sub-folders are not searched"),
		FPaths::FileExists(FPaths::Combine(UVandelIconLibrary::GetIconDir(), TEXT("Sub/nested.png"))));
	TestTrue(TEXT("log line"),
		Log.Contains(FString::Printf(TEXT("[Vandel] 清理图标: 5 张 (%s)"), *UVandelIconLibrary::GetIconDir())));
	// Made writable again, since a read-only file can resist a later deletion just as it resisted
	// the clearing above.
	FPlatformFileManager::Get().GetPlatformFile().SetReadOnly(*Locked, false);
	return true;
}

#endif
