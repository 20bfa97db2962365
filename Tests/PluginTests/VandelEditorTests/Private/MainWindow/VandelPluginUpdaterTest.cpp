/*
 * Exercises the plug-in's self-update from end to end: comparing versions, reading the server's
 * version file, offering the update in the login form's banner and saving the archive into the
 * project's plug-ins folder. Some tests call FVandelPluginUpdater directly, through RunCheck and
 * RunDownload; others open a main window and act through FBanner. The order of set-up matters: the
 * server world first, then FInstalledPlugin, then the served files, and the window or the call
 * last. The installed plug-in, the shown dialogs and the file faults are reached through static
 * calls, so the tests clear or scope them to keep one case from leaking into the next.
 */
#include "MainWindow/VandelPluginUpdater.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/MessageDialogScript.h"
#include "HAL/FileFaultInjection.h"
#include "Misc/Paths.h"
#include "Testing/PluginManagerTesting.h"
#include "VandelLogin.h"
#include "VandelMainWindowTestFixture.h"
#include "VandelTestWorld.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	constexpr EAutomationTestFlags UpdateTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	const FString VersionFile(TEXT("Vandel_version.json"));
	// The path under which the server answers for VersionFile once PutVersionFile has placed it;
	// the check test compares it with the request's target letter by letter.
	const FString VersionFilePath(TEXT("/Patching/launcher/downloads/Vandel_version.json"));
	// Tests that serve an archive put "Vandel_1.3.0.zip" in the "download" place themselves, so
	// that name and this path have to change together.
	const FString ArchivePath(TEXT("/Patching/launcher/downloads/Vandel_1.3.0.zip"));
	// Starts with a line break, so it can follow either the title line or the notes.
	const FString OfferTail(TEXT("\n点击「立即更新」下载更新包；下载完请退出工程，手动解压替换（Content 不会被删）。"));

	TArray<uint8> ToUtf8(const FString& Text)
	{
		// The byte count has to come from the converter, not from Text.Len(): the two characters
		// of "修复" become six bytes.
		const FTCHARToUTF8 Utf8(*Text, Text.Len());
		return TArray<uint8>(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
	}

	/** The bytes of a small zip archive: a local file header and a payload of Length bytes in all. */
	TArray<uint8> MakeZip(int32 Length)
	{
		// The four signature bytes are there even for a Length below 4.
		TArray<uint8> Bytes = {'P', 'K', 0x03, 0x04};
		while (Bytes.Num() < Length)
		{
			// The byte at index i is i * 7 cut to eight bits: index 4 holds 28, index 37 holds 259
			// - 256 = 3. The content depends on the index alone, so a shorter archive is a prefix
			// of a longer one and only the length tells them apart.
			Bytes.Add(static_cast<uint8>(Bytes.Num() * 7));
		}
		return Bytes;
	}

	/**
	 * The plug-in as this test installs it, the only plug-in found while this lives: a descriptor of that version in a
	 * folder of its own, with a "Source" folder when asked; or none at all for an unset version.
	 */
	class FInstalledPlugin
	{
	public:
		FInstalledPlugin(const FString& Root, const TOptional<FString>& Version, bool bWithSource = false)
		{
			const FString PluginsDir = FPaths::Combine(Root, TEXT("InstalledPlugins"));
			// Made even when no version is set, so that "no plug-in" means an existing but empty
			// search folder.
			IFileManager::Get().MakeDirectory(*PluginsDir, true);
			if (Version.IsSet())
			{
				const FString Dir = FPaths::Combine(PluginsDir, TEXT("vandel"));
				FFileHelper::SaveStringToFile(
					FString::Printf(
						TEXT(
							"{\n\t\"FileVersion\": 3,\n\t\"Version\": 1,\n\t\"VersionName\": \"%s\",\n\t\"FriendlyName\": \"Vandel\"\n}"),
						*Version.GetValue()),
					*FPaths::Combine(Dir, TEXT("vandel.uplugin")));
				// The folder alone marks a source install; it needs no files in it. The check is
				// expected to ask the server nothing for such an install.
				if (bWithSource)
				{
					IFileManager::Get().MakeDirectory(*FPaths::Combine(Dir, TEXT("Source"), TEXT("VandelEditor")),
						true);
				}
			}
			// Comes after the descriptor and folders are written, so a search from here on meets
			// the finished plug-in.
			FPluginManagerTesting::SetSearchPaths({PluginsDir});
		}
		~FInstalledPlugin() { FPluginManagerTesting::ResetSearchPaths(); }

		// A copy's destructor would reset the search paths while the original still relies on
		// them.
		FInstalledPlugin(const FInstalledPlugin&) = delete;
		FInstalledPlugin& operator=(const FInstalledPlugin&) = delete;
	};

	// The text is served as it stands, which lets the failure cases hand over broken JSON.
	void PutVersionFile(const FVandelServerWorld& World, const FString& Json)
	{
		World.Server->PutFile(TEXT("download"), TEXT(""), VersionFile, ToUtf8(Json));
	}

	/** CheckForUpdate, waited for; the number of results it reported goes to OutCalls. */
	FVandelPluginUpdateInfo RunCheck(const FString& ServerUrl, int32& OutCalls)
	{
		// The callback holds its own reference to the array, so a report that comes after this
		// function has returned still writes to live memory.
		const TSharedRef<TArray<FVandelPluginUpdateInfo>> Results = MakeShared<TArray<FVandelPluginUpdateInfo>>();
		FVandelPluginUpdater::CheckForUpdate(ServerUrl,
			[Results](const FVandelPluginUpdateInfo& Info) { Results->Add(Info); });
		PumpUntil([&Results]() { return !Results->IsEmpty(); });
		// A second report would come with the same reply.
		PumpUntilSettled();
		OutCalls = Results->Num();
		// With no report at all the caller gets a default result and a count of 0, so the "one
		// result" checks fail instead of an empty array being indexed.
		return Results->IsEmpty() ? FVandelPluginUpdateInfo() : (*Results)[0];
	}

	// Puts the fields into one string, so that a single comparison covers them and a failure
	// prints them together, such as "update=1 version=1.10.0 url= notes=修复 size=1234 error=".
	FString DescribeInfo(const FVandelPluginUpdateInfo& Info)
	{
		return FString::Printf(TEXT("update=%d version=%s url=%s notes=%s size=%lld error=%s"), Info.bHasUpdate ? 1 : 0,
			*Info.Version, *Info.Url, *Info.Notes, Info.SizeBytes, *Info.Error);
	}

	/** What a download reported: its progress in order and its one completion. */
	struct FDownloadRecord
	{
		// Runs parallel to Texts: the same index in both belongs to the same progress report.
		TArray<float> Percents;
		TArray<FString> Texts;
		int32 Completions = 0;
		// Stays false until a completion sets it, so look at Completions to tell a failed download
		// from one that never ended.
		bool bOk = false;
		FString Message;
	};

	// Starts a download and runs frames until its completion is reported. The two callbacks share
	// ownership of the record, so it outlives this call if they still hold it.
	TSharedRef<FDownloadRecord> RunDownload(const FString& Version, const FString& Url, int64 ExpectedSize)
	{
		const TSharedRef<FDownloadRecord> Record = MakeShared<FDownloadRecord>();
		FVandelPluginUpdater::StartDownload(Version, Url, ExpectedSize,
			[Record](float Percent, const FString& Text)
		{
			Record->Percents.Add(Percent);
			Record->Texts.Add(Text);
		}, [Record](bool bOk, const FString& Message)
		{
			++Record->Completions;
			Record->bOk = bOk;
			Record->Message = Message;
		});
		PumpUntil([&Record]() { return Record->Completions > 0; });
		return Record;
	}

	// Expects a version that has already been sanitised: "1.3_0" gives "Vandel_Update_1.3_0.zip".
	// The path is made absolute because the messages are compared with it as text.
	FString GetArchiveFile(const FString& SanitizedVersion)
	{
		return FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::ProjectPluginsDir()),
			FString::Printf(TEXT("Vandel_Update_%s.zip"), *SanitizedVersion));
	}

	/** The login form's update banner as the user sees it. */
	struct FBanner
	{
		explicit FBanner(const FVandelMainWindowUnderTest& InWindow) : Window(InWindow) {}

		TSharedPtr<SWidget> GetUpdateButton() const { return Window.FindButton(TEXT("立即更新")); }
		bool IsShown() const
		{
			// A hidden parent counts too: the button may exist in the tree while the banner around
			// it is collapsed.
			const TSharedPtr<SWidget> Button = GetUpdateButton();
			return Button.IsValid() && Button->IsVisibleInHierarchy();
		}
		FString ReadText() const
		{
			// Needs the tagged text to exist, since ToSharedRef does not accept a null pointer;
			// the progress lookup below dereferences its widget in the same way.
			return FSlateTestDriver::ReadText(FindTagged(TEXT("VandelUpdateText")).ToSharedRef());
		}
		bool IsProgressShown() const { return FindTagged(TEXT("VandelUpdateProgress"))->IsVisibleInHierarchy(); }
		TSharedPtr<SWidget> FindTagged(FName Tag) const
		{
			return FSlateTestDriver::FindWithTag(Window.GetWindow(), Tag);
		}
		/** Runs frames until the check's answer has reached the form. */
		void WaitForCheck(const FVandelServerWorld& World) const
		{
			// The request is awaited first, because settling says nothing about the answer until
			// the check has asked the server.
			World.Server->WaitForRequests(VersionFilePath, 1);
			PumpUntilSettled(VersionFilePath);
		}

		// Only a reference, so the window has to be declared before the banner and outlive it.
		const FVandelMainWindowUnderTest& Window;
	};
}

// Runs tables of strings through the three pure version functions; it needs neither a server nor
// an installed plug-in.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelUpdateVersionTest, "VandelEditor.Update.VersionsCompareNumberByNumber",
	UpdateTestFlags)

bool FVandelUpdateVersionTest::RunTest(const FString& Parameters)
{
	struct FNewerCase
	{
		const TCHAR* Remote;
		const TCHAR* Installed;
		bool bNewer;
	};
	const FNewerCase NewerCases[] = {
		{TEXT("1.10.0"), TEXT("1.2.9"), true},
		{TEXT("1.2.0"), TEXT("1.2"), false},
		{TEXT("1.2"), TEXT("1.2.0.1"), false},
		{TEXT("1..3"), TEXT("1.3"), false},
		{TEXT("2"), TEXT(""), true},
		{TEXT("0"), TEXT(""), false},
		{TEXT("1.2abc"), TEXT("1.2"), false},
		{TEXT(" 1.3"), TEXT("1.2"), true},
		{TEXT("-1"), TEXT("0"), false},
		{TEXT("1.2.10"), TEXT("1.2.9"), true},
		{TEXT("1.2.9"), TEXT("1.2.10"), false},
		{TEXT("99999999999"), TEXT("2147483646"), true},
	};
	for (const FNewerCase& Case : NewerCases)
	{
		TestEqual(FString::Printf(TEXT("\"%s\" newer than \"%s\""), Case.Remote, Case.Installed),
			FVandelPluginUpdater::IsNewerVersion(Case.Remote, Case.Installed), Case.bNewer);
	}

	// Empty parts between dots are dropped, whereas a part without a leading number stays as 0:
	// "abc" gives 0. Signs and leading spaces are accepted and trailing letters ignored, so " 7x"
	// gives 7 and "+4" gives 4.
	const TPair<const TCHAR*, const TCHAR*> ParseCases[] = {
		{TEXT("1.2.3"), TEXT("1,2,3")},
		{TEXT(".1..2."), TEXT("1,2")},
		{TEXT(" 7x.+4.-2.abc"), TEXT("7,4,-2,0")},
		{TEXT(""), TEXT("")},
	};
	for (const TPair<const TCHAR*, const TCHAR*>& Case : ParseCases)
	{
		// The parts are joined with commas so that order, number and values are checked at once;
		// an empty string means no parts.
		const TArray<int32> Parts = FVandelPluginUpdater::ParseVersion(Case.Key);
		TestEqual(FString::Printf(TEXT("parts of \"%s\""), Case.Key),
			FString::JoinBy(Parts, TEXT(","), [](int32 Part) { return FString::FromInt(Part); }), FString(Case.Value));
	}

	// Each character that cannot stay becomes its own underscore, without merging: the colon and
	// quote in "beta:\"x" turn into two. An empty version gets a word of its own, so the archive's
	// file name never ends in a bare underscore.
	const TPair<const TCHAR*, const TCHAR*> SanitizeCases[] = {
		{TEXT("1.2/3\\4"), TEXT("1.2_3_4")},
		{TEXT(""), TEXT("unknown")},
		{TEXT("v1.0-rc_2"), TEXT("v1.0-rc_2")},
		{TEXT("1.0 beta:\"x\""), TEXT("1.0_beta__x_")},
	};
	for (const TPair<const TCHAR*, const TCHAR*>& Case : SanitizeCases)
	{
		TestEqual(FString::Printf(TEXT("sanitised \"%s\""), Case.Key), FVandelPluginUpdater::SanitizeVersion(Case.Key),
			FString(Case.Value));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelUpdateCheckTest, "VandelEditor.Update.CheckReadsTheServersVersionFile",
	UpdateTestFlags)

bool FVandelUpdateCheckTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Name;
		/** The version file's members after "version". */
		const TCHAR* Members;
		/** The expected address, with "<base>" for the server's. */
		const TCHAR* Url;
	};
	// An address with a scheme is passed on untouched, capitals included, while anything else is
	// joined to the server's base with exactly one slash. A version file without an address still
	// reports the update, with an empty url.
	const FCase Cases[] = {
		{TEXT("rooted relative"), TEXT("\"url\": \"/dl/a.zip\""), TEXT("<base>/dl/a.zip")},
		{TEXT("bare relative"), TEXT("\"url\": \"dl/a.zip\""), TEXT("<base>/dl/a.zip")},
		{TEXT("absolute in capitals"), TEXT("\"url\": \"HTTPS://cdn.example/a.zip\""),
			TEXT("HTTPS://cdn.example/a.zip")},
		{TEXT("absolute http"), TEXT("\"url\": \"http://cdn.example/a.zip\""), TEXT("http://cdn.example/a.zip")},
		{TEXT("no address"), TEXT("\"other\": 1"), TEXT("")},
	};
	for (const FCase& Case : Cases)
	{
		// A new world for each case keeps the request counts below from adding up across cases.
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		// Declared after World and so destroyed before it: the search paths are reset while the
		// owner of the scratch folder still lives.
		const FInstalledPlugin Plugin(World.Project.GetScratchDir(), FString(TEXT("1.2.9")));
		// The size is given as 1234.9 on purpose: the expected text below has 1234, so the
		// fraction is cut off, not rounded.
		PutVersionFile(World,
			FString::Printf(TEXT("{\"version\": \"1.10.0\", \"notes\": \"修复\", \"size\": 1234.9, %s}"),
				Case.Members));

		int32 Calls = 0;
		// One trailing "/" of the server address is not doubled.
		const FVandelPluginUpdateInfo Info = RunCheck(World.Server->GetBaseUrl() + TEXT("/"), Calls);
		const FString Expected = FString::Printf(TEXT("update=1 version=1.10.0 url=%s notes=修复 size=1234 error="),
			*FString(Case.Url).Replace(TEXT("<base>"), *World.Server->GetBaseUrl()));
		TestEqual(Case.Name, DescribeInfo(Info), Expected);
		TestEqual(FString(Case.Name) + TEXT(": one result"), Calls, 1);
		const TArray<FVandelServerRequest> Requests = World.Server->GetRequests(VersionFilePath);
		// The comparison's result guards the indexing below, as a failed test does not stop the
		// function.
		if (TestEqual(FString(Case.Name) + TEXT(": one request"), Requests.Num(), 1))
		{
			TestEqual(TEXT("the request's target"), Requests[0].Target, VersionFilePath);
			TestEqual(TEXT("the request's verb"), Requests[0].Method, FString(TEXT("GET")));
		}
	}
	return true;
}

// Covers the ways a check ends without an offer. Being up to date, or not being eligible for an
// update, gives an empty error; a failed request or an unreadable file gives an error text. Either
// way exactly one result is due.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelUpdateNoneTest, "VandelEditor.Update.CheckWithoutAnUpdate", UpdateTestFlags)

bool FVandelUpdateNoneTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Name;
		/** The installed version; unset for no plug-in. */
		TOptional<FString> Installed;
		bool bWithSource;
		/** The version file; empty for none on the server. */
		const TCHAR* VersionJson;
		const TCHAR* Error;
		// 0 where the check must decide from the installed plug-in alone, without contacting the
		// server.
		int32 Requests;
	};
	// A missing "version" is no error, but one of the wrong type is: the number 9, or a "size"
	// given as the string "12", fails the whole file just as broken JSON does. "1.2" and "1.2.0"
	// are the same version.
	const FCase Cases[] = {
		{TEXT("same version"), FString(TEXT("1.2")), false, TEXT("{\"version\": \"1.2.0\"}"), TEXT(""), 1},
		{TEXT("older version"), FString(TEXT("1.2")), false, TEXT("{\"version\": \"1.1.9\"}"), TEXT(""), 1},
		{TEXT("no version"), FString(TEXT("1.2")), false, TEXT("{\"url\": \"/a.zip\"}"), TEXT(""), 1},
		{TEXT("no version file"), FString(TEXT("1.2")), false, TEXT(""), TEXT("HTTP 404"), 1},
		{TEXT("not an object"), FString(TEXT("1.2")), false, TEXT("[\"9.9\"]"), TEXT("版本信息 JSON 解析失败"), 1},
		{TEXT("not JSON"), FString(TEXT("1.2")), false, TEXT("<html>"), TEXT("版本信息 JSON 解析失败"), 1},
		{TEXT("version not a string"), FString(TEXT("1.2")), false, TEXT("{\"version\": 9}"),
			TEXT("版本信息 JSON 解析失败"), 1},
		{TEXT("size not a number"), FString(TEXT("1.2")), false, TEXT("{\"version\": \"9\", \"size\": \"12\"}"),
			TEXT("版本信息 JSON 解析失败"), 1},
		{TEXT("source install"), FString(TEXT("1.2")), true, TEXT("{\"version\": \"9.0\"}"), TEXT(""), 0},
		{TEXT("no plug-in"), TOptional<FString>(), false, TEXT("{\"version\": \"9.0\"}"), TEXT(""), 0},
	};
	for (const FCase& Case : Cases)
	{
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		const FInstalledPlugin Plugin(World.Project.GetScratchDir(), Case.Installed, Case.bWithSource);
		// Looks at the first character: for an empty string nothing is put on the server, which is
		// what produces the 404.
		if (*Case.VersionJson)
		{
			PutVersionFile(World, Case.VersionJson);
		}
		int32 Calls = 0;
		const FVandelPluginUpdateInfo Info = RunCheck(World.Server->GetBaseUrl(), Calls);
		TestFalse(FString(Case.Name) + TEXT(": no update"), Info.bHasUpdate);
		TestEqual(FString(Case.Name) + TEXT(": error"), Info.Error, FString(Case.Error));
		TestEqual(FString(Case.Name) + TEXT(": one result"), Calls, 1);
		TestEqual(FString(Case.Name) + TEXT(": requests"), World.Server->GetRequests(VersionFilePath).Num(),
			Case.Requests);
	}

	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	const FInstalledPlugin Plugin(World.Project.GetScratchDir(), FString(TEXT("1.2")));
	// Read while the server is still open; after Close the same address gives no HTTP status at
	// all, only a network error.
	const FString BaseUrl = World.Server->GetBaseUrl();
	World.Server->Close();
	int32 Calls = 0;
	TestEqual(TEXT("no connection"), RunCheck(BaseUrl, Calls).Error, FString(TEXT("网络错误")));
	return true;
}

// Opens a main window for each version file and reads the banner. Opening the window is enough to
// start the check; nothing is clicked before the answer.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelUpdateBannerTest, "VandelEditor.Update.BannerOffersANewerVersion",
	UpdateTestFlags)

bool FVandelUpdateBannerTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* VersionJson;
		/** Empty when no banner shows. */
		FString Text;
	};
	// The notes get a line of their own between title and tail; without notes there is no blank
	// line in their place. A broken version file leaves the banner hidden, just like a version
	// that is not newer.
	const FCase Cases[] = {
		{TEXT("with notes"), TEXT("{\"version\": \"1.3.0\", \"notes\": \"新增图标上传\"}"),
			FString(TEXT("发现插件新版本 v1.3.0\n新增图标上传")) + OfferTail},
		{TEXT("without notes"), TEXT("{\"version\": \"1.3.0\"}"), FString(TEXT("发现插件新版本 v1.3.0")) + OfferTail},
		{TEXT("not newer"), TEXT("{\"version\": \"1.2.0\", \"notes\": \"x\"}"), FString()},
		{TEXT("not JSON"), TEXT("{"), FString()},
	};
	for (const FCase& Case : Cases)
	{
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		const FInstalledPlugin Plugin(World.Project.GetScratchDir(), FString(TEXT("1.2")));
		PutVersionFile(World, Case.VersionJson);
		// Set up before the window, so a dialog raised at any time during the case is counted at
		// the end.
		const FScopedMessageDialogScript Dialogs;
		FVandelMainWindowUnderTest Window;
		const FBanner Banner(Window);
		TestFalse(FString(Case.Name) + TEXT(": hidden before the answer"), Banner.IsShown());
		Banner.WaitForCheck(World);

		TestEqual(FString(Case.Name) + TEXT(": banner shown"), Banner.IsShown(), !Case.Text.IsEmpty());
		// The remaining steps read and click the banner, so they only make sense when one is
		// shown.
		if (Case.Text.IsEmpty())
		{
			continue;
		}
		TestEqual(FString(Case.Name) + TEXT(": banner text"), Banner.ReadText(), Case.Text);
		TestFalse(FString(Case.Name) + TEXT(": no progress yet"), Banner.IsProgressShown());
		TestTrue(TEXT("later"), Window.Click(TEXT("稍后")));
		TestFalse(FString(Case.Name) + TEXT(": hidden after later"), Banner.IsShown());
		TestEqual(TEXT("no message"), FMessageDialogScript::GetShown().Num(), 0);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelUpdateBannerDownloadTest,
	"VandelEditor.Update.BannerDownloadsTheArchiveIntoThePluginsFolder", UpdateTestFlags)

bool FVandelUpdateBannerDownloadTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	const FInstalledPlugin Plugin(World.Project.GetScratchDir(), FString(TEXT("1.2")));
	// The same array supplies the served bytes, the announced size and the final comparison, so
	// the three cannot drift apart.
	const TArray<uint8> Archive = MakeZip(3000);
	World.Server->PutFile(TEXT("download"), TEXT(""), TEXT("Vandel_1.3.0.zip"), Archive);
	PutVersionFile(World,
		FString::Printf(TEXT("{\"version\": \"1.3.0\", \"url\": \"%s\", \"size\": %d}"), *ArchivePath, Archive.Num()));
	// The archive's request waits, so that the download is seen under way.
	FVandelServerFault Slow;
	Slow.DelayMilliseconds = 500;
	World.Server->SetFault(ArchivePath, Slow);

	// One OK is scripted for the message that ends the download.
	const FScopedMessageDialogScript Dialogs({EAppReturnType::Ok});
	FVandelMainWindowUnderTest Window;
	const FBanner Banner(Window);
	Banner.WaitForCheck(World);
	if (!TestTrue(TEXT("the banner is offered"), Banner.IsShown()))
	{
		return false;
	}
	// The next checks look at the state during the download and rely on the delay set above to
	// hold the archive back.
	TestTrue(TEXT("update clicked"), Window.Click(TEXT("立即更新")));
	TestEqual(TEXT("downloading"), Banner.ReadText(), FString(TEXT("正在更新插件 v1.3.0 ...")));
	TestTrue(TEXT("progress shown"), Banner.IsProgressShown());
	TestFalse(TEXT("the button is disabled"), Window.CanUse(TEXT("立即更新")));

	// The message is the sign that the download is over, so the file is only read after it.
	PumpUntil([]() { return FMessageDialogScript::GetShown().Num() > 0; });
	const FString File = GetArchiveFile(TEXT("1.3.0"));
	TArray<uint8> Saved;
	TestTrue(TEXT("archive saved"), FFileHelper::LoadFileToArray(Saved, *File));
	TestTrue(TEXT("the archive's bytes"), Saved == Archive);
	// The download is written under the ".part" name first; that file has to be gone once the
	// archive is in place.
	TestFalse(TEXT("no temporary file left"), IFileManager::Get().FileExists(*(File + TEXT(".part"))));
	const TArray<FShownMessageDialog> Shown = FMessageDialogScript::GetShown();
	if (TestEqual(TEXT("one message"), Shown.Num(), 1))
	{
		const FString Message = Shown[0].Message.ToString();
		TestEqual(TEXT("an OK message"), Shown[0].Type, EAppMsgType::Ok);
		TestTrue(TEXT("names the version and file"),
			Message.StartsWith(FString::Printf(TEXT("插件 v1.3.0 更新包已下载到:\n%s\n\n"), *File)));
		TestTrue(TEXT("names the folder"),
			Message.Contains(FString::Printf(TEXT("2) 把这个 zip 解压到:\n%s\n"),
				*FPaths::ConvertRelativePathToFull(FPaths::ProjectPluginsDir()))));
		TestEqual(TEXT("the banner shows the message"), Banner.ReadText(), Message);
	}
	TestFalse(TEXT("progress hidden"), Banner.IsProgressShown());
	// The button comes back after the download, so the user can start it again.
	TestTrue(TEXT("the button is enabled again"), Window.CanUse(TEXT("立即更新")));
	TestEqual(TEXT("one archive request"), World.Server->GetRequests(ArchivePath).Num(), 1);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelUpdateSecondClickTest,
	"VandelEditor.Update.ASecondClickOrAClosedWindowChangesNothing", UpdateTestFlags)

bool FVandelUpdateSecondClickTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	const FInstalledPlugin Plugin(World.Project.GetScratchDir(), FString(TEXT("1.2")));
	const TArray<uint8> Archive = MakeZip(100);
	World.Server->PutFile(TEXT("download"), TEXT(""), TEXT("Vandel_1.3.0.zip"), Archive);
	// A relative address without a size: the bar stays empty.
	PutVersionFile(World, TEXT("{\"version\": \"1.3.0\", \"url\": \"Patching/launcher/downloads/Vandel_1.3.0.zip\"}"));
	FVandelServerFault Slow;
	Slow.DelayMilliseconds = 500;
	World.Server->SetFault(ArchivePath, Slow);

	// Declared outside the window's scope, so that a message shown after the window has closed
	// would still be recorded.
	const FScopedMessageDialogScript Dialogs;
	{
		FVandelMainWindowUnderTest Window;
		const FBanner Banner(Window);
		Banner.WaitForCheck(World);
		TestTrue(TEXT("update clicked"), Window.Click(TEXT("立即更新")));
		// The button is disabled; a click that still arrives starts nothing.
		FSlateTestDriver::Click(Banner.GetUpdateButton().ToSharedRef());
		// Hides the banner but does not cancel the download: the archive is still expected on disk
		// below.
		TestTrue(TEXT("later clicked during the download"), Window.Click(TEXT("稍后")));
		TestFalse(TEXT("the banner is hidden"), Banner.IsShown());
		// Makes sure the request has reached the server before the scope ends and the window goes,
		// so the window closes in the middle of a download.
		World.Server->WaitForRequests(ArchivePath, 1);
	}
	// The main window is gone before the archive arrives: it is still saved, and nobody is told.
	TestTrue(TEXT("the archive arrived"), PumpUntilSettled(ArchivePath));
	TArray<uint8> Saved;
	TestTrue(TEXT("archive saved"), FFileHelper::LoadFileToArray(Saved, *GetArchiveFile(TEXT("1.3.0"))));
	TestTrue(TEXT("the archive's bytes"), Saved == Archive);
	TestEqual(TEXT("no message"), FMessageDialogScript::GetShown().Num(), 0);
	// Covers the second click: had it started another download, the server would have seen two
	// requests.
	TestEqual(TEXT("one archive request"), World.Server->GetRequests(ArchivePath).Num(), 1);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelUpdateDownloadTest, "VandelEditor.Update.DownloadSavesOnlyAWholeZip",
	UpdateTestFlags)

bool FVandelUpdateDownloadTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Name;
		TArray<uint8> Served;
		/** Unset: the archive is not on the server. */
		bool bOnServer;
		// 0 means that no size was announced, so there is nothing to compare the received length
		// with.
		int64 ExpectedSize;
		/** Empty when the archive is saved. */
		const TCHAR* Failure;
	};
	// Served with success like a real archive, so only its content can give it away.
	const TArray<uint8> NotZip = ToUtf8(TEXT("<html>not found</html>"));
	// A wrong size fails in both directions, too short and too long. "archive in use" serves a
	// proper zip of the right size, so saving is the only step left that can fail.
	const FCase Cases[] = {
		{TEXT("announced size"), MakeZip(2048), true, 2048, TEXT("")},
		{TEXT("no size"), MakeZip(2048), true, 0, TEXT("")},
		{TEXT("shorter than announced"), MakeZip(2000), true, 2048,
			TEXT("下载插件失败: 更新包大小不符 (应为 2048 字节, 收到 2000 字节), 未保存")},
		{TEXT("longer than announced"), MakeZip(4096), true, 1024,
			TEXT("下载插件失败: 更新包大小不符 (应为 1024 字节, 收到 4096 字节), 未保存")},
		{TEXT("not a zip"), NotZip, true, 0, TEXT("下载插件失败: 下载内容不是 zip 更新包, 未保存")},
		{TEXT("not on the server"), TArray<uint8>(), false, 0, TEXT("下载插件失败: HTTP 404")},
		{TEXT("archive in use"), MakeZip(64), true, 64,
			TEXT(
				"保存更新包失败(插件目录可能不可写):\n<file>\n\n请关闭工程后手动下载这个地址, 保存到上面那个目录:\n<url>")},
	};
	for (const FCase& Case : Cases)
	{
		FVandelServerWorld World(*this);
		if (!World.Server)
		{
			return false;
		}
		const FInstalledPlugin Plugin(World.Project.GetScratchDir(), FString(TEXT("1.2")));
		if (Case.bOnServer)
		{
			World.Server->PutFile(TEXT("download"), TEXT(""), TEXT("Vandel_1.3.0.zip"), Case.Served);
		}
		// An archive of an earlier attempt stays unless a whole new one replaces it.
		const FString File = GetArchiveFile(TEXT("1.3_0"));
		// Ten bytes, shorter than any archive served here, so a replaced file cannot be mistaken
		// for this one.
		const TArray<uint8> Earlier = MakeZip(10);
		FFileHelper::SaveArrayToFile(Earlier, *File);
		const FString What = Case.Name;
		const FString Url = World.Server->GetBaseUrl() + ArchivePath;
		if (What == TEXT("archive in use"))
		{
			// Marks the final file, not the ".part" one: the obstacle is in replacing the earlier
			// archive.
			FFileFaultInjection::MarkInUse(File);
		}

		// The slash in "1.3/0" has to be sanitised to match File, which is built from "1.3_0";
		// left alone, it would point into a subfolder.
		const TSharedRef<FDownloadRecord> Record = RunDownload(TEXT("1.3/0"), Url, Case.ExpectedSize);
		// Cleared before the file is read back, so the fault affects neither the checks below nor
		// the next case.
		FFileFaultInjection::ClearAll();
		TestEqual(What + TEXT(": one completion"), Record->Completions, 1);
		TArray<uint8> Saved;
		FFileHelper::LoadFileToArray(Saved, *File);
		if (*Case.Failure)
		{
			TestFalse(What + TEXT(": failed"), Record->bOk);
			// The table holds placeholders because the folder and the server's address are only
			// known once the world exists.
			TestEqual(What + TEXT(": message"), Record->Message,
				FString(Case.Failure).Replace(TEXT("<file>"), *File).Replace(TEXT("<url>"), *Url));
			TestTrue(What + TEXT(": the earlier archive is kept"), Saved == Earlier);
			TestFalse(What + TEXT(": no saved report"), Record->Texts.Contains(TEXT("更新包已保存")));
		}
		else
		{
			TestTrue(What + TEXT(": saved"), Record->bOk);
			TestTrue(What + TEXT(": the archive's bytes"), Saved == Case.Served);
			TestTrue(What + TEXT(": the last report is the save"),
				!Record->Texts.IsEmpty() && Record->Texts.Last() == TEXT("更新包已保存")
					&& Record->Percents.Last() == 100.0f);
		}
		TArray<FString> Files;
		// Lists files only, without folders, so a leftover ".part" file would raise the count
		// above one.
		IFileManager::Get().FindFiles(Files,
			*FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::ProjectPluginsDir()), TEXT("*")), true, false);
		TestEqual(What + TEXT(": nothing else in the plug-ins folder"), Files.Num(), 1);
		// Leaves out the last report, which after a success is the save itself, with 100 percent
		// and a different text.
		for (int32 Index = 0; Index + 1 < Record->Percents.Num(); ++Index)
		{
			const float Percent = Record->Percents[Index];
			TestTrue(What + TEXT(": percent within 0 to 100"), Percent >= 0.0f && Percent <= 100.0f);
			TestTrue(What + TEXT(": without a size the bar stays empty"), Case.ExpectedSize > 0 || Percent == 0.0f);
			// Even the largest archive here, 4096 bytes, is about 0.004 MB and shows as "0.0".
			TestTrue(What + TEXT(": the text counts megabytes"),
				Record->Texts[Index].StartsWith(TEXT("正在下载插件... 0.0")));
		}
		// 4096 bytes of an announced 1024 would be 400 percent, so the value has to be capped at
		// 100.
		if (Case.ExpectedSize > 0 && Case.Served.Num() > Case.ExpectedSize && !Record->Percents.IsEmpty())
		{
			TestEqual(What + TEXT(": more bytes than announced show as full"), Record->Percents.Last(), 100.0f);
		}
	}

	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	{
		// Kept in a scope of its own: its destructor resets the shared search paths, which must
		// happen before the next FInstalledPlugin sets them.
		const FInstalledPlugin NoPlugin(World.Project.GetScratchDir(), TOptional<FString>());
		const TSharedRef<FDownloadRecord> Record =
			RunDownload(TEXT("1.3.0"), World.Server->GetBaseUrl() + ArchivePath, 0);
		TestEqual(TEXT("no plug-in"), Record->Message, FString(TEXT("找不到已安装的 vandel 插件")));
		TestEqual(TEXT("no plug-in: nothing asked"), World.Server->GetRequests(ArchivePath).Num(), 0);
	}
	const FInstalledPlugin Plugin(World.Project.GetScratchDir(), FString(TEXT("1.2")));
	const FString BaseUrl = World.Server->GetBaseUrl();
	World.Server->Close();
	TestEqual(TEXT("no connection"), RunDownload(TEXT("1.3.0"), BaseUrl + ArchivePath, 0)->Message,
		FString(TEXT("下载插件失败: 网络错误")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelUpdateStreamTest,
	"VandelEditor.Update.AnArchiveWithoutASizeGoesToItsFileAsItArrives", UpdateTestFlags)

bool FVandelUpdateStreamTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	const FInstalledPlugin Plugin(World.Project.GetScratchDir(), FString(TEXT("1.2")));
	// Exactly 4 MiB, so the progress text reaches "4.0 MB" only near the very end; the checks
	// below use that text to tell a full transfer from a stopped one.
	const TArray<uint8> Archive = MakeZip(4 * 1024 * 1024);
	World.Server->PutFile(TEXT("download"), TEXT(""), TEXT("Vandel_1.3.0.zip"), Archive);
	const FString Url = World.Server->GetBaseUrl() + ArchivePath;
	const FString File = GetArchiveFile(TEXT("1.3.0"));
	const TArray<uint8> Earlier = MakeZip(10);
	// The limit is on the ".part" file, so the earlier archive written next is not affected by it.
	FFileFaultInjection::FailWrites(File + TEXT(".part"), 64 * 1024);
	FFileHelper::SaveArrayToFile(Earlier, *File);

	// No size is announced, and the disk is full after the archive's first 64 KiB: the download ends there.
	const TSharedRef<FDownloadRecord> Full = RunDownload(TEXT("1.3.0"), Url, 0);
	FFileFaultInjection::ClearAll();
	TestFalse(TEXT("disk full: failed"), Full->bOk);
	TestEqual(TEXT("disk full: message"), Full->Message,
		FString::Printf(TEXT("保存更新包失败(插件目录可能不可写):\n%s\n\n请关闭工程后手动下载这个地址, "
							 "保存到上面那个目录:\n%s"),
			*File, *Url));
	// If the archive were collected in memory and written at the end, this text would appear
	// before the write failed.
	TestFalse(TEXT("disk full: nothing more was received than the disk took"),
		Full->Texts.Contains(TEXT("正在下载插件... 4.0 MB")));
	TArray<uint8> Saved;
	FFileHelper::LoadFileToArray(Saved, *File);
	TestTrue(TEXT("disk full: the earlier archive is kept"), Saved == Earlier);
	TestFalse(TEXT("disk full: no temporary file left"), IFileManager::Get().FileExists(*(File + TEXT(".part"))));

	// With room on the disk the same archive is kept whole.
	const TSharedRef<FDownloadRecord> Whole = RunDownload(TEXT("1.3.0"), Url, 0);
	TestTrue(TEXT("saved"), Whole->bOk);
	// Loading replaces what Saved held from the first download.
	FFileHelper::LoadFileToArray(Saved, *File);
	TestTrue(TEXT("the archive's bytes"), Saved == Archive);
	TestTrue(TEXT("every byte was reported"), Whole->Texts.Contains(TEXT("正在下载插件... 4.0 MB")));
	TestFalse(TEXT("no temporary file left"), IFileManager::Get().FileExists(*(File + TEXT(".part"))));
	return true;
}

#endif
