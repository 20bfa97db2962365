/*
 * Exercises ini handling at two levels: FConfigFile parses and writes text by itself, and the
 * GConfig cache finds, layers, changes and flushes files on disk. Tests that use the cache put
 * input files under PathOf, create GConfig, act through it, then compare exact bytes or look
 * values up again. GConfig is a global shared by the FConfigTest tests, so TearDown destroys it
 * after each one. Because output is compared byte for byte, key order, section order and line
 * endings are part of what is checked.
 */
#include "FileTestFixture.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"

namespace
{
	class FConfigTest : public FFileTestBase
	{
	protected:
		void SetUp() override
		{
			// Both directories must be set before a test calls InitializeConfigSystem, because the
			// cache's Base, Default and Saved files are looked for beneath them.
			FStandInPaths::SetEngineDir(PathOf(TEXT("Engine")));
			FStandInPaths::SetProjectDir(PathOf(TEXT("Project")));
		}

		void TearDown() override
		{
			// Tests create the cache either with new or through InitializeConfigSystem; both end
			// here. Resetting the pointer keeps the next test from seeing a deleted cache, and
			// deleting null does nothing if a test never made one.
			delete GConfig;
			GConfig = nullptr;
			FFileTestBase::TearDown();
		}

		TArray<FString> Array(const TCHAR* Section, const TCHAR* Key, const FString& Filename)
		{
			TArray<FString> Values;
			GConfig->GetArray(Section, Key, Values, Filename);
			return Values;
		}

		// The platform folder is spelled out, so tests using this path expect saved files under
		// LinuxEditor and nowhere else.
		FString SavedFile(const TCHAR* BaseName) const
		{
			return PathOf(FString::Printf(TEXT("Project/Saved/Config/LinuxEditor/%s.ini"), BaseName));
		}
	};

	FConfigFile Parse(const TCHAR* Text)
	{
		FConfigFile File;
		File.ProcessInputFileContents(Text);
		return File;
	}

	TArray<FString> ArrayOf(const FConfigFile& File, const TCHAR* Section, const TCHAR* Key)
	{
		TArray<FString> Values;
		File.GetArray(Section, Key, Values);
		return Values;
	}

	TEST(ConfigFile, ReadsSectionsKeysCommentsQuotesAndArrayPrefixes)
	{
		// The adjacent literals join into one text that mixes CRLF and bare LF endings, so both
		// must end a line. C++ resolves its own escapes first: the parser sees a backslash
		// followed by the letter n in Quoted, and single backslashes in Path.
		const FConfigFile File = Parse(TEXT("Orphan=ignored\r\n") TEXT("; a comment\r\n")
				TEXT("[/Script/Engine.RendererSettings]\r\n") TEXT("  Spaced  =  some value  \r\n")
					TEXT("Quoted=\"  kept \\\"inner\\\" \\\\ \\n end  \"\r\n") TEXT("Path=C:\\Dir\\File\r\n")
						TEXT("Struct=(Path=\"/vandel/Common\")\r\n") TEXT("Empty=\r\n") TEXT("NoEquals\r\n")
							TEXT("+List=A\r\n") TEXT("+List=B\r\n") TEXT("+List=A\r\n") TEXT(".List=A\r\n")
								TEXT("-List=B\r\n") TEXT("Plain=1\n") TEXT("PLAIN=2\n") TEXT("+Cleared=X\n")
									TEXT("!Cleared=ClearArray\n") TEXT("[Other]\n") TEXT("Key=Value\n"));

		TArray<FString> Sections;
		File.GetSectionNames(Sections);
		// Orphan stands before the first header, so it creates no section, not even an unnamed
		// one.
		EXPECT_EQ(Sections, TArray<FString>({TEXT("/Script/Engine.RendererSettings"), TEXT("Other")}));

		// Lower case on purpose: section and key lookups ignore case.
		const TCHAR* Section = TEXT("/script/engine.renderersettings");
		FString Value;
		EXPECT_TRUE(File.GetString(Section, TEXT("spaced"), Value));
		EXPECT_EQ(Value, TEXT("some value"));
		EXPECT_TRUE(File.GetString(Section, TEXT("Quoted"), Value));
		EXPECT_TRUE(Value.Equals(TEXT("  kept \"inner\" \\ \n end  "), ESearchCase::CaseSensitive));
		EXPECT_TRUE(File.GetString(Section, TEXT("Path"), Value));
		// Without surrounding quotes a value is taken literally, so the backslashes before D and F
		// are not treated as escapes.
		EXPECT_EQ(Value, TEXT("C:\\Dir\\File"));
		EXPECT_TRUE(File.GetString(Section, TEXT("Struct"), Value));
		// Quotes count as delimiters only when they enclose the whole value; here they are inside
		// it and stay.
		EXPECT_EQ(Value, TEXT("(Path=\"/vandel/Common\")"));
		// A key with nothing after the equals sign exists and is empty, whereas a line with no
		// equals sign defines no key.
		EXPECT_TRUE(File.GetString(Section, TEXT("Empty"), Value));
		EXPECT_TRUE(Value.IsEmpty());
		EXPECT_FALSE(File.GetString(Section, TEXT("NoEquals"), Value));
		EXPECT_FALSE(File.GetString(Section, TEXT("Orphan"), Value));
		// "+" adds only if absent, "." adds regardless, "-" removes. List goes A; A,B; A,B (second
		// +A skipped); A,B,A (.A); and -B leaves A,A.
		EXPECT_EQ(ArrayOf(File, Section, TEXT("List")), TArray<FString>({TEXT("A"), TEXT("A")}));
		// Plain and PLAIN are one key, and repeated plain lines within one text accumulate instead
		// of overwriting.
		EXPECT_EQ(ArrayOf(File, Section, TEXT("Plain")), TArray<FString>({TEXT("1"), TEXT("2")}));
		EXPECT_TRUE(ArrayOf(File, Section, TEXT("Cleared")).IsEmpty());
		EXPECT_TRUE(File.GetString(TEXT("Other"), TEXT("Key"), Value));
		EXPECT_EQ(Value, TEXT("Value"));
	}

	TEST(ConfigFile, APlainKeyInALaterFileReplacesWhileArrayLinesEditWhatCameBefore)
	{
		FConfigFile File = Parse(TEXT("[S]\nPlain=Base\n+List=A\n+List=B\nKept=1\n"));
		// Each call counts as a later file. Plain=Over1 discards Base from the first call, but
		// Over2 joins Over1 because both come from this call. List starts as A,B, becomes A,B,C
		// and then B,C.
		File.ProcessInputFileContents(TEXT("[S]\nPlain=Over1\nPlain=Over2\n+List=C\n-List=A\n"));
		EXPECT_EQ(ArrayOf(File, TEXT("S"), TEXT("Plain")), TArray<FString>({TEXT("Over1"), TEXT("Over2")}));
		EXPECT_EQ(ArrayOf(File, TEXT("S"), TEXT("List")), TArray<FString>({TEXT("B"), TEXT("C")}));
		EXPECT_EQ(ArrayOf(File, TEXT("S"), TEXT("Kept")), TArray<FString>({TEXT("1")}));
	}

	class FConfigFileWriteTest : public FFileTestBase
	{
	};

	TEST_F(FConfigFileWriteTest, WritesCrLfTextThatReadsBackTheSame)
	{
		FConfigFile File;
		File.SetString(TEXT("Vandel"), TEXT("LastSelectedChunk"), TEXT("3004"));
		File.SetArray(TEXT("Vandel"), TEXT("Ids"), {TEXT("1"), TEXT("1"), TEXT("2")});
		// These values cover the writer's quoting rules: outer spaces, a leading quote or a line
		// break force quoting with escapes, while Inner has quotes only in the middle and is
		// written unchanged.
		File.SetString(TEXT("Tricky"), TEXT("Spaces"), TEXT(" padded "));
		File.SetString(TEXT("Tricky"), TEXT("Quote"), TEXT("\"quoted\""));
		File.SetString(TEXT("Tricky"), TEXT("Lines"), TEXT("a\r\nb\\c"));
		File.SetString(TEXT("Tricky"), TEXT("Inner"), TEXT("(Path=\"/Game\")"));
		EXPECT_TRUE(File.Dirty);

		const FString Path = PathOf(TEXT("Some/File.ini"));
		ASSERT_TRUE(File.Write(Path));
		// Sections and keys appear in the order they were set, duplicates in Ids included, and a
		// blank line separates sections but does not trail the last one.
		EXPECT_EQ(ReadBytes(Path),
			"[Vandel]\r\nLastSelectedChunk=3004\r\nIds=1\r\nIds=1\r\nIds=2\r\n"
			"\r\n[Tricky]\r\nSpaces=\" padded \"\r\nQuote=\"\\\"quoted\\\"\"\r\nLines=\"a\\r\\nb\\\\c\"\r\nInner=(Path=\"/Game\")\r\n");

		FConfigFile ReadBack;
		ASSERT_TRUE(ReadBack.Read(Path));
		EXPECT_TRUE(ReadBack == File);
		// Dirty marks changes not yet on disk, so content that has just been read starts with it
		// false.
		EXPECT_FALSE(ReadBack.Dirty);

		FConfigFile Unicode;
		Unicode.SetString(TEXT("S"), TEXT("Name"), TEXT("\u7C97\u8D85\u5EA6"));
		ASSERT_TRUE(Unicode.Write(Path));
		// Text outside ASCII switches the file to UTF-16 little endian, recognised here by its
		// byte order mark.
		EXPECT_EQ(ReadBytes(Path).substr(0, 2), "\xFF\xFE");
		ASSERT_TRUE(ReadBack.Read(Path));
		FString Name;
		EXPECT_TRUE(ReadBack.GetString(TEXT("S"), TEXT("Name"), Name));
		EXPECT_EQ(Name, TEXT("\u7C97\u8D85\u5EA6"));
	}

	TEST_F(FConfigTest, PerProjectSettingsAreFlushedToSavedConfigAndReadByTheNextSession)
	{
		FConfigCacheIni::InitializeConfigSystem();
		EXPECT_EQ(GEditorPerProjectIni, SavedFile(TEXT("EditorPerProjectUserSettings")));
		FString Value;
		EXPECT_FALSE(GConfig->GetString(TEXT("Vandel"), TEXT("LastSelectedChunk"), Value, GEditorPerProjectIni));

		GConfig->SetString(TEXT("Vandel"), TEXT("LastSelectedChunk"), TEXT("3004"), GEditorPerProjectIni);
		// The false argument keeps the file in the cache after writing; the name limits the flush
		// to that one file.
		GConfig->Flush(false, GEditorPerProjectIni);
		EXPECT_EQ(ReadBytes(GEditorPerProjectIni), "[Vandel]\r\nLastSelectedChunk=3004\r\n");

		// Initializing again plays the part of the next editor session, which has to find the
		// value that was flushed.
		FConfigCacheIni::InitializeConfigSystem();
		EXPECT_TRUE(GConfig->GetString(TEXT("Vandel"), TEXT("LastSelectedChunk"), Value, GEditorPerProjectIni));
		EXPECT_EQ(Value, TEXT("3004"));

		// An empty string is a stored value, not a removal, so the lookup after the next
		// initialization still succeeds.
		GConfig->SetString(TEXT("Vandel"), TEXT("LastSelectedChunk"), TEXT(""), GEditorPerProjectIni);
		GConfig->Flush(false);
		FConfigCacheIni::InitializeConfigSystem();
		EXPECT_TRUE(GConfig->GetString(TEXT("Vandel"), TEXT("LastSelectedChunk"), Value, GEditorPerProjectIni));
		EXPECT_TRUE(Value.IsEmpty());
	}

	TEST_F(FConfigTest, GlobalFilesLayerEngineProjectAndSavedFilesAndSaveOnlyTheDifferences)
	{
		// Layers apply in the order Base, Default, Saved. Hosts becomes a, then a,b, and the saved
		// -Hosts=a leaves b; ServerBaseUrl is replaced by the project layer, and Timeout comes
		// through from Base.
		WriteBytes(PathOf(TEXT("Engine/Config/BaseEngine.ini")),
			"[Vandel]\r\nServerBaseUrl=http://base\r\n+Hosts=a\r\nTimeout=5\r\n[Gone]\r\nOld=1\r\n");
		WriteBytes(PathOf(TEXT("Project/Config/DefaultEngine.ini")),
			"[Vandel]\r\nServerBaseUrl=http://project\r\n+Hosts=b\r\n");
		WriteBytes(SavedFile(TEXT("Engine")), "[Vandel]\r\n-Hosts=a\r\n");
		FConfigCacheIni::InitializeConfigSystem();

		EXPECT_EQ(GConfig->GetStr(TEXT("Vandel"), TEXT("ServerBaseUrl"), GEngineIni), TEXT("http://project"));
		// The short name Engine reaches the same file as the full path in GEngineIni.
		EXPECT_EQ(GConfig->GetStr(TEXT("Vandel"), TEXT("ServerBaseUrl"), TEXT("Engine")), TEXT("http://project"));
		EXPECT_EQ(Array(TEXT("Vandel"), TEXT("Hosts"), GEngineIni), TArray<FString>({TEXT("b")}));
		EXPECT_EQ(GConfig->GetIntOrDefault(TEXT("Vandel"), TEXT("Timeout"), 0, GEngineIni), 5);

		// With no changes made, flushing must neither rewrite the saved differences in another
		// form nor create files for untouched configs such as Game.
		GConfig->Flush(false);
		EXPECT_EQ(ReadBytes(SavedFile(TEXT("Engine"))), "[Vandel]\r\n-Hosts=a\r\n");
		EXPECT_FALSE(Exists(SavedFile(TEXT("Game"))));

		GConfig->SetArray(TEXT("Vandel"), TEXT("Hosts"), {TEXT("b"), TEXT("c")}, GEngineIni);
		// Equal to the Base value, so Timeout does not appear in the saved file below.
		GConfig->SetInt(TEXT("Vandel"), TEXT("Timeout"), 5, GEngineIni);
		EXPECT_TRUE(GConfig->RemoveKey(TEXT("Vandel"), TEXT("ServerBaseUrl"), GEngineIni));
		EXPECT_TRUE(GConfig->EmptySection(TEXT("Gone"), GEngineIni));
		GConfig->SetBool(TEXT("New"), TEXT("bOn"), true, GEngineIni);
		GConfig->Flush(false, GEngineIni);
		EXPECT_EQ(ReadBytes(SavedFile(TEXT("Engine"))),
			"[Vandel]\r\nHosts=b\r\nHosts=c\r\n!ServerBaseUrl=ClearArray\r\n"
			"\r\n[New]\r\nbOn=True\r\n"
			"\r\n[Gone]\r\n!Old=ClearArray\r\n");

		FConfigCacheIni::InitializeConfigSystem();
		EXPECT_EQ(Array(TEXT("Vandel"), TEXT("Hosts"), GEngineIni), TArray<FString>({TEXT("b"), TEXT("c")}));
		FString Value;
		EXPECT_FALSE(GConfig->GetString(TEXT("Vandel"), TEXT("ServerBaseUrl"), Value, GEngineIni));
		EXPECT_TRUE(GConfig->GetBoolOrDefault(TEXT("New"), TEXT("bOn"), false, GEngineIni));
		TArray<FString> Entries;
		// Passes whether Gone is absent altogether or present without entries.
		EXPECT_FALSE(GConfig->GetSection(TEXT("Gone"), Entries, GEngineIni) && !Entries.IsEmpty());
	}

	TEST_F(FConfigTest, TypedValuesSectionsAndDefaults)
	{
		const FString Path = PathOf(TEXT("Typed.ini"));
		WriteBytes(Path,
			"[T]\nInt= -42 \nBig=9000000000\nFloat=1.5\nDouble=2.25\nYes=yes\nOne=1\nOff=False\n+Arr=x\n+Arr=y\n");
		// A bare cache has no layered files; Path is loaded on demand by the first lookup that
		// names it.
		GConfig = new FConfigCacheIni();

		int32 Int = 0;
		int64 Big = 0;
		float Float = 0;
		double Double = 0;
		// Each flag starts opposite to its expected result, so a getter that returned true without
		// storing anything would be caught.
		bool bYes = false, bOne = false, bOff = true;
		EXPECT_TRUE(GConfig->GetInt(TEXT("T"), TEXT("Int"), Int, Path));
		EXPECT_TRUE(GConfig->GetInt64(TEXT("T"), TEXT("Big"), Big, Path));
		EXPECT_TRUE(GConfig->GetFloat(TEXT("T"), TEXT("Float"), Float, Path));
		EXPECT_TRUE(GConfig->GetDouble(TEXT("T"), TEXT("Double"), Double, Path));
		EXPECT_TRUE(GConfig->GetBool(TEXT("T"), TEXT("Yes"), bYes, Path));
		EXPECT_TRUE(GConfig->GetBool(TEXT("T"), TEXT("One"), bOne, Path));
		EXPECT_TRUE(GConfig->GetBool(TEXT("T"), TEXT("Off"), bOff, Path));
		EXPECT_EQ(Int, -42);
		// Above the int32 maximum of 2147483647, so this needs the 64-bit getter.
		EXPECT_EQ(Big, 9000000000ll);
		EXPECT_EQ(Float, 1.5f);
		EXPECT_EQ(Double, 2.25);
		EXPECT_TRUE(bYes);
		EXPECT_TRUE(bOne);
		EXPECT_FALSE(bOff);
		EXPECT_EQ(Array(TEXT("T"), TEXT("Arr"), Path), TArray<FString>({TEXT("x"), TEXT("y")}));

		TArray<FString> Entries;
		EXPECT_TRUE(GConfig->GetSection(TEXT("t"), Entries, Path));
		// Seven single keys plus two Arr values make nine entries. Arr therefore starts at index
		// 7, and its "+" prefix is gone.
		EXPECT_EQ(Entries.Num(), 9);
		EXPECT_EQ(Entries[7], TEXT("Arr=x"));
		EXPECT_FALSE(GConfig->GetSection(TEXT("Missing"), Entries, Path));
		EXPECT_TRUE(GConfig->DoesSectionExist(TEXT("T"), Path));

		EXPECT_EQ(GConfig->GetStringOrDefault(TEXT("T"), TEXT("Missing"), TEXT("fallback"), Path), TEXT("fallback"));
		EXPECT_EQ(GConfig->GetIntOrDefault(TEXT("T"), TEXT("Missing"), 7, Path), 7);
		EXPECT_FALSE(GConfig->GetInt(TEXT("T"), TEXT("Int"), Int, PathOf(TEXT("NoSuchFile.ini"))));
		// The failed lookup just above must not leave an entry for a file that does not exist.
		EXPECT_TRUE(GConfig->Find(PathOf(TEXT("NoSuchFile.ini"))) == nullptr);

		GConfig->SetFloat(TEXT("T"), TEXT("Float"), 0.25f, Path);
		GConfig->SetInt64(TEXT("T"), TEXT("Big"), -1, Path);
		// Floats are stored as text with six decimals, so 0.25 reads back as 0.250000.
		EXPECT_EQ(GConfig->GetStr(TEXT("T"), TEXT("Float"), Path), TEXT("0.250000"));
		EXPECT_EQ(GConfig->GetStr(TEXT("T"), TEXT("Big"), Path), TEXT("-1"));
	}

	TEST_F(FConfigTest, PlainFilesAreWrittenWholeOnlyWhenChangedAndStayDirtyWhenTheWriteFails)
	{
		// The backslash is deliberate: this spelling must reach the same file as the forward slash
		// path used to write and read the bytes.
		const FString Path = PathOf(TEXT("Plain\\Settings.ini"));
		WriteBytes(PathOf(TEXT("Plain/Settings.ini")), "[A]\nKey=1\n");
		GConfig = new FConfigCacheIni();
		GConfig->SetString(TEXT("A"), TEXT("Key"), TEXT("1"), Path);
		// Storing the value already there does not mark the file dirty, which avoids needless
		// writes.
		EXPECT_FALSE(GConfig->Find(Path)->Dirty);

		ASSERT_TRUE(FPlatformFileManager::Get().GetPlatformFile().SetReadOnly(*Path, true));
		GConfig->SetString(TEXT("A"), TEXT("Key"), TEXT("2"), Path);
		GConfig->Flush(false, Path);
		// Dirty has to survive a failed write; otherwise the later flush would skip the file and
		// Key=2 would be lost.
		EXPECT_TRUE(GConfig->Find(Path)->Dirty);
		EXPECT_EQ(ReadBytes(PathOf(TEXT("Plain/Settings.ini"))), "[A]\nKey=1\n");

		ASSERT_TRUE(FPlatformFileManager::Get().GetPlatformFile().SetReadOnly(*Path, false));
		// Without a name every cached file is flushed, and true also drops them from the cache, so
		// GetFilenames ends up empty. The whole file is rewritten, turning its LF endings into
		// CRLF.
		GConfig->Flush(true);
		EXPECT_EQ(ReadBytes(PathOf(TEXT("Plain/Settings.ini"))), "[A]\r\nKey=2\r\n");
		EXPECT_TRUE(GConfig->GetFilenames().IsEmpty());

		const FString NewFile = PathOf(TEXT("Plain/New.ini"));
		// Setting a value for a file that does not exist yet creates it in the cache, and the
		// flush creates it on disk.
		GConfig->SetString(TEXT("B"), TEXT("Key"), TEXT("v"), NewFile);
		GConfig->Flush(false);
		EXPECT_EQ(ReadBytes(NewFile), "[B]\r\nKey=v\r\n");
	}
}
