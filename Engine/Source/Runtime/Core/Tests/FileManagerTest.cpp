/*
 * Exercises the file manager, the platform file layer beneath it and the string and array helpers
 * on real files in a temporary folder. A typical test prepares files through the fixture's raw
 * byte access, calls one of these layers, then checks the return value and the bytes left on disk,
 * so a call that fails but has already done damage is caught too. Faults such as a file in use or
 * a full disk are registered by path, and both they and the base folder are static state that the
 * fixture's TearDown resets. Copy and Move take the destination first and the source second.
 */
#include "FileTestFixture.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/Archive.h"
#include "Templates/UniquePtr.h"

#include <unistd.h>

namespace
{
	class FFileManagerTest : public FFileTestBase
	{
	protected:
		// Both are references to process-wide objects the fixture does not own, so nothing set
		// through them is undone unless a test or TearDown does it.
		IFileManager& FileManager = IFileManager::Get();
		IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();

		// Creates missing parent folders and truncates an existing file, because WriteBytes does
		// both. The returned path is the full one, ready for any of the layers.
		FString MakeFile(const TCHAR* Relative, const std::string& Bytes = "data")
		{
			const FString Path = PathOf(Relative);
			WriteBytes(Path, Bytes);
			return Path;
		}

		// The bytes have to be written before the flag is set. The default "kept" differs from
		// MakeFile's "data", so a later read tells whether the file survived or was replaced.
		FString MakeReadOnlyFile(const TCHAR* Relative, const std::string& Bytes = "kept")
		{
			const FString Path = MakeFile(Relative, Bytes);
			EXPECT_TRUE(PlatformFile.SetReadOnly(*Path, true));
			return Path;
		}
	};

	// Windows keeps a read-only file even from an administrator; these run as root in CI, where permission bits alone stop nothing.
	TEST_F(FFileManagerTest, ReadOnlyFilesResistWritesDeletesAndReplacementUnlessAskedOtherwise)
	{
		const FString ReadOnly = MakeReadOnlyFile(TEXT("ro.txt"));
		EXPECT_TRUE(FileManager.IsReadOnly(*ReadOnly));
		EXPECT_TRUE(FileManager.GetStatData(*ReadOnly).bIsReadOnly);

		EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("new"), *ReadOnly));
		// The smart pointer takes ownership, so a handle that is returned against expectation is
		// still closed.
		EXPECT_TRUE(TUniquePtr<IFileHandle>(PlatformFile.OpenWrite(*ReadOnly)) == nullptr);
		EXPECT_FALSE(PlatformFile.DeleteFile(*ReadOnly));
		EXPECT_FALSE(FileManager.Delete(*ReadOnly, false, false, true));
		// The source is created inside the argument list and stays on disk, because a refused copy
		// leaves it alone; the forced copy further down uses it again. The same goes for moved.txt
		// on the next line.
		EXPECT_EQ(FileManager.Copy(*ReadOnly, *MakeFile(TEXT("src.txt"))), COPY_Fail);
		EXPECT_FALSE(FileManager.Move(*ReadOnly, *MakeFile(TEXT("moved.txt"))));
		EXPECT_EQ(ReadBytes(ReadOnly), "kept");

		// The last two arguments ask for replacement and for overriding read-only. Attributes are
		// not requested, so the result holds "data" and is writable.
		EXPECT_EQ(FileManager.Copy(*ReadOnly, *PathOf(TEXT("src.txt")), true, true), COPY_OK);
		EXPECT_EQ(ReadBytes(ReadOnly), "data");
		EXPECT_FALSE(FileManager.IsReadOnly(*ReadOnly));

		const FString Second = MakeReadOnlyFile(TEXT("ro2.txt"));
		EXPECT_TRUE(FileManager.Move(*Second, *PathOf(TEXT("moved.txt")), true, true));
		EXPECT_EQ(ReadBytes(Second), "data");

		const FString Third = MakeReadOnlyFile(TEXT("ro3.txt"));
		// The flags are, in order: the file need not exist, delete it even if read-only, and stay
		// quiet. Only the middle one differs from the refused Delete above.
		EXPECT_TRUE(FileManager.Delete(*Third, false, true, true));
		EXPECT_FALSE(Exists(Third));

		const FString Fourth = MakeReadOnlyFile(TEXT("ro4.txt"));
		// Opening for writing without the append flag discards the old content, which is why the
		// file ends up as the single byte "z" and not "zept".
		TUniquePtr<FArchive> Writer(FileManager.CreateFileWriter(*Fourth, FILEWRITE_EvenIfReadOnly));
		ASSERT_TRUE(Writer != nullptr);
		uint8 Byte = 'z';
		*Writer << Byte;
		// Close comes before the read because written bytes may sit in the archive until then, and
		// its result is the last chance to learn of a failed write.
		EXPECT_TRUE(Writer->Close());
		EXPECT_EQ(ReadBytes(Fourth), "z");
	}

	TEST_F(FFileManagerTest, ReadOnlyFilesCanBeReadMovedAndMadeWritableAgain)
	{
		const FString ReadOnly = MakeReadOnlyFile(TEXT("ro.txt"));
		FString Text;
		EXPECT_TRUE(FFileHelper::LoadFileToString(Text, *ReadOnly));
		EXPECT_EQ(Text, TEXT("kept"));

		// Sub does not exist yet, so Move has to create the destination's parent. A read-only
		// source is no obstacle, and the flag travels with the file.
		const FString Moved = PathOf(TEXT("Sub/moved.txt"));
		EXPECT_TRUE(FileManager.Move(*Moved, *ReadOnly));
		EXPECT_TRUE(FileManager.IsReadOnly(*Moved));

		EXPECT_TRUE(PlatformFile.SetReadOnly(*Moved, false));
		EXPECT_FALSE(FileManager.IsReadOnly(*Moved));
		EXPECT_TRUE(FFileHelper::SaveStringToFile(TEXT("new"), *Moved));
		// A missing file counts as not read-only; the answer gives no hint that the file is
		// absent.
		EXPECT_FALSE(FileManager.IsReadOnly(*PathOf(TEXT("missing.txt"))));
	}

	TEST_F(FFileManagerTest, BackslashesWorkAsSeparators)
	{
		// On Unix a backslash is an ordinary file name character, so without conversion this would
		// make one folder with backslashes in its name. Checking through forward slashes shows
		// that real nested folders were made.
		const FString Deep = Dir() + TEXT("\\A\\B\\C");
		EXPECT_TRUE(FileManager.MakeDirectory(*Deep, true));
		EXPECT_TRUE(FileManager.DirectoryExists(*PathOf(TEXT("A/B/C"))));
		EXPECT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), *(Deep + TEXT("\\f.txt"))));
		EXPECT_TRUE(FileManager.FileExists(*PathOf(TEXT("A/B/C/f.txt"))));
		EXPECT_EQ(FileManager.FileSize(*(Deep + TEXT("\\f.txt"))), 1);

		TArray<FString> Found;
		// The pattern is in upper case and the file in lower case, so this covers separators and
		// case-blind matching together. Results are bare names without the folder.
		FileManager.FindFiles(Found, *(Dir() + TEXT("\\A\\B\\C\\*.TXT")), true, false);
		EXPECT_EQ(Found, TArray<FString>({TEXT("f.txt")}));
		EXPECT_TRUE(FileManager.Move(*(Dir() + TEXT("\\A\\g.txt")), *(Deep + TEXT("\\f.txt"))));
		EXPECT_TRUE(Exists(PathOf(TEXT("A/g.txt"))));
	}

	TEST_F(FFileManagerTest, FindFilesMatchesWildcardsWithoutCase)
	{
		// Sub/deep.uasset must never show up below, since FindFiles looks at one folder only.
		for (const TCHAR* Name :
			{TEXT("A.UASSET"), TEXT("b.uasset"), TEXT("c.txt"), TEXT("ab.txt"), TEXT("Sub/deep.uasset")})
		{
			MakeFile(Name);
		}
		// A folder that looks like an asset file: only the two flags, not the name, may decide
		// whether it is listed.
		PlatformFile.CreateDirectory(*PathOf(TEXT("d.uasset")));

		struct FCase
		{
			const TCHAR* Pattern;
			bool bFiles;
			bool bDirectories;
			TArray<FString> Expected;
		};
		// Matching ignores case, but results are sorted by character code: "Sub" precedes
		// "d.uasset" because 'S' is 83 and 'd' is 100. The "?" stands for exactly one character,
		// so "?.txt" finds c.txt and not ab.txt.
		const FCase Cases[] = {
			{TEXT("*.uasset"), true, false, {TEXT("A.UASSET"), TEXT("b.uasset")}},
			{TEXT("*.UAsset"), false, true, {TEXT("d.uasset")}},
			{TEXT("?.txt"), true, false, {TEXT("c.txt")}},
			{TEXT("a*"), true, true, {TEXT("A.UASSET"), TEXT("ab.txt")}},
			{TEXT("*.*"), true, false, {TEXT("A.UASSET"), TEXT("ab.txt"), TEXT("b.uasset"), TEXT("c.txt")}},
			{TEXT("*"), false, true, {TEXT("Sub"), TEXT("d.uasset")}},
			{TEXT("C.TXT"), true, false, {TEXT("c.txt")}},
			{TEXT("*.sav"), true, true, {}},
		};
		for (const FCase& Case : Cases)
		{
			TArray<FString> Found;
			FileManager.FindFiles(Found, *PathOf(Case.Pattern), Case.bFiles, Case.bDirectories);
			// The pattern is added to the message because every case fails on this same line.
			EXPECT_EQ(Found, Case.Expected) << TCHAR_TO_UTF8(Case.Pattern);
		}

		// FindFiles adds to the array and does not clear it, so a caller that reuses an array
		// keeps its earlier entries.
		TArray<FString> Appended = {TEXT("earlier")};
		FileManager.FindFiles(Appended, *PathOf(TEXT("c.*")), true, false);
		EXPECT_EQ(Appended, TArray<FString>({TEXT("earlier"), TEXT("c.txt")}));

		TArray<FString> ByExtension;
		// This overload takes a folder and an extension, here with its leading dot, and returns
		// files only: the folder d.uasset is absent.
		FileManager.FindFiles(ByExtension, *Dir(), TEXT(".uasset"));
		EXPECT_EQ(ByExtension, TArray<FString>({TEXT("A.UASSET"), TEXT("b.uasset")}));

		TArray<FString> Missing;
		FileManager.FindFiles(Missing, *PathOf(TEXT("NoSuchFolder/*")), true, true);
		EXPECT_TRUE(Missing.IsEmpty());
	}

	TEST_F(FFileManagerTest, FindFilesRecursiveBuildsPathsFromTheStartFolderAsGiven)
	{
		for (const TCHAR* Name : {TEXT("Root/z.uasset"), TEXT("Root/a.txt"), TEXT("Root/B/b.UASSET"),
				 TEXT("Root/B/C/c.uasset"), TEXT("Root/A/a.uasset")})
		{
			MakeFile(Name);
		}
		// Backslashes and a trailing separator are deliberate: results must begin with the start
		// folder exactly as spelled here, and only the part below it is joined with "/".
		const FString Start = Dir() + TEXT("\\Root\\");

		// Unlike FindFiles, the recursive search empties the array by default, so the seeded entry
		// must vanish. Files directly in the start folder come first, which puts z.uasset ahead of
		// A/a.uasset.
		TArray<FString> Found = {TEXT("cleared")};
		FileManager.FindFilesRecursive(Found, *Start, TEXT("*.uasset"), true, false);
		EXPECT_EQ(Found,
			TArray<FString>({Start + TEXT("z.uasset"), Start + TEXT("A/a.uasset"), Start + TEXT("B/b.UASSET"),
				Start + TEXT("B/C/c.uasset")}));

		// The final false turns clearing off, so the seeded entry stays in front. The start folder
		// has no trailing separator this time, and one is inserted in each result.
		TArray<FString> Folders = {TEXT("kept")};
		FileManager.FindFilesRecursive(Folders, *PathOf(TEXT("Root")), TEXT("*"), false, true, false);
		EXPECT_EQ(Folders,
			TArray<FString>({TEXT("kept"), PathOf(TEXT("Root/A")), PathOf(TEXT("Root/B")), PathOf(TEXT("Root/B/C"))}));
	}

	TEST_F(FFileManagerTest, IterationVisitsEntriesInNameOrderAndFoldersBeforeTheirContents)
	{
		for (const TCHAR* Name : {TEXT("T/b.txt"), TEXT("T/a/x.txt"), TEXT("T/c/y.txt"), TEXT("T/0.txt")})
		{
			MakeFile(Name, "12345");
		}
		TArray<FString> Visited;
		// All entries of T are visited before any subfolder is entered, so a/x.txt comes after c/
		// and not straight after a/. Returning true from the visitor means carry on.
		EXPECT_TRUE(FileManager.IterateDirectoryRecursively(*PathOf(TEXT("T")),
			[&Visited, this](const TCHAR* Entry, bool bIsDirectory)
		{
			FString Relative = Entry;
			Relative.RemoveFromStart(PathOf(TEXT("T/")));
			Visited.Add(Relative + (bIsDirectory ? TEXT("/") : TEXT("")));
			return true;
		}));
		EXPECT_EQ(Visited,
			TArray<FString>({TEXT("0.txt"), TEXT("a/"), TEXT("b.txt"), TEXT("c/"), TEXT("a/x.txt"), TEXT("c/y.txt")}));

		// The visitor returns 1 < 2, then 2 < 2, so it stops the walk at the second of four
		// entries. Stopping early makes the whole call return false, the same result as for a
		// missing folder.
		int32 Visits = 0;
		EXPECT_FALSE(
			FileManager.IterateDirectory(*PathOf(TEXT("T")), [&Visits](const TCHAR*, bool) { return ++Visits < 2; }));
		EXPECT_EQ(Visits, 2);

		TArray<int64> Sizes;
		EXPECT_TRUE(
			FileManager.IterateDirectoryStat(*PathOf(TEXT("T")), [&Sizes](const TCHAR*, const FFileStatData& Stat)
		{
			Sizes.Add(Stat.FileSize);
			return Stat.bIsValid;
		}));
		// In name order the entries are 0.txt, a, b.txt and c. Files report their five bytes and
		// folders report -1.
		EXPECT_EQ(Sizes, TArray<int64>({5, -1, 5, -1}));
		EXPECT_FALSE(FileManager.IterateDirectory(*PathOf(TEXT("Missing")), [](const TCHAR*, bool) { return true; }));
	}

	TEST_F(FFileManagerTest, DeleteCopyAndMoveFollowTheirFlags)
	{
		const FString Missing = PathOf(TEXT("missing.txt"));
		// The second argument demands that the file exists. Without it, deleting something already
		// gone counts as success.
		EXPECT_TRUE(FileManager.Delete(*Missing, false, false, true));
		EXPECT_FALSE(FileManager.Delete(*Missing, true, false, true));

		const FString Source = MakeFile(TEXT("src.txt"), "source");
		const FString Existing = MakeFile(TEXT("existing.txt"), "existing");
		EXPECT_EQ(FileManager.Copy(*Existing, *Source, false), COPY_Fail);
		EXPECT_EQ(ReadBytes(Existing), "existing");
		// Copy creates the missing folders New and New/Folder on the way.
		EXPECT_EQ(FileManager.Copy(*PathOf(TEXT("New/Folder/copy.txt")), *Source), COPY_OK);
		EXPECT_EQ(ReadBytes(PathOf(TEXT("New/Folder/copy.txt"))), "source");
		// Opening the destination first would truncate the source when both are the same file, so
		// the copy has to be refused before anything is opened; the next check confirms the bytes
		// survived.
		EXPECT_EQ(FileManager.Copy(*Source, *Source), COPY_Fail);
		EXPECT_EQ(ReadBytes(Source), "source");
		EXPECT_EQ(FileManager.Copy(*PathOf(TEXT("x.txt")), *Missing), COPY_Fail);

		EXPECT_FALSE(FileManager.Move(*Existing, *Source, false));
		EXPECT_TRUE(FileManager.Move(*Existing, *Source));
		EXPECT_EQ(ReadBytes(Existing), "source");
		EXPECT_FALSE(Exists(Source));
		// Source was moved away above, so its name is free and only the missing source can cause
		// this failure.
		EXPECT_FALSE(FileManager.Move(*Source, *Missing));
	}

	TEST_F(FFileManagerTest, CopyWithAttributesKeepsReadOnlyAndTimeStamp)
	{
		const FString Source = MakeReadOnlyFile(TEXT("src.txt"));
		// The 123 milliseconds matter: a time stamp cut to whole seconds would fail the comparison
		// at the end.
		const FDateTime Stamp(2021, 6, 7, 8, 9, 10, 123);
		EXPECT_TRUE(FileManager.SetTimeStamp(*Source, Stamp));

		// A plain copy does not inherit the read-only flag. The later one asks for attributes
		// through its fifth argument and gets both the flag and the time stamp.
		EXPECT_EQ(FileManager.Copy(*PathOf(TEXT("plain.txt")), *Source), COPY_OK);
		EXPECT_FALSE(FileManager.IsReadOnly(*PathOf(TEXT("plain.txt"))));
		EXPECT_EQ(FileManager.Copy(*PathOf(TEXT("attrs.txt")), *Source, true, false, true), COPY_OK);
		EXPECT_TRUE(FileManager.IsReadOnly(*PathOf(TEXT("attrs.txt"))));
		EXPECT_EQ(FileManager.GetTimeStamp(*PathOf(TEXT("attrs.txt"))), Stamp);
	}

	TEST_F(FFileManagerTest, SizesAndTimeStampsOfFilesFoldersAndMissingPaths)
	{
		const FString File = MakeFile(TEXT("f.bin"), std::string(1000, 'x'));
		EXPECT_EQ(FileManager.FileSize(*File), 1000);
		// The size is -1 for a folder as well as for a missing path, so callers cannot tell the
		// two apart by size, nor mistake either for an empty file.
		EXPECT_EQ(FileManager.FileSize(*Dir()), -1);
		EXPECT_EQ(FileManager.FileSize(*PathOf(TEXT("missing"))), -1);

		const FDateTime Stamp(2019, 12, 31, 23, 59, 58, 765);
		EXPECT_TRUE(FileManager.SetTimeStamp(*File, Stamp));
		EXPECT_EQ(FileManager.GetTimeStamp(*File), Stamp);
		EXPECT_EQ(FileManager.GetStatData(*File).ModificationTime, Stamp);
		// The earliest possible date stands for "no such file", so a comparison by age treats a
		// missing file as older than any other.
		EXPECT_EQ(FileManager.GetTimeStamp(*PathOf(TEXT("missing"))), FDateTime::MinValue());
		EXPECT_FALSE(FileManager.SetTimeStamp(*PathOf(TEXT("missing")), Stamp));

		const FFileStatData Missing = FileManager.GetStatData(*PathOf(TEXT("missing")));
		EXPECT_FALSE(Missing.bIsValid);
		const FFileStatData Folder = FileManager.GetStatData(*Dir());
		EXPECT_TRUE(Folder.bIsValid);
		EXPECT_TRUE(Folder.bIsDirectory);
	}

	TEST_F(FFileManagerTest, CreationTimeComesFromTheFileSystemUnlessATestSetsIt)
	{
		const FString File = MakeFile(TEXT("f.sav"));
		const FFileStatData Real = FileManager.GetStatData(*File);
		// Only a lower bound can be checked, since the real creation time depends on when the test
		// runs.
		EXPECT_GT(Real.CreationTime, FDateTime(2020, 1, 1));

		const FDateTime Injected(2001, 2, 3, 4, 5, 6);
		// The path is given with a backslash and in upper case, yet applies to f.sav, so injected
		// settings are matched without regard to case or separator. Clear then uses the normal
		// spelling and brings back the real time.
		FFileFaultInjection::SetCreationTime(Dir() + TEXT("\\F.SAV"), Injected);
		EXPECT_EQ(FileManager.GetStatData(*File).CreationTime, Injected);
		FFileFaultInjection::Clear(File);
		EXPECT_EQ(FileManager.GetStatData(*File).CreationTime, Real.CreationTime);
	}

	TEST_F(FFileManagerTest, DirectoriesAreMadeAndDeletedAsTrees)
	{
		// Without the tree flag the parent P must already exist. With it the call makes both
		// levels, and repeating it on an existing folder succeeds.
		EXPECT_FALSE(FileManager.MakeDirectory(*PathOf(TEXT("P/Q")), false));
		EXPECT_TRUE(FileManager.MakeDirectory(*PathOf(TEXT("P/Q")), true));
		EXPECT_TRUE(FileManager.MakeDirectory(*PathOf(TEXT("P/Q")), true));
		MakeFile(TEXT("P/Q/file.txt"));
		MakeReadOnlyFile(TEXT("P/ro.txt"));
		// A file in the middle of the path cannot become a folder, so even tree creation fails.
		EXPECT_FALSE(FileManager.MakeDirectory(*PathOf(TEXT("P/ro.txt/R")), true));

		EXPECT_FALSE(FileManager.DeleteDirectory(*PathOf(TEXT("P"))));
		// The second argument requires the folder to exist and the third deletes its contents. The
		// tree delete also takes the read-only ro.txt, which a plain file delete would refuse.
		EXPECT_TRUE(FileManager.DeleteDirectory(*PathOf(TEXT("P")), true, true));
		EXPECT_FALSE(Exists(PathOf(TEXT("P"))));
		EXPECT_TRUE(FileManager.DeleteDirectory(*PathOf(TEXT("P"))));
		EXPECT_FALSE(FileManager.DeleteDirectory(*PathOf(TEXT("P")), true));
	}

	TEST_F(FFileManagerTest, AFileInUseCannotBeWrittenDeletedOrMovedButCanBeRead)
	{
		const FString InUse = MakeFile(TEXT("busy.log"), "busy");
		const FString Other = MakeFile(TEXT("other.txt"), "other");
		// The mark acts only on the layers being tested. ReadBytes and Exists use the standard
		// library and still see the real file.
		FFileFaultInjection::MarkInUse(InUse);

		EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("new"), *InUse));
		EXPECT_FALSE(FileManager.Delete(*InUse, false, true, true));
		EXPECT_FALSE(FileManager.Move(*PathOf(TEXT("away.log")), *InUse));
		// The flags that override replacement and read-only do not override use. Other must also
		// survive, because a failed move may not lose its source.
		EXPECT_FALSE(FileManager.Move(*InUse, *Other, true, true));
		EXPECT_EQ(FileManager.Copy(*InUse, *Other, true, true), COPY_Fail);
		EXPECT_EQ(ReadBytes(InUse), "busy");
		EXPECT_TRUE(Exists(Other));

		FString Text;
		EXPECT_TRUE(FFileHelper::LoadFileToString(Text, *InUse));
		EXPECT_EQ(Text, TEXT("busy"));
		EXPECT_EQ(FileManager.Copy(*PathOf(TEXT("copy.log")), *InUse), COPY_OK);

		// Deleting after the marks are cleared shows that the mark alone caused the refusals.
		FFileFaultInjection::ClearAll();
		EXPECT_TRUE(FileManager.Delete(*InUse));
	}

	// The platform layer will not overwrite; the file manager's Move removes an existing destination, then moves.
	TEST_F(FFileManagerTest, MoveRemovesAnExistingDestinationThenMoves)
	{
		const FString Source = MakeFile(TEXT("src.txt"), "new");
		const FString Existing = MakeFile(TEXT("existing.txt"), "old");
		EXPECT_FALSE(PlatformFile.MoveFile(*Existing, *Source));
		EXPECT_EQ(ReadBytes(Existing), "old");
		EXPECT_EQ(ReadBytes(Source), "new");
		// An existence check that follows links reports a dangling link as absent, and a plain
		// POSIX rename would then replace the link. The name still counts as taken, so MoveFile
		// has to refuse.
		ASSERT_EQ(::symlink(TCHAR_TO_UTF8(*PathOf(TEXT("Missing"))), TCHAR_TO_UTF8(*PathOf(TEXT("Dangling")))), 0);
		EXPECT_FALSE(PlatformFile.MoveFile(*PathOf(TEXT("Dangling")), *Source));
		EXPECT_TRUE(PlatformFile.MoveFile(*PathOf(TEXT("fresh.txt")), *Source));
		// Moves the file back, because the checks below need Source in place.
		EXPECT_TRUE(PlatformFile.MoveFile(*Source, *PathOf(TEXT("fresh.txt"))));

		EXPECT_FALSE(FileManager.Move(*Existing, *Source, false));
		EXPECT_EQ(ReadBytes(Existing), "old");
		const FString ReadOnly = MakeReadOnlyFile(TEXT("ro.txt"));
		// The refusal must come before the destination is removed; otherwise "kept" would be gone
		// although the move failed.
		EXPECT_FALSE(FileManager.Move(*ReadOnly, *Source));
		EXPECT_EQ(ReadBytes(ReadOnly), "kept");
		EXPECT_TRUE(FileManager.Move(*Existing, *Source));
		EXPECT_EQ(ReadBytes(Existing), "new");
		EXPECT_FALSE(Exists(Source));
	}

	TEST_F(FFileManagerTest, AMoveThatFailsAfterTheRemovalLeavesNoDestinationOnce)
	{
		const FString Source = MakeFile(TEXT("src.txt"), "new");
		const FString Existing = MakeFile(TEXT("existing.txt"), "old");
		// The fault strikes between removing the old destination and moving the source: "old" is
		// lost, while "new" is still under its source name. It fires once, so the identical second
		// Move succeeds.
		FFileFaultInjection::FailMoveAfterRemoval(Existing);
		EXPECT_FALSE(FileManager.Move(*Existing, *Source));
		EXPECT_FALSE(Exists(Existing));
		EXPECT_EQ(ReadBytes(Source), "new");
		EXPECT_TRUE(FileManager.Move(*Existing, *Source));
		EXPECT_EQ(ReadBytes(Existing), "new");

		// Onto a free name the fault fails the move all the same, once.
		const FString Free = PathOf(TEXT("free.txt"));
		FFileFaultInjection::FailMoveAfterRemoval(Free);
		EXPECT_FALSE(FileManager.Move(*Free, *Existing));
		EXPECT_FALSE(Exists(Free));
		EXPECT_TRUE(FileManager.Move(*Free, *Existing));
		EXPECT_EQ(ReadBytes(Free), "new");
	}

	TEST_F(FFileManagerTest, UnreadableFilesAndUncreatableFoldersFail)
	{
		const FString Unreadable = MakeFile(TEXT("locked.bin"));
		FFileFaultInjection::MarkUnreadable(Unreadable);
		TArray<uint8> Bytes;
		EXPECT_FALSE(FFileHelper::LoadFileToArray(Bytes, *Unreadable));
		EXPECT_TRUE(FileManager.CreateFileReader(*Unreadable) == nullptr);
		EXPECT_EQ(FileManager.Copy(*PathOf(TEXT("copy.bin")), *Unreadable), COPY_Fail);
		// A copy whose source cannot be opened must not leave an empty destination behind.
		EXPECT_FALSE(Exists(PathOf(TEXT("copy.bin"))));
		EXPECT_TRUE(FileManager.FileExists(*Unreadable));

		FFileFaultInjection::FailDirectoryCreation(PathOf(TEXT("Out/Blocked")));
		// Folders are made from the top down: Out succeeds, Blocked fails and Deeper is never
		// reached. Parents already made are not rolled back, as the last check shows.
		EXPECT_FALSE(FileManager.MakeDirectory(*PathOf(TEXT("Out/Blocked/Deeper")), true));
		EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("x"), *PathOf(TEXT("Out/Blocked/f.txt"))));
		EXPECT_TRUE(FileManager.DirectoryExists(*PathOf(TEXT("Out"))));
	}

	TEST_F(FFileManagerTest, AWriteThatFailsPartWayLeavesNoFileBehind)
	{
		const FString Target = PathOf(TEXT("full.bin"));
		// Four bytes are allowed: the ten characters fail and the partial file is removed, while
		// "0123" fits exactly and succeeds.
		FFileFaultInjection::FailWrites(Target, 4);
		EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("0123456789"), *Target));
		EXPECT_FALSE(Exists(Target));
		EXPECT_TRUE(FFileHelper::SaveStringToFile(TEXT("0123"), *Target));
		EXPECT_EQ(ReadBytes(Target), "0123");

		const FString Copy = PathOf(TEXT("copy.bin"));
		FFileFaultInjection::FailWrites(Copy);
		EXPECT_EQ(FileManager.Copy(*Copy, *MakeFile(TEXT("src.bin"), "source")), COPY_Fail);
		EXPECT_FALSE(Exists(Copy));

		// Opening succeeds even though writes to this path fail. The error appears as soon as the
		// value is written, and Close reports it again.
		TUniquePtr<FArchive> Writer(FileManager.CreateFileWriter(*Copy));
		ASSERT_TRUE(Writer != nullptr);
		int32 Value = 7;
		*Writer << Value;
		EXPECT_TRUE(Writer->IsError());
		EXPECT_FALSE(Writer->Close());
	}

	TEST_F(FFileManagerTest, WritesBelowAFolderWhoseWritesFailFailAsOnAFullDisk)
	{
		const FString Kept = MakeFile(TEXT("Full/kept.txt"), "kept");
		// A limit on a folder covers everything below it, including Sub, which does not exist yet.
		// Four bytes exceed the limit of two, while "01" just fits even after the earlier
		// failures, so those use up no allowance.
		FFileFaultInjection::FailWrites(PathOf(TEXT("Full")), 2);
		EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("0123"), *PathOf(TEXT("Full/Sub/new.txt"))));
		EXPECT_FALSE(Exists(PathOf(TEXT("Full/Sub/new.txt"))));
		EXPECT_EQ(FileManager.Copy(*PathOf(TEXT("Full/copy.txt")), *Kept), COPY_Fail);
		EXPECT_TRUE(FFileHelper::SaveStringToFile(TEXT("01"), *PathOf(TEXT("Full/short.txt"))));
		EXPECT_TRUE(FFileHelper::SaveStringToFile(TEXT("0123"), *PathOf(TEXT("Elsewhere/new.txt"))));
		EXPECT_EQ(ReadBytes(Kept), "kept");
	}

	TEST_F(FFileManagerTest, FileArchivesReadBackWhatWasWritten)
	{
		const FString Path = PathOf(TEXT("Archive/data.bin"));
		{
			TUniquePtr<FArchive> Writer(FileManager.CreateFileWriter(*Path));
			ASSERT_TRUE(Writer != nullptr);
			EXPECT_TRUE(Writer->IsSaving());
			int32 Number = 42;
			FString Text = TEXT("hello");
			*Writer << Number << Text;
			EXPECT_TRUE(Writer->Close());
		}
		EXPECT_TRUE(FileManager.CreateFileWriter(*Path, FILEWRITE_NoReplaceExisting) == nullptr);

		TUniquePtr<FArchive> Reader(FileManager.CreateFileReader(*Path));
		ASSERT_TRUE(Reader != nullptr);
		EXPECT_TRUE(Reader->IsLoading());
		// The number takes 4 bytes and the string a 4-byte length plus 6 characters, "hello" and
		// its terminator at one byte each: 14 in all.
		EXPECT_EQ(Reader->TotalSize(), 4 + 4 + 6);
		int32 Number = 0;
		FString Text;
		*Reader << Number << Text;
		EXPECT_EQ(Number, 42);
		EXPECT_EQ(Text, TEXT("hello"));
		EXPECT_TRUE(Reader->AtEnd());
		EXPECT_TRUE(Reader->Close());

		Reader.Reset(FileManager.CreateFileReader(*Path));
		// From offset 12 only 2 of the 14 bytes remain, too few for an int32. The value starts at
		// 5 so that the zero afterwards proves the failed read cleared it.
		Reader->Seek(12);
		int32 PastEnd = 5;
		*Reader << PastEnd;
		EXPECT_EQ(PastEnd, 0);
		EXPECT_TRUE(Reader->IsError());
		EXPECT_TRUE(FileManager.CreateFileReader(*PathOf(TEXT("missing"))) == nullptr);
	}

	TEST_F(FFileManagerTest, PlatformFileHandlesSeekReadAndAppend)
	{
		const FString Path = MakeFile(TEXT("h.bin"), "abcdef");
		{
			// The second argument opens for appending, which turns "abcdef" into "abcdefgh". The
			// scope closes the handle before the file is read.
			TUniquePtr<IFileHandle> Handle(PlatformFile.OpenWrite(*Path, true));
			ASSERT_TRUE(Handle != nullptr);
			EXPECT_TRUE(Handle->Write(reinterpret_cast<const uint8*>("gh"), 2));
		}
		TUniquePtr<IFileHandle> Handle(PlatformFile.OpenRead(*Path));
		ASSERT_TRUE(Handle != nullptr);
		EXPECT_EQ(Handle->Size(), 8);
		uint8 Buffer[3] = {};
		// Three back from the end of eight bytes is offset 5, where "fgh" starts.
		EXPECT_TRUE(Handle->SeekFromEnd(-3));
		EXPECT_TRUE(Handle->Read(Buffer, 3));
		EXPECT_EQ(std::string(reinterpret_cast<char*>(Buffer), 3), "fgh");
		EXPECT_TRUE(Handle->Seek(1));
		EXPECT_EQ(Handle->Tell(), 1);
		EXPECT_FALSE(Handle->Read(Buffer, 8));
		EXPECT_TRUE(TUniquePtr<IFileHandle>(PlatformFile.OpenRead(*Dir())) == nullptr);
	}

	TEST_F(FFileManagerTest, WindowsDrivePathsNameNothing)
	{
		// If a drive path were taken for a relative one, its folders would appear under the base
		// folder. Pointing that at the empty temporary folder lets the final listing catch it.
		FStandInPaths::SetBaseDir(Dir());
		EXPECT_FALSE(FileManager.FileExists(TEXT("C:\\Windows\\System32\\curl.exe")));
		EXPECT_FALSE(FileManager.MakeDirectory(TEXT("C:/Temp/Sub"), true));
		EXPECT_FALSE(FFileHelper::SaveStringToFile(TEXT("x"), TEXT("C:\\Temp\\x.txt")));
		TArray<FString> Entries;
		FileManager.FindFiles(Entries, *PathOf(TEXT("*")), true, true);
		EXPECT_TRUE(Entries.IsEmpty());
	}

	TEST_F(FFileManagerTest, RelativePathsAreTakenFromTheBaseFolder)
	{
		FStandInPaths::SetBaseDir(PathOf(TEXT("Base")));
		// From Base this leads one level up and then into Rel, so the file lands beside Base. The
		// listing further down accepts the same relative form.
		EXPECT_TRUE(FFileHelper::SaveStringToFile(TEXT("x"), TEXT("..\\Rel\\f.txt")));
		EXPECT_TRUE(Exists(PathOf(TEXT("Rel/f.txt"))));
		EXPECT_TRUE(FileManager.FileExists(TEXT("../Rel/f.txt")));
		EXPECT_EQ(FileManager.ConvertToAbsolutePathForExternalAppForRead(TEXT("../Rel/f.txt")),
			PathOf(TEXT("Rel/f.txt")));
		TArray<FString> Found;
		FileManager.FindFiles(Found, TEXT("../Rel/*"), true, false);
		EXPECT_EQ(Found, TArray<FString>({TEXT("f.txt")}));
	}
}

namespace
{
	TEST_F(FFileManagerTest, SymbolicLinksAreToldApartWithoutFollowingThem)
	{
		const FString Target = MakeFile(TEXT("Target.txt"));
		MakeFile(TEXT("Folder/Inside.txt"));
		// symlink takes the target first and the name of the new link second.
		ASSERT_EQ(::symlink(TCHAR_TO_UTF8(*Target), TCHAR_TO_UTF8(*PathOf(TEXT("FileLink")))), 0);
		ASSERT_EQ(::symlink(TCHAR_TO_UTF8(*PathOf(TEXT("Folder"))), TCHAR_TO_UTF8(*PathOf(TEXT("FolderLink")))), 0);
		ASSERT_EQ(::symlink(TCHAR_TO_UTF8(*PathOf(TEXT("Missing"))), TCHAR_TO_UTF8(*PathOf(TEXT("Dangling")))), 0);
		EXPECT_EQ(PlatformFile.IsSymlink(*PathOf(TEXT("FileLink"))), ESymlinkResult::Symlink);
		EXPECT_EQ(PlatformFile.IsSymlink(*PathOf(TEXT("FolderLink"))), ESymlinkResult::Symlink);
		EXPECT_EQ(PlatformFile.IsSymlink(*PathOf(TEXT("Dangling"))), ESymlinkResult::Symlink);
		EXPECT_EQ(PlatformFile.IsSymlink(*Target), ESymlinkResult::NonSymlink);
		EXPECT_EQ(PlatformFile.IsSymlink(*PathOf(TEXT("Folder"))), ESymlinkResult::NonSymlink);
		// Only the last part of a path decides: Inside.txt is a regular file even when reached
		// through a linked folder. A missing name also counts as no link and not as an error.
		EXPECT_EQ(PlatformFile.IsSymlink(*PathOf(TEXT("FolderLink/Inside.txt"))), ESymlinkResult::NonSymlink);
		EXPECT_EQ(PlatformFile.IsSymlink(*PathOf(TEXT("Nothing"))), ESymlinkResult::NonSymlink);

		// A listing follows links to what they name, as it always did; a dangling link names nothing and is left out.
		TArray<FString> Listed;
		EXPECT_TRUE(PlatformFile.IterateDirectory(*PathOf(TEXT("")), [&Listed](const TCHAR* Entry, bool bIsDirectory)
		{
			Listed.Add(FPaths::GetCleanFilename(Entry) + (bIsDirectory ? TEXT("/") : TEXT("")));
			return true;
		}));
		EXPECT_EQ(Listed,
			TArray<FString>({TEXT("FileLink"), TEXT("Folder/"), TEXT("FolderLink/"), TEXT("Target.txt")}));
	}
}
