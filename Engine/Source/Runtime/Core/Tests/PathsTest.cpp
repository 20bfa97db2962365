/*
 * Pins down the path functions of FPaths, first with tables of strings and then with files and
 * folders below the fixture's own folder. The plain tests work on text alone. Those built on the
 * fixture set the base, engine or project folder through FStandInPaths where a result depends on
 * it, because the FPaths getters take no folder as an argument. Such a setting has to be made
 * before the getter is called, and the expected paths are built with PathOf from the same fixture
 * folder.
 */
#include "FileTestFixture.h"
#include "Misc/Paths.h"

namespace
{
	// Adds nothing to the shared file fixture except a suite name for the path tests.
	class FPathsTest : public FFileTestBase
	{
	};

	TEST(Paths, SplitsPathsAtEitherSeparator)
	{
		struct FCase
		{
			const TCHAR* Path;
			// The text after the last separator of either kind.
			const TCHAR* Clean;
			// Clean without its last extension only: a.b.c gives a.b.
			const TCHAR* Base;
			// The text before the last separator, which is itself dropped; the separators inside
			// stay as they were given, so Dir\Sub keeps its backslash.
			const TCHAR* Folder;
			// Held without the dot. Dots in folder names do not count, so Dir.d/File has no
			// extension.
			const TCHAR* Extension;
			// Differs from Clean only when the path ends in a separator, which is passed over
			// first: Dir/Sub/ gives Sub.
			const TCHAR* Leaf;
		};
		const FCase Cases[] = {
			{TEXT("C:/Dir/File.txt"), TEXT("File.txt"), TEXT("File"), TEXT("C:/Dir"), TEXT("txt"), TEXT("File.txt")},
			{TEXT("Dir\\Sub\\a.b.c"), TEXT("a.b.c"), TEXT("a.b"), TEXT("Dir\\Sub"), TEXT("c"), TEXT("a.b.c")},
			{TEXT("Dir.d/File"), TEXT("File"), TEXT("File"), TEXT("Dir.d"), TEXT(""), TEXT("File")},
			{TEXT("NoSeparator"), TEXT("NoSeparator"), TEXT("NoSeparator"), TEXT(""), TEXT(""), TEXT("NoSeparator")},
			{TEXT("Dir/.gitignore"), TEXT(".gitignore"), TEXT(""), TEXT("Dir"), TEXT("gitignore"), TEXT(".gitignore")},
			{TEXT("Dir/Sub/"), TEXT(""), TEXT(""), TEXT("Dir/Sub"), TEXT(""), TEXT("Sub")},
			{TEXT("/Top"), TEXT("Top"), TEXT("Top"), TEXT(""), TEXT(""), TEXT("Top")},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.Path));
			EXPECT_EQ(FPaths::GetCleanFilename(Case.Path), Case.Clean);
			EXPECT_EQ(FPaths::GetBaseFilename(Case.Path), Case.Base);
			EXPECT_EQ(FPaths::GetPath(Case.Path), Case.Folder);
			EXPECT_EQ(FPaths::GetExtension(Case.Path), Case.Extension);
			// With true the dot comes along, but only where there is an extension: txt becomes
			// .txt, and a path without one must not yield a lone dot.
			EXPECT_EQ(FPaths::GetExtension(Case.Path, true),
				FString(*Case.Extension ? TEXT(".") : TEXT("")) + Case.Extension);
			EXPECT_EQ(FPaths::GetPathLeaf(Case.Path), Case.Leaf);
		}
		// Passing false keeps the folder and strips only the extension. The dot in Dir.d lies
		// before the last separator, so it must survive.
		EXPECT_EQ(FPaths::GetBaseFilename(TEXT("Dir.d/File"), false), TEXT("Dir.d/File"));
		EXPECT_EQ(FPaths::GetBaseFilename(TEXT("Dir\\File.txt"), false), TEXT("Dir\\File"));
	}

	TEST(Paths, ChangeExtensionLeavesExtensionlessPathsAloneWhileSetExtensionAddsOne)
	{
		struct FCase
		{
			const TCHAR* Path;
			// Works with or without its leading dot: png and .png both turn a/b.txt into a/b.png.
			// Only the last extension is replaced, so a/b.tar.gz with zip gives a/b.tar.zip.
			const TCHAR* NewExtension;
			// Differs from Set only where the path has no extension: a.d\b stays as it is here,
			// since its dot belongs to the folder, while Set becomes a.d\b.png.
			const TCHAR* Changed;
			const TCHAR* Set;
		};
		const FCase Cases[] = {
			{TEXT("a/b.txt"), TEXT("png"), TEXT("a/b.png"), TEXT("a/b.png")},
			{TEXT("a/b.txt"), TEXT(".png"), TEXT("a/b.png"), TEXT("a/b.png")},
			{TEXT("a/b"), TEXT("png"), TEXT("a/b"), TEXT("a/b.png")},
			{TEXT("a.d\\b"), TEXT("png"), TEXT("a.d\\b"), TEXT("a.d\\b.png")},
			{TEXT("a/b.tar.gz"), TEXT("zip"), TEXT("a/b.tar.zip"), TEXT("a/b.tar.zip")},
			{TEXT("a/b.txt"), TEXT(""), TEXT("a/b"), TEXT("a/b")},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(TCHAR_TO_UTF8(Case.Path));
			EXPECT_EQ(FPaths::ChangeExtension(Case.Path, Case.NewExtension), Case.Changed);
			EXPECT_EQ(FPaths::SetExtension(Case.Path, Case.NewExtension), Case.Set);
		}
	}

	TEST(Paths, CombinePutsOneSlashBetweenPartsAndSkipsEmptyOnes)
	{
		EXPECT_EQ(FPaths::Combine(TEXT("A"), TEXT("B")), TEXT("A/B"));
		EXPECT_EQ(FPaths::Combine(TEXT("A/"), TEXT("B")), TEXT("A/B"));
		EXPECT_EQ(FPaths::Combine(TEXT("A/"), TEXT("/B")), TEXT("A/B"));
		// A backslash already at the end counts as the separator and is kept, not rewritten.
		EXPECT_EQ(FPaths::Combine(TEXT("A\\"), TEXT("B")), TEXT("A\\B"));
		// A separator for the skipped part would make this /B/C, turning a relative path into a
		// rooted one.
		EXPECT_EQ(FPaths::Combine(TEXT(""), TEXT("B"), TEXT("C")), TEXT("B/C"));
		EXPECT_EQ(FPaths::Combine(FString(TEXT("A")), TEXT(""), FString(TEXT("C.txt"))), TEXT("A/C.txt"));
	}

	TEST(Paths, NormalizesSeparatorsAndFoldsRelativeComponents)
	{
		struct FCase
		{
			const TCHAR* Path;
			// NormalizeFilename only turns backslashes into slashes; a trailing one stays.
			const TCHAR* Filename;
			// NormalizeDirectoryName also drops the trailing slash, except where it is the root
			// itself: / and C:/ stay whole.
			const TCHAR* Directory;
		};
		const FCase NormalizeCases[] = {
			{TEXT("a\\b\\"), TEXT("a/b/"), TEXT("a/b")},
			{TEXT("a/b"), TEXT("a/b"), TEXT("a/b")},
			{TEXT("/"), TEXT("/"), TEXT("/")},
			{TEXT("C:\\"), TEXT("C:/"), TEXT("C:/")},
		};
		for (const FCase& Case : NormalizeCases)
		{
			// Both functions edit their argument in place, so each needs its own copy of the
			// input.
			FString Filename = Case.Path;
			FString Directory = Case.Path;
			FPaths::NormalizeFilename(Filename);
			FPaths::NormalizeDirectoryName(Directory);
			EXPECT_EQ(Filename, Case.Filename) << TCHAR_TO_UTF8(Case.Path);
			EXPECT_EQ(Directory, Case.Directory) << TCHAR_TO_UTF8(Case.Path);
		}

		struct FCollapseCase
		{
			const TCHAR* Path;
			// False when a .. would climb above the start of the path.
			bool bCollapses;
			// A failed collapse leaves the path untouched: /a/../../b is not left half folded as
			// /../b. A successful one also turns backslashes into slashes and keeps a trailing
			// separator.
			const TCHAR* Result;
		};
		const FCollapseCase CollapseCases[] = {
			{TEXT("a/b/../c"), true, TEXT("a/c")},
			{TEXT("/a/./b/"), true, TEXT("/a/b/")},
			{TEXT("a\\b\\..\\c\\"), true, TEXT("a/c/")},
			{TEXT("a/.."), true, TEXT("")},
			{TEXT("C:/x/../y"), true, TEXT("C:/y")},
			{TEXT("../a"), false, TEXT("../a")},
			{TEXT("/a/../../b"), false, TEXT("/a/../../b")},
		};
		for (const FCollapseCase& Case : CollapseCases)
		{
			FString Path = Case.Path;
			EXPECT_EQ(FPaths::CollapseRelativeDirectories(Path), Case.bCollapses) << TCHAR_TO_UTF8(Case.Path);
			EXPECT_EQ(Path, Case.Result) << TCHAR_TO_UTF8(Case.Path);
		}
	}

	TEST(Paths, IsRelativeKnowsRootsAndDrives)
	{
		EXPECT_TRUE(FPaths::IsRelative(TEXT("a/b")));
		EXPECT_TRUE(FPaths::IsRelative(TEXT("./a")));
		// With neither a root nor a drive in front, an empty path counts as relative.
		EXPECT_TRUE(FPaths::IsRelative(TEXT("")));
		EXPECT_FALSE(FPaths::IsRelative(TEXT("/a")));
		EXPECT_FALSE(FPaths::IsRelative(TEXT("\\a")));
		EXPECT_FALSE(FPaths::IsRelative(TEXT("C:/a")));
		EXPECT_FALSE(FPaths::IsRelative(TEXT("c:\\a")));
	}

	TEST_F(FPathsTest, RelativePathsAreTakenFromTheBaseFolder)
	{
		FStandInPaths::SetBaseDir(PathOf(TEXT("Root/Engine/Binaries")));
		// The folder was set without a trailing slash and comes back with one, so callers can
		// append a name directly.
		EXPECT_EQ(FPaths::BaseDir(), PathOf(TEXT("Root/Engine/Binaries/")));
		// Two steps up from Root/Engine/Binaries reach Root, and Project/x.txt is added there.
		EXPECT_EQ(FPaths::ConvertRelativePathToFull(TEXT("../../Project/x.txt")), PathOf(TEXT("Root/Project/x.txt")));
		EXPECT_EQ(FPaths::ConvertRelativePathToFull(TEXT("..\\..\\Project\\")), PathOf(TEXT("Root/Project/")));
		// A rooted path does not use the base folder but is still tidied: the double slash and the
		// . component go.
		EXPECT_EQ(FPaths::ConvertRelativePathToFull(TEXT("/q//r/./s")), TEXT("/q/r/s"));
		// Here the first argument takes the place of the base folder set above: one step up from
		// /base/dir/ is /base/.
		EXPECT_EQ(FPaths::ConvertRelativePathToFull(TEXT("/base/dir/"), TEXT("../other")), TEXT("/base/other"));
	}

	TEST_F(FPathsTest, RelativeToOtherPathsAndTheStandardForm)
	{
		struct FCase
		{
			const TCHAR* Path;
			// Only the part up to the last slash is used, so /a/d/ and /a/d/e.txt give the same
			// result. A folder therefore needs its trailing slash, or its own name is taken for a
			// file.
			const TCHAR* RelativeTo;
			// The common part is matched without regard to case or separator: \A\b against /a/
			// leaves b.
			const TCHAR* Result;
		};
		const FCase Cases[] = {
			{TEXT("/a/b/c.txt"), TEXT("/a/d/"), TEXT("../b/c.txt")},
			{TEXT("/a/b/c.txt"), TEXT("/a/d/e.txt"), TEXT("../b/c.txt")},
			{TEXT("/a/b/"), TEXT("/a/"), TEXT("b/")},
			{TEXT("\\A\\b"), TEXT("/a/"), TEXT("b")},
		};
		for (const FCase& Case : Cases)
		{
			FString Path = Case.Path;
			EXPECT_TRUE(FPaths::MakePathRelativeTo(Path, Case.RelativeTo));
			EXPECT_EQ(Path, Case.Result) << TCHAR_TO_UTF8(Case.Path);
		}

		FStandInPaths::SetEngineDir(PathOf(TEXT("Root/Engine")));
		FStandInPaths::SetBaseDir(PathOf(TEXT("Root/Engine/Binaries/Linux")));
		// The root is the parent of the engine folder, so it follows from SetEngineDir and not
		// from the base folder.
		EXPECT_EQ(FPaths::RootDir(), PathOf(TEXT("Root/")));
		FString InsideRoot = PathOf(TEXT("Root\\Project\\a.txt"));
		FPaths::MakeStandardFilename(InsideRoot);
		// A path below the root is rewritten relative to the base folder: three steps up from
		// Root/Engine/Binaries/Linux reach Root.
		EXPECT_EQ(InsideRoot, TEXT("../../../Project/a.txt"));
		FString OutsideRoot = PathOf(TEXT("Elsewhere/./a.txt"));
		FPaths::MakeStandardFilename(OutsideRoot);
		// Outside the root the path stays absolute and only loses its . component.
		EXPECT_EQ(OutsideRoot, PathOf(TEXT("Elsewhere/a.txt")));
	}

	TEST_F(FPathsTest, SamePathAndUnderDirectoryIgnoreCaseSeparatorsAndTrailingSlash)
	{
		// The relative path a/x/../b below is resolved against this folder before it is compared.
		FStandInPaths::SetBaseDir(Dir());
		EXPECT_TRUE(FPaths::IsSamePath(PathOf(TEXT("a/b/")), PathOf(TEXT("A\\B"))));
		EXPECT_TRUE(FPaths::IsSamePath(TEXT("a/x/../b"), PathOf(TEXT("a/b"))));
		EXPECT_FALSE(FPaths::IsSamePath(PathOf(TEXT("a/b")), PathOf(TEXT("a/c"))));
		EXPECT_TRUE(FPaths::IsUnderDirectory(PathOf(TEXT("a/b/c")), PathOf(TEXT("A/b/"))));
		// A folder counts as being under itself.
		EXPECT_TRUE(FPaths::IsUnderDirectory(PathOf(TEXT("a/b")), PathOf(TEXT("a/b"))));
		// The text a/bc starts with a/b, but a match has to end at a separator, so a plain prefix
		// test would be wrong here.
		EXPECT_FALSE(FPaths::IsUnderDirectory(PathOf(TEXT("a/bc")), PathOf(TEXT("a/b"))));
	}

	TEST_F(FPathsTest, ProjectFoldersFollowTheProjectDirectory)
	{
		FStandInPaths::SetProjectDir(PathOf(TEXT("Game")));
		EXPECT_EQ(FPaths::ProjectDir(), PathOf(TEXT("Game/")));
		EXPECT_EQ(FPaths::ProjectContentDir(), PathOf(TEXT("Game/Content/")));
		EXPECT_EQ(FPaths::ProjectConfigDir(), PathOf(TEXT("Game/Config/")));
		EXPECT_EQ(FPaths::ProjectSavedDir(), PathOf(TEXT("Game/Saved/")));
		EXPECT_EQ(FPaths::ProjectPluginsDir(), PathOf(TEXT("Game/Plugins/")));
		EXPECT_EQ(FPaths::ProjectLogDir(), PathOf(TEXT("Game/Saved/Logs/")));
		EXPECT_EQ(FPaths::GeneratedConfigDir(), PathOf(TEXT("Game/Saved/Config/")));

		// While the folder holds no .uproject file, the name is made from the folder's own: Game
		// gives Game.uproject.
		EXPECT_EQ(FPaths::GetProjectFilePath(), PathOf(TEXT("Game/Game.uproject")));
		WriteBytes(PathOf(TEXT("Game/Shooter.uproject")), "{}");
		// A .uproject file found on disk goes before the name made from the folder. Finding one
		// does not count as setting the path, as the next check shows.
		EXPECT_EQ(FPaths::GetProjectFilePath(), PathOf(TEXT("Game/Shooter.uproject")));
		EXPECT_FALSE(FPaths::IsProjectFilePathSet());

		// An explicit project file also moves the project folder, overriding SetProjectDir above.
		FPaths::SetProjectFilePath(PathOf(TEXT("Other\\Other.uproject")));
		EXPECT_TRUE(FPaths::IsProjectFilePathSet());
		EXPECT_EQ(FPaths::ProjectDir(), PathOf(TEXT("Other/")));
		EXPECT_EQ(FPaths::GetProjectFilePath(), PathOf(TEXT("Other/Other.uproject")));
	}

	TEST_F(FPathsTest, ARelativeProjectDirectoryStaysRelativeAndResolvesFromTheBaseFolder)
	{
		FStandInPaths::SetBaseDir(PathOf(TEXT("Engine/Binaries/Linux")));
		// Three steps up from Engine/Binaries/Linux lead back to the fixture's folder, where Game
		// lies.
		FStandInPaths::SetProjectDir(TEXT("..\\..\\..\\Game"));
		EXPECT_EQ(FPaths::ProjectDir(), TEXT("../../../Game/"));
		EXPECT_EQ(FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir()), PathOf(TEXT("Game/Content/")));
		WriteBytes(PathOf(TEXT("Game/Content/a.txt")), "x");
		// The existence check has to resolve the relative path from the base folder set above to
		// find the file just written.
		EXPECT_TRUE(FPaths::FileExists(FPaths::ProjectContentDir() + TEXT("a.txt")));
	}

	TEST_F(FPathsTest, EngineDirectoryDefaultsToTheStandInEngine)
	{
		// No engine folder is set here, so this holds only while no setting from another test is
		// in force.
		EXPECT_TRUE(FPaths::EngineDir().EndsWith(TEXT("/Engine/"), ESearchCase::CaseSensitive));
		EXPECT_TRUE(FPaths::DirectoryExists(FPaths::EngineDir() + TEXT("Source/Runtime/Core")));
		EXPECT_EQ(FPaths::EngineConfigDir(), FPaths::EngineDir() + TEXT("Config/"));
		EXPECT_EQ(FPaths::RootDir() + TEXT("Engine/"), FPaths::EngineDir());
	}

	TEST_F(FPathsTest, FileAndDirectoryExistenceAreDistinct)
	{
		WriteBytes(PathOf(TEXT("Folder/File.txt")), "x");
		EXPECT_TRUE(FPaths::FileExists(PathOf(TEXT("Folder\\File.txt"))));
		// Each check answers for its own kind only: a file is not a directory, and below a
		// directory is not a file.
		EXPECT_FALSE(FPaths::DirectoryExists(PathOf(TEXT("Folder/File.txt"))));
		EXPECT_TRUE(FPaths::DirectoryExists(PathOf(TEXT("Folder\\"))));
		EXPECT_FALSE(FPaths::FileExists(PathOf(TEXT("Folder"))));
		EXPECT_FALSE(FPaths::FileExists(PathOf(TEXT("Missing.txt"))));
	}

	TEST_F(FPathsTest, TempFilenamesAreFreshNames)
	{
		const FString First = FPaths::CreateTempFilename(*Dir(), TEXT("Pre"), TEXT(".tmp"));
		const FString Second = FPaths::CreateTempFilename(*Dir(), TEXT("Pre"), TEXT(".tmp"));
		EXPECT_NE(First, Second);
		EXPECT_EQ(FPaths::GetPath(First), Dir());
		const FString Name = FPaths::GetCleanFilename(First);
		EXPECT_TRUE(Name.StartsWith(TEXT("Pre"), ESearchCase::CaseSensitive));
		EXPECT_TRUE(Name.EndsWith(TEXT(".tmp"), ESearchCase::CaseSensitive));
		// The prefix has 3 characters, the varying part 32 and the extension 4, which makes 39.
		EXPECT_EQ(Name.Len(), 3 + 32 + 4);
		// Only a name is made; creating the file is left to the caller.
		EXPECT_FALSE(Exists(First));
	}
}
