/*
 * Drives the save manager window through its widgets and checks both ends: what the window shows,
 * and what ends up on a test server and in the local save folders. Each test first builds a world
 * with a logged-in developer and stops early if that fails, then scripts the answers to the
 * message dialogs, seeds saves and opens the window. Replies arrive asynchronously, so the tests
 * pump frames until a row set, a status text or a settled request appears, and only then compare.
 * Server faults delay or replace replies on chosen paths, which makes error texts and overtaken
 * replies reproducible. The seeding and the dialog script must come before the clicks that depend
 * on them.
 */
#include "Saves/SVandelSaveWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Framework/Docking/TabManager.h"
#include "HAL/FileFaultInjection.h"
#include "Misc/AutomationTest.h"
#include "Misc/MessageDialogScript.h"
#include "Misc/Paths.h"
#include "VandelSavesTestFixture.h"
#include "VandelTestWorld.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/SWindow.h"

namespace
{
	constexpr EAutomationTestFlags SaveWindowTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// The same paths serve two purposes: a fault is attached to one of them, and the requests
	// received on it are counted or inspected.
	const TCHAR* const ListPath = TEXT("/api/plugin_saves/list");
	const TCHAR* const UploadPath = TEXT("/api/plugin_saves/upload");
	const TCHAR* const DownloadPath = TEXT("/api/plugin_saves/download");
	const TCHAR* const DeletePath = TEXT("/api/plugin_saves/delete");
	// An empty list shows one of these texts as its only row, so an empty list is compared with a
	// one-element array, not with an empty one.
	const TCHAR* const NoLocalSaves = TEXT("（这个分类下没有本地存档）");
	const TCHAR* const NoServerSaves = TEXT("（服务器上没有这个分类的存档）");

	/** A logged-in developer against a fresh server, with the client's per-user folder in the test's scratch folder. */
	struct FSaveWorld
	{
		// The order of the members matters, because they are initialized in declaration order. The
		// scratch folder for LOCALAPPDATA comes from World, and the login in bReady runs once the
		// variable is already redirected. If there is no server, the && skips the login, and
		// bReady is false.
		explicit FSaveWorld(FAutomationTestBase& Test)
			: World(Test)
			, LocalAppData(TEXT("LOCALAPPDATA"), World.Project.GetScratchDir() / TEXT("LocalAppData"))
			, bReady(World.Server != nullptr
				  && Test.TestTrue(TEXT("the developer logged in"), World.LogInAsDeveloper()->bOk))
		{
		}

		void PutSave(const FString& Scope, const FString& Category, const FString& Name, const FString& Text) const
		{
			World.Server->PutSave(Scope, Category, Name, Utf8Bytes(Text), 0.0);
		}

		// The stored bytes carry no terminator, so the length is passed to the conversion
		// explicitly. The marker for an absent save differs from an empty string, so a deleted
		// save cannot be mistaken for one stored with no content.
		FString GetSaveText(const FString& Scope, const FString& Category, const FString& Name) const
		{
			const TOptional<TArray<uint8>> Bytes = World.Server->GetSave(Scope, Category, Name);
			return Bytes.IsSet()
				? FString(FUTF8ToTCHAR(reinterpret_cast<const ANSICHAR*>(Bytes->GetData()), Bytes->Num()))
				: FString(TEXT("<missing>"));
		}

		FVandelServerWorld World;
		FVandelScopedEnvironmentVariable LocalAppData;
		bool bReady;
	};

	/** Runs frames until Count message dialogs were shown. */
	bool WaitForDialogs(int32 Count)
	{
		// The comparison is "at least", so a Count of 0 holds at once, and a dialog too many does
		// not hang the wait. Callers compare the exact number afterwards.
		return PumpUntil([Count]() { return FMessageDialogScript::GetShown().Num() >= Count; });
	}

	/** The rows a list shows for files of less than 1 KiB. */
	TArray<FString> ToRows(const TArray<FString>& Names)
	{
		TArray<FString> Rows;
		for (const FString& Name : Names)
		{
			// Sizes are shown in whole KiB rounded down, so the few bytes these tests store read
			// as 0 KB.
			Rows.Add(Name + TEXT("   (0 KB)"));
		}
		// No names means the placeholder row, so callers can pass the list of a server without
		// saves unchanged.
		return Rows.IsEmpty() ? TArray<FString>{NoServerSaves} : Rows;
	}

	// Returns the value of the first parameter with this name. A parameter that was not sent gives
	// a marker, so it cannot pass for one sent with an empty value.
	FString Query(const FVandelServerRequest& Request, const FString& Name)
	{
		const TPair<FString, FString>* Found =
			Request.Query.FindByPredicate([&Name](const TPair<FString, FString>& Pair) { return Pair.Key == Name; });
		return Found ? Found->Value : FString(TEXT("<unset>"));
	}
}

// Walks one window through category, scope and location in turn and checks after each step which
// of the two lists changed. The category drives both lists, the scope only the server list, and
// the location only the local list.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSaveWindowListsTest,
	"VandelEditor.SaveWindow.ListsFollowCategoryLocationAndScope", SaveWindowTestFlags)

bool FVandelSaveWindowListsTest::RunTest(const FString& Parameters)
{
	FSaveWorld Saves(*this);
	if (!Saves.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	const FString Light = GetProjectSaveDir(TEXT("light"));
	// The newer file is written first and also sorts first by name, so only sorting by creation
	// time puts older.sav on top. The sizes test the rounding: 1023 bytes show as 0 KB and 2048
	// bytes as 2 KB.
	FFileFaultInjection::SetCreationTime(WriteSave(Light, TEXT("newer.sav"), 1023), FDateTime(2025, 3, 1));
	FFileFaultInjection::SetCreationTime(WriteSave(Light, TEXT("older.sav"), 2048), FDateTime(2025, 1, 1));
	// This file and the next two must not show up under light: one has another extension, one lies
	// in a subfolder and one belongs to another category.
	WriteSave(Light, TEXT("notes.txt"), 10);
	WriteSave(Light / TEXT("sub"), TEXT("nested.sav"), 10);
	WriteSave(GetProjectSaveDir(TEXT("scene")), TEXT("scene.sav"), 5000);
	WriteSave(GetLauncherSaveDir(TEXT("light")), TEXT("client.sav"), 4096);
	// Stored before alpha.sav, so a window that sorted the server's names would show the rows the
	// other way round. Its 3000 bytes are 2.9 KiB and show as 2 KB.
	Saves.World.Server->PutSave(TEXT("public"), TEXT("light"), TEXT("zeta.sav"),
		TArray<uint8>(Utf8Bytes(FString::ChrN(3000, TEXT('z')))), 0.0);
	Saves.PutSave(TEXT("public"), TEXT("light"), TEXT("alpha.sav"), TEXT("a"));
	Saves.PutSave(TEXT("public"), TEXT("scene"), TEXT("s1.sav"), TEXT("s"));
	Saves.PutSave(TEXT("chunk/4001"), TEXT("light"), TEXT("mine.sav"), TEXT("m"));

	FVandelSaveWindowUnderTest Window(TEXT("4001"));
	TestEqual(TEXT("scopes offered"), Window.ListScopes(), TArray<FString>{TEXT("公共存档"), TEXT("chunk 4001")});
	TestEqual(TEXT("the public scope is selected"), Window.ReadScope(), FString(TEXT("公共存档")));
	TestEqual(TEXT("locations offered"), Window.ListLocations(),
		TArray<FString>{TEXT("工程 Saved"), TEXT("启动器存档")});
	TestEqual(TEXT("light is the first category"), Window.ReadSelectedCategory(), FString(TEXT("灯光")));
	TestEqual(TEXT("local saves of the category folder only, oldest first, in whole KiB"), Window.ReadLocalRows(),
		TArray<FString>{TEXT("older.sav   (2 KB)"), TEXT("newer.sav   (0 KB)")});
	TestTrue(TEXT("server saves in the server's order"),
		Window.WaitForServerRows({TEXT("zeta.sav   (2 KB)"), TEXT("alpha.sav   (0 KB)")}));

	Window.Click(TEXT("场景"));
	TestEqual(TEXT("the category's local saves"), Window.ReadLocalRows(), TArray<FString>{TEXT("scene.sav   (4 KB)")});
	TestTrue(TEXT("the category's server saves"), Window.WaitForServerRows({TEXT("s1.sav   (0 KB)")}));
	TestEqual(TEXT("the clicked category is marked"), Window.ReadSelectedCategory(), FString(TEXT("场景")));

	Window.Click(TEXT("灯光"));
	TestTrue(TEXT("picking the chunk's scope"), Window.PickScope(TEXT("chunk 4001")));
	TestTrue(TEXT("the chunk's server saves"), Window.WaitForServerRows({TEXT("mine.sav   (0 KB)")}));
	TestEqual(TEXT("the selector shows the chunk's scope"), Window.ReadScope(), FString(TEXT("chunk 4001")));
	TestEqual(TEXT("the scope leaves the local list alone"), Window.ReadLocalRows(),
		TArray<FString>{TEXT("older.sav   (2 KB)"), TEXT("newer.sav   (0 KB)")});

	// Taken after the earlier lists have settled. If the change of location asked the server
	// again, the second count would be higher than this one.
	const int32 ListsBefore = CountSettledRequests(*Saves.World.Server, ListPath);
	TestTrue(TEXT("picking the client's location"), Window.PickLocation(TEXT("启动器存档")));
	TestEqual(TEXT("the client's saves"), Window.ReadLocalRows(), TArray<FString>{TEXT("client.sav   (4 KB)")});
	TestEqual(TEXT("the location leaves the server list alone"), CountSettledRequests(*Saves.World.Server, ListPath),
		ListsBefore);

	Window.Click(TEXT("相机"));
	TestEqual(TEXT("no local saves"), Window.ReadLocalRows(), TArray<FString>{NoLocalSaves});
	TestTrue(TEXT("no server saves"), Window.WaitForServerRows({NoServerSaves}));
	// Both saves appear after the window has shown its empty lists, and nothing tells the window
	// about them. Only a reload caused by the second click on the same category can bring them in.
	WriteSave(GetLauncherSaveDir(TEXT("camera")), TEXT("cam.sav"), 1);
	Saves.PutSave(TEXT("chunk/4001"), TEXT("camera"), TEXT("cam2.sav"), TEXT("c"));
	Window.Click(TEXT("相机"));
	TestEqual(TEXT("the selected category clicked again reloads the local list"), Window.ReadLocalRows(),
		TArray<FString>{TEXT("cam.sav   (0 KB)")});
	TestTrue(TEXT("and the server list"), Window.WaitForServerRows({TEXT("cam2.sav   (0 KB)")}));
	// The cam2.sav row has already arrived, so the last list request is the one made by the second
	// click. It shows that the server gets the scope as a path-like key and the category as an
	// English key, not the labels seen in the window.
	const FVandelServerRequest LastList = Saves.World.Server->GetRequests(ListPath).Last();
	TestEqual(TEXT("the scope sent"), Query(LastList, TEXT("scope")), FString(TEXT("chunk/4001")));
	TestEqual(TEXT("the category key sent"), Query(LastList, TEXT("cat")), FString(TEXT("camera")));
	TestEqual(TEXT("nothing was reported"), Window.ReadStatus(), FString());
	return true;
}

// Opens one window per chunk id against the same empty server. An empty id offers the public scope
// alone and reports nothing, a plain id adds its own scope, and an id with path parts is left out
// and named in the status.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSaveWindowScopesTest, "VandelEditor.SaveWindow.ScopesOfferedForTheChunkId",
	SaveWindowTestFlags)

bool FVandelSaveWindowScopesTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* ChunkId;
		TArray<FString> Scopes;
		const TCHAR* Status;
	};
	const FCase Cases[] = {
		{TEXT(""), {TEXT("公共存档")}, TEXT("")},
		{TEXT("4001"), {TEXT("公共存档"), TEXT("chunk 4001")}, TEXT("")},
		// An id that is no plain id would become part of the server's folder: it gets no scope and is reported.
		{TEXT("../4001"), {TEXT("公共存档")}, TEXT("Chunk ID 不合法: ../4001")},
	};
	FSaveWorld Saves(*this);
	if (!Saves.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	for (const FCase& Case : Cases)
	{
		FVandelSaveWindowUnderTest Window(Case.ChunkId);
		// The status is read after this wait, so the report about a bad chunk id has to be still
		// there once the empty server list is shown.
		Window.WaitForServerRows({NoServerSaves});
		TestEqual(FString::Printf(TEXT("scopes for \"%s\""), Case.ChunkId), Window.ListScopes(), Case.Scopes);
		TestEqual(FString::Printf(TEXT("status for \"%s\""), Case.ChunkId), Window.ReadStatus(), FString(Case.Status));
	}
	return true;
}

// Each case gets a world of its own, loads a good list first and then makes the next list request
// fail. Rows from the earlier reply must not stay on screen, because they would look like the
// current state of the server.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSaveWindowListFailureTest,
	"VandelEditor.SaveWindow.FailedServerListEmptiesTheList", SaveWindowTestFlags)

bool FVandelSaveWindowListFailureTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		FVandelServerFault Fault;
		const TCHAR* Status;
	};
	// Covers a body that cannot be parsed. The last case in the table is different: its body is
	// valid JSON, but "files" holds a string, so the check of the type has to catch it.
	FVandelServerFault Malformed;
	Malformed.bMalformedBody = true;
	const FCase Cases[] = {
		{TEXT("server error"), FVandelServerFault::Reply(500, TEXT("boom")), TEXT("服务器列表失败: HTTP 500")},
		{TEXT("not JSON"), Malformed, TEXT("服务器列表失败: 返回不是合法 JSON")},
		{TEXT("files not an array"), FVandelServerFault::Reply(200, TEXT(R"({"files": "a.sav"})")),
			TEXT("服务器列表失败: \"files\" 不是数组")},
	};
	for (const FCase& Case : Cases)
	{
		FSaveWorld Saves(*this);
		if (!Saves.bReady)
		{
			return false;
		}
		FScopedMessageDialogScript Dialogs;
		Saves.PutSave(TEXT("public"), TEXT("light"), TEXT("kept.sav"), TEXT("k"));
		FVandelSaveWindowUnderTest Window;
		// The good row must be visible before the fault is set. Otherwise the fault could hit the
		// opening request, and the emptied list would prove nothing, as there would have been no
		// row to remove.
		Window.WaitForServerRows({TEXT("kept.sav   (0 KB)")});
		Saves.World.Server->SetFault(ListPath, Case.Fault);
		// Light is already selected, so this click is simply a reload of the list, now answered
		// with the fault.
		Window.Click(TEXT("灯光"));
		TestTrue(FString::Printf(TEXT("%s: reported"), Case.What), Window.WaitForStatus(Case.Status));
		TestEqual(FString::Printf(TEXT("%s: the list is emptied"), Case.What), Window.ReadServerRows(),
			TArray<FString>{NoServerSaves});
	}
	return true;
}

// Covers two dangers of slow list replies: a late reply for a category left behind must not
// replace the newer rows, and rows still on screen from the previous category must act on that
// category, not on the one just selected.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSaveWindowStaleListTest, "VandelEditor.SaveWindow.OvertakenListReplyIsDropped",
	SaveWindowTestFlags)

bool FVandelSaveWindowStaleListTest::RunTest(const FString& Parameters)
{
	FSaveWorld Saves(*this);
	if (!Saves.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs({EAppReturnType::Yes});
	// The same name exists in both categories with different contents, so the text left on the
	// server tells which category a request touched.
	Saves.PutSave(TEXT("public"), TEXT("light"), TEXT("both.sav"), TEXT("light"));
	Saves.PutSave(TEXT("public"), TEXT("scene"), TEXT("both.sav"), TEXT("scene"));
	Saves.PutSave(TEXT("public"), TEXT("scene"), TEXT("other.sav"), TEXT("scene"));
	const TArray<FString> LightRows{TEXT("both.sav   (0 KB)")};
	const TArray<FString> SceneRows{TEXT("both.sav   (0 KB)"), TEXT("other.sav   (0 KB)")};
	FVandelServerFault Slow;
	Slow.DelayMilliseconds = 1500;
	// One use only: the delay holds back the light list, while the scene list requested right
	// after it is answered without delay and overtakes it.
	Slow.Times = 1;

	// The first (light) list is held back until after the scene list has arrived.
	Saves.World.Server->SetFault(ListPath, Slow);
	FVandelSaveWindowUnderTest Window;
	Window.Click(TEXT("场景"));
	TestTrue(TEXT("the scene list"), Window.WaitForServerRows(SceneRows));
	// Without this wait the next check could run before the light reply exists, and would pass
	// without testing anything.
	TestTrue(TEXT("the light list came late"), PumpUntilSettled(ListPath));
	TestEqual(TEXT("the late light list is dropped"), Window.ReadServerRows(), SceneRows);

	// Back to light, whose list is held back again: the scene rows still shown act on the scene's saves.
	Saves.World.Server->SetFault(ListPath, Slow);
	// Light is now selected but its list is delayed, so the window still shows the scene rows. The
	// delete below is clicked in exactly this state and must go to the scene category, the only
	// one that holds other.sav.
	Window.Click(TEXT("灯光"));
	TestTrue(TEXT("delete clicked on a row of the scene list"),
		Window.ClickRowButton(true, TEXT("other.sav"), TEXT("删除")));
	TestTrue(TEXT("deleted"), Window.WaitForStatus(TEXT("已删除: other.sav")));
	TestEqual(TEXT("the scene save is gone"), Saves.GetSaveText(TEXT("public"), TEXT("scene"), TEXT("other.sav")),
		FString(TEXT("<missing>")));
	TestEqual(TEXT("the light save is kept"), Saves.GetSaveText(TEXT("public"), TEXT("light"), TEXT("both.sav")),
		FString(TEXT("light")));
	// The reload after the delete follows the current selection. The deleted row belonged to
	// scene, yet light is selected, so the single light row is expected.
	TestTrue(TEXT("the list after the delete is the light list"), Window.WaitForServerRows(LightRows));
	return true;
}

// An upload is first sent without permission to overwrite, and the question comes only when the
// server refuses the name. Yes resends with overwrite, No resends under the next numbered name,
// which may be refused again, and Cancel sends nothing more.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSaveWindowUploadTest,
	"VandelEditor.SaveWindow.UploadAndTheExistingNameQuestion", SaveWindowTestFlags)

bool FVandelSaveWindowUploadTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		const TCHAR* LocalName;
		TArray<FString> OnServer;
		TArray<EAppReturnType::Type> Answers;
		/** Where the bytes end up; empty when nothing new is stored. */
		const TCHAR* StoredAs;
		const TCHAR* Status;
	};
	// The numbering counts on from a number at the end of the name: a.sav becomes a (2).sav and
	// then a (3).sav, not a (2) (2).sav. Brackets elsewhere stay part of the name, so x (y) z.sav
	// becomes x (y) z (2).sav.
	const FCase Cases[] = {
		{TEXT("new name"), TEXT("a.sav"), {}, {}, TEXT("a.sav"), TEXT("已上传: a.sav -> 公共存档/灯光")},
		{TEXT("cancelled"), TEXT("a.sav"), {TEXT("a.sav")}, {EAppReturnType::Cancel}, TEXT(""), TEXT("")},
		{TEXT("overwritten"), TEXT("a.sav"), {TEXT("a.sav")}, {EAppReturnType::Yes}, TEXT("a.sav"),
			TEXT("已上传: a.sav -> 公共存档/灯光")},
		{TEXT("numbered"), TEXT("a.sav"), {TEXT("a.sav")}, {EAppReturnType::No}, TEXT("a (2).sav"),
			TEXT("已上传: a (2).sav -> 公共存档/灯光")},
		{TEXT("numbered again"), TEXT("a.sav"), {TEXT("a.sav"), TEXT("a (2).sav")},
			{EAppReturnType::No, EAppReturnType::No}, TEXT("a (3).sav"), TEXT("已上传: a (3).sav -> 公共存档/灯光")},
		{TEXT("brackets inside the name"), TEXT("x (y) z.sav"), {TEXT("x (y) z.sav")}, {EAppReturnType::No},
			TEXT("x (y) z (2).sav"), TEXT("已上传: x (y) z (2).sav -> 公共存档/灯光")},
	};
	for (const FCase& Case : Cases)
	{
		FSaveWorld Saves(*this);
		if (!Saves.bReady)
		{
			return false;
		}
		// Created anew for each case, since the number of questions shown is compared with the
		// answers of this case alone.
		FScopedMessageDialogScript Dialogs;
		for (const EAppReturnType::Type Answer : Case.Answers)
		{
			FMessageDialogScript::AddAnswer(Answer);
		}
		for (const FString& Name : Case.OnServer)
		{
			Saves.PutSave(TEXT("public"), TEXT("light"), Name, TEXT("old"));
		}
		WriteSaveText(GetProjectSaveDir(TEXT("light")), Case.LocalName, TEXT("new"));
		FVandelSaveWindowUnderTest Window;
		Window.WaitForServerRows(ToRows(Case.OnServer));
		TestTrue(FString::Printf(TEXT("%s: upload clicked"), Case.What),
			Window.ClickRowButton(false, Case.LocalName, TEXT("上传")));
		// Tests the first character, which is the terminator for an empty text. A cancelled upload
		// leaves no status to wait for, so that case waits for its question instead.
		if (*Case.Status)
		{
			TestTrue(FString::Printf(TEXT("%s: reported"), Case.What), Window.WaitForStatus(Case.Status));
		}
		else
		{
			WaitForDialogs(Case.Answers.Num());
		}
		// Every answer belongs to one refused upload, and unless the answer was Cancel one
		// accepted upload follows. Two times No gives 3 requests, for a.sav, a (2).sav and a
		// (3).sav; Cancel gives 1 + 0 = 1; a new name gives 0 + 1 = 1.
		TestEqual(FString::Printf(TEXT("%s: uploads sent"), Case.What),
			CountSettledRequests(*Saves.World.Server, UploadPath),
			Case.Answers.Num() + (Case.Answers.Contains(EAppReturnType::Cancel) ? 0 : 1));
		TestEqual(FString::Printf(TEXT("%s: status"), Case.What), Window.ReadStatus(), FString(Case.Status));
		const TArray<FShownMessageDialog> Shown = FMessageDialogScript::GetShown();
		if (TestEqual(FString::Printf(TEXT("%s: questions"), Case.What), Shown.Num(), Case.Answers.Num())
			&& !Shown.IsEmpty())
		{
			TestEqual(FString::Printf(TEXT("%s: the question"), Case.What), Shown[0].Message.ToString(),
				FString::Printf(TEXT("服务器上已有同名存档「%s」。\n\n是=覆盖\n否=另存为（自动加序号）\n取消=不上传"),
					Case.LocalName));
			TestEqual(FString::Printf(TEXT("%s: three answers"), Case.What), Shown[0].Type, EAppMsgType::YesNoCancel);
		}
		// Existing saves keep their old text unless the upload was stored under that very name,
		// which happens only in the overwritten case. A numbered upload must leave the original
		// alone.
		for (const FString& Name : Case.OnServer)
		{
			TestEqual(FString::Printf(TEXT("%s: %s"), Case.What, *Name),
				Saves.GetSaveText(TEXT("public"), TEXT("light"), Name),
				FString(Name == Case.StoredAs ? TEXT("new") : TEXT("old")));
		}
		if (*Case.StoredAs)
		{
			TestEqual(FString::Printf(TEXT("%s: stored"), Case.What),
				Saves.GetSaveText(TEXT("public"), TEXT("light"), Case.StoredAs), FString(TEXT("new")));
			TArray<FString> Listed = Case.OnServer;
			// Overwriting adds no second row, while a new name goes to the end, in the order in
			// which the server lists its saves.
			Listed.AddUnique(Case.StoredAs);
			TestTrue(FString::Printf(TEXT("%s: the server list is reloaded"), Case.What),
				Window.WaitForServerRows(ToRows(Listed)));
			// The last request is the one that was stored. A numbered name is sent with 0 like a
			// first attempt, so that a save already using that name brings up the question again
			// instead of being replaced.
			TestEqual(FString::Printf(TEXT("%s: overwrite asked for"), Case.What),
				Query(Saves.World.Server->GetRequests(UploadPath).Last(), TEXT("overwrite")),
				FString(Case.Answers.Contains(EAppReturnType::Yes) ? TEXT("1") : TEXT("0")));
		}
	}
	return true;
}

// Goes through three outcomes in one window: a file stopped before sending, an upload the server
// rejects, and the same upload succeeding once the fault is gone. The local file must survive the
// rejection.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSaveWindowUploadRefusedTest, "VandelEditor.SaveWindow.UploadRefusedOrFailed",
	SaveWindowTestFlags)

bool FVandelSaveWindowUploadRefusedTest::RunTest(const FString& Parameters)
{
	FSaveWorld Saves(*this);
	if (!Saves.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	const FString Empty = WriteSave(GetProjectSaveDir(TEXT("scene")), TEXT("empty.sav"), 0);
	const FString Full = WriteSaveText(GetProjectSaveDir(TEXT("scene")), TEXT("full.sav"), TEXT("bytes"));
	FVandelSaveWindowUnderTest Window(TEXT("4001"));
	Window.Click(TEXT("场景"));
	Window.PickScope(TEXT("chunk 4001"));
	Window.WaitForServerRows({NoServerSaves});

	Window.ClickRowButton(false, TEXT("empty.sav"), TEXT("上传"));
	// A file of 0 bytes gets the same message as one that cannot be read, with its full path, and
	// no request leaves the window.
	TestEqual(TEXT("an empty file is not sent"), Window.ReadStatus(), FString::Printf(TEXT("读取失败: %s"), *Empty));
	TestEqual(TEXT("no upload"), CountSettledRequests(*Saves.World.Server, UploadPath), 0);

	Saves.World.Server->SetFault(UploadPath, FVandelServerFault::Reply(500, TEXT("boom"), TEXT("text/plain")));
	Window.ClickRowButton(false, TEXT("full.sav"), TEXT("上传"));
	TestTrue(TEXT("a refused upload is reported"), Window.WaitForStatus(TEXT("上传失败: HTTP 500 boom")));
	TestEqual(TEXT("the local file is unchanged"), ReadTextOrMissing(Full), FString(TEXT("bytes")));

	// A default fault takes the place of the 500 reply, so the server handles the next upload
	// normally.
	Saves.World.Server->SetFault(UploadPath, FVandelServerFault());
	Window.ClickRowButton(false, TEXT("full.sav"), TEXT("上传"));
	TestTrue(TEXT("the scope and category used are named"),
		Window.WaitForStatus(TEXT("已上传: full.sav -> chunk 4001/场景")));
	TestEqual(TEXT("stored in the chunk's scope"),
		Saves.GetSaveText(TEXT("chunk/4001"), TEXT("scene"), TEXT("full.sav")), FString(TEXT("bytes")));
	return true;
}

// The question comes before the request here, unlike for uploads, because the window can see the
// local file itself. A download that fails, comes back empty or cannot be written must leave the
// existing local text as it was.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSaveWindowDownloadTest,
	"VandelEditor.SaveWindow.DownloadAndTheOverwriteQuestion", SaveWindowTestFlags)

bool FVandelSaveWindowDownloadTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		const TCHAR* ServerName;
		const TCHAR* ServerText;
		/** The local file before, or null for none. */
		const TCHAR* LocalText;
		TOptional<EAppReturnType::Type> Answer;
		TOptional<FVandelServerFault> Fault;
		// May contain <target>, which is replaced by the local path of the case. The path lies in
		// a folder known only at run time, so the table cannot spell it out.
		const TCHAR* Status;
		/** The local file after. */
		const TCHAR* ExpectedText;
		bool bInUse = false;
		bool bLauncher = false;
	};
	// Server names may hold folders with either slash, yet the file lands directly in the category
	// folder: sub/d.sav and sub\d.sav are both written as d.sav. The status still gives the
	// server's full name.
	const FCase Cases[] = {
		{TEXT("new file"), TEXT("d.sav"), TEXT("server"), nullptr, {}, {}, TEXT("已下载: d.sav"), TEXT("server")},
		{TEXT("kept"), TEXT("d.sav"), TEXT("server"), TEXT("local"), EAppReturnType::No, {}, TEXT(""), TEXT("local")},
		{TEXT("replaced"), TEXT("d.sav"), TEXT("server"), TEXT("local"), EAppReturnType::Yes, {}, TEXT("已下载: d.sav"),
			TEXT("server")},
		{TEXT("folders in the name"), TEXT("sub/d.sav"), TEXT("server"), nullptr, {}, {}, TEXT("已下载: sub/d.sav"),
			TEXT("server")},
		{TEXT("backslash folders"), TEXT("sub\\d.sav"), TEXT("server"), nullptr, {}, {}, TEXT("已下载: sub\\d.sav"),
			TEXT("server")},
		{TEXT("not found"), TEXT("d.sav"), TEXT("server"), TEXT("local"), EAppReturnType::Yes,
			FVandelServerFault::Reply(404), TEXT("下载失败: HTTP 404"), TEXT("local")},
		{TEXT("empty reply"), TEXT("d.sav"), TEXT(""), TEXT("local"), EAppReturnType::Yes,
			FVandelServerFault::Reply(200, TEXT(""), TEXT("application/octet-stream")),
			TEXT("下载失败: 服务器返回空文件"), TEXT("local")},
		{TEXT("not writable"), TEXT("d.sav"), TEXT("server"), TEXT("local"), EAppReturnType::Yes, {},
			TEXT("写入失败: <target>"), TEXT("local"), true},
		{TEXT("client folder made"), TEXT("d.sav"), TEXT("server"), nullptr, {}, {}, TEXT("已下载: d.sav"),
			TEXT("server"), false, true},
	};
	for (const FCase& Case : Cases)
	{
		FSaveWorld Saves(*this);
		if (!Saves.bReady)
		{
			return false;
		}
		FScopedMessageDialogScript Dialogs;
		if (Case.Answer.IsSet())
		{
			FMessageDialogScript::AddAnswer(Case.Answer.GetValue());
		}
		Saves.PutSave(TEXT("public"), TEXT("light"), Case.ServerName, Case.ServerText);
		const FString Folder = Case.bLauncher ? GetLauncherSaveDir(TEXT("light")) : GetProjectSaveDir(TEXT("light"));
		const FString Target = Folder / TEXT("d.sav");
		if (Case.LocalText)
		{
			WriteSaveText(Folder, TEXT("d.sav"), Case.LocalText);
		}
		if (Case.bInUse)
		{
			// Makes the final write fail although the request succeeds, so this case still counts
			// one download.
			FFileFaultInjection::MarkInUse(Target);
		}
		FVandelSaveWindowUnderTest Window;
		// The location decides where the download is written. No local file is prepared in the
		// launcher case, so the download has to cope with a client folder that nothing has filled
		// before.
		if (Case.bLauncher)
		{
			Window.PickLocation(TEXT("启动器存档"));
		}
		Window.WaitForServerRows({FString::Printf(TEXT("%s   (0 KB)"), Case.ServerName)});
		if (Case.Fault.IsSet())
		{
			Saves.World.Server->SetFault(DownloadPath, Case.Fault.GetValue());
		}
		TestTrue(FString::Printf(TEXT("%s: download clicked"), Case.What),
			Window.ClickRowButton(true, Case.ServerName, TEXT("下载")));
		const FString Status = FString(Case.Status).Replace(TEXT("<target>"), *Target);
		if (!Status.IsEmpty())
		{
			TestTrue(FString::Printf(TEXT("%s: reported"), Case.What), Window.WaitForStatus(Status));
		}
		TestEqual(FString::Printf(TEXT("%s: status"), Case.What), Window.ReadStatus(), Status);
		TestEqual(FString::Printf(TEXT("%s: local file"), Case.What), ReadTextOrMissing(Target),
			FString(Case.ExpectedText));
		TestEqual(FString::Printf(TEXT("%s: asked only about an existing file"), Case.What),
			FMessageDialogScript::GetShown().Num(), Case.LocalText ? 1 : 0);
		if (Case.LocalText)
		{
			TestEqual(FString::Printf(TEXT("%s: the question"), Case.What),
				FMessageDialogScript::GetShown()[0].Message.ToString(),
				FString(TEXT("本地已有同名存档「d.sav」，覆盖吗？")));
		}
		// An unset answer does not compare equal to No, so cases without a question expect one
		// request. Only a refused question expects none.
		TestEqual(FString::Printf(TEXT("%s: downloads"), Case.What),
			CountSettledRequests(*Saves.World.Server, DownloadPath), Case.Answer == EAppReturnType::No ? 0 : 1);
		const bool bWritten = FString(Case.Status).StartsWith(TEXT("已下载"));
		// The condition groups as (bWritten || LocalText) before the choice. The row is there if
		// the file was just written or existed already; otherwise the placeholder is expected.
		TestEqual(FString::Printf(TEXT("%s: the local list"), Case.What), Window.ReadLocalRows(),
			bWritten || Case.LocalText ? TArray<FString>{TEXT("d.sav   (0 KB)")} : TArray<FString>{NoLocalSaves});
		// The in-use mark is not held by the world of the case, so it is removed here before the
		// next case starts.
		FFileFaultInjection::ClearAll();
	}
	return true;
}

// Names that cannot yield a local file name are still listed and can still be deleted, but their
// download button is disabled. Deleting works on the server alone and needs no local name.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSaveWindowUnsafeNamesTest,
	"VandelEditor.SaveWindow.ServerNamesThatAreNoFileNameAreNotDownloaded", SaveWindowTestFlags)

bool FVandelSaveWindowUnsafeNamesTest::RunTest(const FString& Parameters)
{
	FSaveWorld Saves(*this);
	if (!Saves.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	// Downloads use the last part of the name, and these give no usable one: the first two end in
	// the parent folder, the third has nothing after the slash, and the last two hold characters
	// Windows does not allow in a file name.
	const TCHAR* const Names[] = {TEXT(".."), TEXT("sub/.."), TEXT("sub/"), TEXT("c:x.sav"), TEXT("a|b.sav")};
	TArray<FString> Rows;
	for (const TCHAR* Name : Names)
	{
		Saves.PutSave(TEXT("public"), TEXT("light"), Name, TEXT("x"));
		Rows.Add(FString(Name) + TEXT("   (0 KB)"));
	}
	Saves.PutSave(TEXT("public"), TEXT("light"), TEXT("fine.sav"), TEXT("x"));
	Rows.Add(TEXT("fine.sav   (0 KB)"));
	FVandelSaveWindowUnderTest Window;
	TestTrue(TEXT("every name is listed"), Window.WaitForServerRows(Rows));
	for (const TCHAR* Name : Names)
	{
		const TSharedPtr<SButton> Download = Window.FindRowButton(true, Name, TEXT("下载"));
		// The validity check has to come first, as ToSharedRef asserts on a null pointer. It also
		// keeps a missing button from passing as a disabled one.
		TestTrue(FString::Printf(TEXT("\"%s\" cannot be downloaded"), Name),
			Download.IsValid() && !FSlateTestDriver::CanInteract(Download.ToSharedRef()));
		const TSharedPtr<SButton> Delete = Window.FindRowButton(true, Name, TEXT("删除"));
		TestTrue(FString::Printf(TEXT("\"%s\" can be deleted"), Name),
			Delete.IsValid() && FSlateTestDriver::CanInteract(Delete.ToSharedRef()));
	}
	// The counterpart to the loop above: without an enabled button here, a window that disabled
	// every download would pass.
	const TSharedPtr<SButton> Fine = Window.FindRowButton(true, TEXT("fine.sav"), TEXT("下载"));
	TestTrue(TEXT("a plain name can be downloaded"),
		Fine.IsValid() && FSlateTestDriver::CanInteract(Fine.ToSharedRef()));
	return true;
}

// Deleting asks once and sends a request only after Yes. The save lies in role, not in the
// category selected at the start, so the request has to carry the category the user picked.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSaveWindowDeleteTest, "VandelEditor.SaveWindow.DeleteAndItsQuestion",
	SaveWindowTestFlags)

bool FVandelSaveWindowDeleteTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		EAppReturnType::Type Answer;
		TOptional<FVandelServerFault> Fault;
		const TCHAR* Status;
		bool bKept;
	};
	const FCase Cases[] = {
		{TEXT("not confirmed"), EAppReturnType::No, {}, TEXT(""), true},
		{TEXT("confirmed"), EAppReturnType::Yes, {}, TEXT("已删除: x.sav"), false},
		{TEXT("refused"), EAppReturnType::Yes, FVandelServerFault::Reply(500, TEXT("boom"), TEXT("text/plain")),
			TEXT("删除失败: HTTP 500 boom"), true},
	};
	for (const FCase& Case : Cases)
	{
		FSaveWorld Saves(*this);
		if (!Saves.bReady)
		{
			return false;
		}
		FScopedMessageDialogScript Dialogs({Case.Answer});
		Saves.PutSave(TEXT("public"), TEXT("role"), TEXT("x.sav"), TEXT("x"));
		FVandelSaveWindowUnderTest Window;
		Window.Click(TEXT("角色"));
		Window.WaitForServerRows({TEXT("x.sav   (0 KB)")});
		if (Case.Fault.IsSet())
		{
			Saves.World.Server->SetFault(DeletePath, Case.Fault.GetValue());
		}
		Window.ClickRowButton(true, TEXT("x.sav"), TEXT("删除"));
		// A declined question leaves the status empty, so there is nothing to wait for, and the
		// checks follow at once.
		if (*Case.Status)
		{
			TestTrue(FString::Printf(TEXT("%s: reported"), Case.What), Window.WaitForStatus(Case.Status));
		}
		TestEqual(FString::Printf(TEXT("%s: status"), Case.What), Window.ReadStatus(), FString(Case.Status));
		TestEqual(FString::Printf(TEXT("%s: the question"), Case.What),
			FMessageDialogScript::GetShown()[0].Message.ToString(),
			FString(TEXT("删除服务器上的存档「x.sav」？此操作不可恢复。")));
		TestEqual(FString::Printf(TEXT("%s: requests"), Case.What),
			CountSettledRequests(*Saves.World.Server, DeletePath), Case.Answer == EAppReturnType::Yes ? 1 : 0);
		TestEqual(FString::Printf(TEXT("%s: on the server"), Case.What),
			Saves.GetSaveText(TEXT("public"), TEXT("role"), TEXT("x.sav")),
			FString(Case.bKept ? TEXT("x") : TEXT("<missing>")));
		// A successful delete must lead to the placeholder row, while a declined or refused one
		// keeps the row.
		TestTrue(FString::Printf(TEXT("%s: the server list"), Case.What),
			Window.WaitForServerRows({Case.bKept ? TEXT("x.sav   (0 KB)") : NoServerSaves}));
	}
	return true;
}

// Closes the window while a list, an upload, a download and a delete are under way. The late
// replies must neither keep the content alive nor write files, ask questions or send requests.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSaveWindowClosedTest, "VandelEditor.SaveWindow.ClosedWithRequestsInFlight",
	SaveWindowTestFlags)

bool FVandelSaveWindowClosedTest::RunTest(const FString& Parameters)
{
	FSaveWorld Saves(*this);
	if (!Saves.bReady)
	{
		return false;
	}
	// The one question is the delete's; a reply reaching the closed window would ask about the existing upload name.
	FScopedMessageDialogScript Dialogs({EAppReturnType::Yes});
	WriteSaveText(GetProjectSaveDir(TEXT("light")), TEXT("up.sav"), TEXT("new"));
	Saves.PutSave(TEXT("public"), TEXT("light"), TEXT("up.sav"), TEXT("old"));
	Saves.PutSave(TEXT("public"), TEXT("light"), TEXT("down.sav"), TEXT("server"));
	// A weak pointer, so the test itself does not keep the content alive. The block below also
	// ends the helper's lifetime, which leaves a pending request as a possible holder the check
	// would reveal.
	TWeakPtr<const SWidget> Content;
	{
		FVandelSaveWindowUnderTest Window;
		Content = Window.GetWindow()->GetContent();
		Window.WaitForServerRows({TEXT("up.sav   (0 KB)"), TEXT("down.sav   (0 KB)")});
		FVandelServerFault Slow;
		Slow.DelayMilliseconds = 500;
		// Set after the first list is shown, so the window opens at normal speed and only the
		// requests of the following clicks are delayed.
		for (const TCHAR* Path : {ListPath, UploadPath, DownloadPath, DeletePath})
		{
			Saves.World.Server->SetFault(Path, Slow);
		}
		Window.ClickRowButton(false, TEXT("up.sav"), TEXT("上传"));
		Window.ClickRowButton(true, TEXT("down.sav"), TEXT("下载"));
		Window.ClickRowButton(true, TEXT("down.sav"), TEXT("删除"));
		Window.Click(TEXT("场景"));
		FSlateTestDriver::CloseWindow(Window.GetWindow());
		FSlateTestDriver().Tick();
	}
	TestFalse(TEXT("the closed window let go of its content"), Content.IsValid());
	// The list path is left out because the opening of the window already sent a list request, so
	// waiting for one there would not show that the later one arrived.
	for (const TCHAR* Path : {UploadPath, DownloadPath, DeletePath})
	{
		TestTrue(FString::Printf(TEXT("%s arrived"), Path), Saves.World.Server->WaitForRequests(Path, 1));
	}
	TestTrue(TEXT("the late replies came"), PumpUntilSettled());
	TestEqual(TEXT("the late download wrote nothing"),
		ReadTextOrMissing(GetProjectSaveDir(TEXT("light")) / TEXT("down.sav")), FString(TEXT("<missing>")));
	// The single question is the one asked before the delete. The server already holds up.sav, so
	// its refusal would have raised a second one if the closed window had still handled it.
	TestEqual(TEXT("the late upload refusal asked nothing"), FMessageDialogScript::GetShown().Num(), 1);
	TestEqual(TEXT("nothing was resent"), Saves.World.Server->GetRequests(UploadPath).Num(), 1);
	return true;
}

// The standalone window exists at most once. Opening it again raises the existing one and ignores
// the new chunk id, and only after it is closed does a request build a new window for the id
// given.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelSaveWindowStandaloneTest, "VandelEditor.SaveWindow.OneStandaloneWindow",
	SaveWindowTestFlags)

bool FVandelSaveWindowStandaloneTest::RunTest(const FString& Parameters)
{
	FSaveWorld Saves(*this);
	if (!Saves.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	const FString Title(TEXT("存档管理"));
	const auto FindStandalone = [&Title]() { return FSlateTestDriver::FindWindow(Title); };
	// A window left open elsewhere would make the first call raise it instead of creating one, and
	// the checks below would then describe the wrong window.
	if (!TestFalse(TEXT("no standalone window before"), FindStandalone().IsValid()))
	{
		return false;
	}
	SVandelSaveWindow::OpenStandaloneWindow(TEXT("4001"));
	const TSharedPtr<SWindow> Window = FindStandalone();
	if (!TestTrue(TEXT("opened"), Window.IsValid()))
	{
		return false;
	}
	TestEqual(TEXT("client size"), Window->GetClientSizeInScreen(), FVector2D(1000.0, 640.0));
	// An unset limit reads as 0 and so fails the comparison.
	TestEqual(TEXT("minimum width"), Window->GetSizeLimits().GetMinWidth().Get(0.0f), 760.0f);
	TestEqual(TEXT("minimum height"), Window->GetSizeLimits().GetMinHeight().Get(0.0f), 480.0f);
	TestEqual(TEXT("a child of the editor's root window when there is one"), Window->GetParentWindow(),
		FGlobalTabmanager::Get()->GetRootWindow());
	const TSharedPtr<SVandelSaveWindow> Content = FSlateTestDriver::FindByType<SVandelSaveWindow>(Window.ToSharedRef());
	// The scope selector is the second combo box of this type in the window, so the index 1
	// depends on the order in which the window builds its selectors.
	TestEqual(TEXT("for the chunk"),
		FSlateTestDriver::ListItems(
			FSlateTestDriver::FindAllOfType<SComboBox<TSharedPtr<FString>>>(Window.ToSharedRef())[1]),
		TArray<FString>{TEXT("公共存档"), TEXT("chunk 4001")});

	// The comparison is relative, because opening the window may already have raised it.
	const int32 Raised = Window->GetBringToFrontCount();
	SVandelSaveWindow::OpenStandaloneWindow(TEXT("5001"));
	TestEqual(TEXT("a second request raises the open window"), Window->GetBringToFrontCount(), Raised + 1);
	TestEqual(TEXT("one window"),
		FSlateTestDriver::GetOpenWindows()
			.FilterByPredicate(
				[&Title](const TSharedRef<SWindow>& Open)
	{
		return Open->GetTitle().ToString() == Title;
	}).Num(),
		1);
	// Comparing the pointers shows that the content was not rebuilt, so the window stays with
	// chunk 4001 although 5001 was asked for.
	TestTrue(TEXT("its content stays"),
		FSlateTestDriver::FindByType<SVandelSaveWindow>(Window.ToSharedRef()) == Content);

	FSlateTestDriver::CloseWindow(Window.ToSharedRef());
	FSlateTestDriver().Tick();
	SVandelSaveWindow::OpenStandaloneWindow(TEXT(""));
	const TSharedPtr<SWindow> Reopened = FindStandalone();
	// The test still holds the closed window, so its address cannot be reused and different
	// pointers really mean different windows.
	TestTrue(TEXT("after closing, a new window"), Reopened.IsValid() && Reopened != Window);
	if (Reopened.IsValid())
	{
		TestEqual(TEXT("for no chunk"),
			FSlateTestDriver::ListItems(
				FSlateTestDriver::FindAllOfType<SComboBox<TSharedPtr<FString>>>(Reopened.ToSharedRef())[1]),
			TArray<FString>{TEXT("公共存档")});
		// Leaves no standalone window behind, which the check at the start of this test relies on
		// when it runs again in the same editor.
		FSlateTestDriver::CloseWindow(Reopened.ToSharedRef());
		FSlateTestDriver().Tick();
	}
	return true;
}

#endif
