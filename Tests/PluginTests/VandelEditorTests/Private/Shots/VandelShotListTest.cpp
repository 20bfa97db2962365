/*
 * Runs the screenshot window for one chunk against a test server and checks its list of server
 * pictures: rows, previews, downloads, deletions and a refused chunk id. A test first builds the
 * server world and logs in, then opens the window, because the window asks for the list as it
 * opens. Clicks go through the window under test. Results are read back from the status line and
 * its colour, the rows, the files in the local cache and the requests the server received. Server
 * replies arrive later, so most checks wait for a text or a set of rows before they read anything
 * else.
 */
#include "Shots/SVandelShotWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileManager.h"
#include "ImageCore.h"
#include "ImageUtils.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/MessageDialogScript.h"
#include "Misc/Paths.h"
#include "Testing/StandInTextures.h"
#include "VandelShotTestFixture.h"
#include "VandelTestImages.h"
#include "VandelTestWorld.h"

namespace
{
	constexpr EAutomationTestFlags ShotListTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// The status line's three colours, repeated here so the tests can tell success, warning and
	// error apart. A change of colour in the window has to be made here too.
	const FLinearColor SuccessColor(0.25f, 0.85f, 0.35f, 1.0f);
	const FLinearColor WarningColor(1.0f, 0.65f, 0.2f, 1.0f);
	const FLinearColor ErrorColor(1.0f, 0.35f, 0.35f, 1.0f);
	// The server pictures, their web paths and the local cache folder all use this id, so the
	// helpers below take just a file name.
	const FString ChunkId(TEXT("40001"));
	const TCHAR* const ListPath = TEXT("/admin/developer/list-screenshots");
	const TCHAR* const DeletePath = TEXT("/admin/developer/delete-screenshot");
	const TCHAR* const UploadPath = TEXT("/admin/developer/upload-screenshot");

	// Makes an opaque grey PNG of the given size. Two pictures of different size give different
	// bytes, which lets a test notice when the wrong one was saved.
	TArray<uint8> MakePng(int32 Width, int32 Height)
	{
		FImage Image(Width, Height, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
		for (int32 Index = 0; Index < Image.RawData.Num(); ++Index)
		{
			// Pixels are four bytes in the order blue, green, red, alpha: indexes 0, 1 and 2 get
			// 90, and index 3, the alpha, gets 255.
			Image.RawData[Index] = uint8(Index % 4 == 3 ? 255 : 90);
		}
		TArray64<uint8> Png;
		FImageUtils::CompressImage(Png, TEXT("png"), Image);
		// The compressor fills an array with 64-bit sizes, while the server helper and the file
		// functions used here work with the ordinary one, so the bytes are copied over.
		return TArray<uint8>(Png.GetData(), Png.Num());
	}

	// The path with the name as it stands, not URL-encoded. Faults and request lookups are keyed
	// by this form, even for a name with a slash in it.
	FString PicturePath(const FString& FileName)
	{
		return FString(TEXT("/Patching/webData/pic/")) + ChunkId + TEXT("/") + FileName;
	}

	// Where a download is expected to land, for example vandelcache/Shots/40001/a.png under the
	// project folder.
	FString LocalCopy(const FString& FileName)
	{
		return FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache"), TEXT("Shots"), ChunkId, FileName);
	}

	/** A developer logged in against the test server, which keeps these pictures for the chunk. */
	struct FShotListWorld
	{
		// Logs in first and stores the pictures only if that worked. A missing server ends the
		// condition before the login is tried, so tests must check bReady before they touch
		// World.Server.
		FShotListWorld(FAutomationTestBase& Test, const TArray<TPair<FString, TArray<uint8>>>& Pictures)
			: World(Test)
			, bReady(World.Server != nullptr && Test.TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
		{
			for (const TPair<FString, TArray<uint8>>& Picture : Pictures)
			{
				if (bReady)
				{
					World.Server->PutFile(TEXT("shot"), ChunkId, Picture.Key, Picture.Value);
				}
			}
		}

		FVandelServerWorld World;
		// Has to stay below World: members are initialised in the order they are declared, and
		// this one is computed from World.
		bool bReady;
	};

	// The comparison covers the order of the rows as well as their names, and an extra or missing
	// row keeps it waiting.
	bool WaitForRows(const FVandelShotWindowUnderTest& Window, const TArray<FString>& Rows)
	{
		return PumpUntil([&Window, &Rows]() { return Window.ReadServerRows() == Rows; });
	}

	bool WaitForText(const FVandelShotWindowUnderTest& Window, const FString& Text)
	{
		return PumpUntil([&Window, &Text]() { return Window.IsShown(Text); });
	}
}

// Covers what the list area shows in each state: no cookie, three rows, no pictures, and a failed
// request. The case without a cookie has to come first, before the login made by FShotListWorld.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotListRowsTest, "VandelEditor.ShotList.RowsEmptyListAndFailures",
	ShotListTestFlags)

bool FVandelShotListRowsTest::RunTest(const FString& Parameters)
{
	{
		// Nobody logs in to this world, so opening the window falls back on a saved session
		// without a cookie. The block ends it before the logged-in world is built.
		FVandelServerWorld World(*this);
		const FVandelShotWindowUnderTest Window(ChunkId);
		TestTrue(TEXT("without a cookie the loading text stays"), Window.IsShown(TEXT("正在获取服务器图片...")));
		TestEqual(TEXT("without a cookie"), Window.ReadStatus(), FString(TEXT("Cookie 未就绪，请重新登录")));
		TestEqual(TEXT("without a cookie: an error"), Window.ReadStatusColor(), ErrorColor);
	}

	const TArray<uint8> Png = MakePng(4, 4);
	FShotListWorld Shots(*this, {{TEXT("a.png"), Png}, {TEXT("b.png"), Png}, {TEXT("c.png"), Png}});
	if (!Shots.bReady)
	{
		return false;
	}
	{
		const FVandelShotWindowUnderTest Window(ChunkId);
		TestTrue(TEXT("three rows in the server's order"),
			WaitForRows(Window, {TEXT("a.png"), TEXT("b.png"), TEXT("c.png")}));
		// Separators stand between rows, not after each one: three rows give two.
		TestEqual(TEXT("two separators"), Window.CountServerRowSeparators(), 2);
		TestEqual(TEXT("the status is untouched"), Window.ReadStatus(), FString());
		TestTrue(TEXT("each row can be downloaded"),
			Window.FindByToolTip(TEXT("下载到本地 b.png")).IsValid()
				&& FSlateTestDriver::ReadText(Window.FindByToolTip(TEXT("下载到本地 b.png")).ToSharedRef())
					== TEXT("下载"));
	}
	{
		// The pictures were stored for 40001, so this id gets a successful but empty list.
		const FVandelShotWindowUnderTest Window(TEXT("40002"));
		TestTrue(TEXT("no pictures"), WaitForText(Window, TEXT("（暂无图片，截屏后上传）")));
	}
	// Set before the next window is opened, since that window sends its list request on opening.
	// The failure is shown in the list area, and the status line stays empty.
	Shots.World.Server->SetFault(ListPath, FVandelServerFault::Reply(500));
	const FVandelShotWindowUnderTest Failed(ChunkId);
	TestTrue(TEXT("a failed list shows the client's text"), WaitForText(Failed, TEXT("获取服务器图片列表失败")));
	TestEqual(TEXT("a failed list leaves the status"), Failed.ReadStatus(), FString());
	return true;
}

// Previews three good pictures, then makes decoding, size, fetch and texture creation fail in
// turn. Each failure must report itself and leave the last good preview in place.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotListPreviewTest, "VandelEditor.ShotList.PreviewFitsAndKeepsTheCapture",
	ShotListTestFlags)

bool FVandelShotListPreviewTest::RunTest(const FString& Parameters)
{
	// The list carries only names, so the unusable pictures get rows like the others and fail only
	// when clicked. gone.png is a valid picture until its path is given a fault further down.
	FShotListWorld Shots(*this,
		{{TEXT("wide.png"), MakePng(1920, 1080)}, {TEXT("small.png"), MakePng(300, 200)},
			{TEXT("line.png"), MakePng(4000, 1)}, {TEXT("broken.png"), Utf8Bytes(TEXT("not a picture"))},
			{TEXT("gone.png"), MakePng(2, 2)}, {TEXT("huge.png"), VandelTestImages::BmpDeclaring(20000, 20000)}});
	if (!Shots.bReady)
	{
		return false;
	}
	const FVandelShotWindowUnderTest Window(ChunkId);
	if (!TestTrue(TEXT("listed"),
			WaitForRows(Window,
				{TEXT("wide.png"), TEXT("small.png"), TEXT("line.png"), TEXT("broken.png"), TEXT("gone.png"),
					TEXT("huge.png")})))
	{
		return false;
	}
	TestFalse(TEXT("no upload before a preview"), Window.CanUse(TEXT("上传服务器")));

	struct FCase
	{
		const TCHAR* Name;
		FIntPoint Shown;
	};
	// Wide pictures shrink to 580 across: 1920x1080 gives 1080 * 580 / 1920 = 326.25, so 326. The
	// 300x200 one already fits and keeps its size. For 4000x1 the height would come to 0.145, and
	// it is held at 1 so that the preview does not vanish.
	for (const FCase& Case :
		{FCase{TEXT("wide.png"), {580, 326}}, FCase{TEXT("small.png"), {300, 200}}, FCase{TEXT("line.png"), {580, 1}}})
	{
		TestTrue(FString(Case.Name) + TEXT(": name clicked"), Window.Click(Case.Name));
		TestEqual(FString(Case.Name) + TEXT(": highlighted before the picture arrives"),
			Window.ReadRowNameColor(Case.Name), FLinearColor::White);
		// gone.png is not clicked in this loop, so its row shows the normal colour each time.
		TestEqual(FString(Case.Name) + TEXT(": the other rows are not"), Window.ReadRowNameColor(TEXT("gone.png")),
			FLinearColor(0.6f, 0.8f, 1.0f, 1.0f));
		TestTrue(FString(Case.Name) + TEXT(": shown"), Window.WaitForStatus(FString(TEXT("预览: ")) + Case.Name));
		TestEqual(FString(Case.Name) + TEXT(": in the success colour"), Window.ReadStatusColor(), SuccessColor);
		TestEqual(FString(Case.Name) + TEXT(": fitted, never enlarged"), Window.ReadPreviewSize().ToString(),
			Case.Shown.ToString());
	}
	// Taken after the loop, so this is the texture of line.png. The failures below are checked
	// against this very object.
	const UObject* const Preview = Window.ReadPreviewResource();

	Window.Click(TEXT("broken.png"));
	TestTrue(TEXT("undecodable bytes"), Window.WaitForStatus(TEXT("解码图片失败")));
	TestEqual(TEXT("undecodable: an error"), Window.ReadStatusColor(), ErrorColor);
	// Refused on its declared size, before any decoding.
	Window.Click(TEXT("huge.png"));
	// Decoded at four bytes a pixel, 20000 x 20000 would need 1.6 GB.
	TestTrue(TEXT("too large"), Window.WaitForStatus(TEXT("图片过大 (20000 × 20000), 未解码")));
	TestEqual(TEXT("too large: an error"), Window.ReadStatusColor(), ErrorColor);

	// The list was fetched earlier, so the row is still there to click; only the picture's own
	// request fails.
	Shots.World.Server->SetFault(PicturePath(TEXT("gone.png")), FVandelServerFault::Reply(404));
	Window.Click(TEXT("gone.png"));
	TestTrue(TEXT("a failed fetch"), Window.WaitForStatus(TEXT("加载 gone.png 失败")));

	FStandInTextures::SetFailCreation(true);
	Window.Click(TEXT("small.png"));
	// small.png was previewed without trouble above, so the texture is the only step left to fail.
	// The result is kept in a variable so that the shared switch is turned off before the checks
	// go on.
	const bool bTextureFailed = Window.WaitForStatus(TEXT("创建预览贴图失败"));
	FStandInTextures::SetFailCreation(false);
	TestTrue(TEXT("no texture"), bTextureFailed);
	TestTrue(TEXT("every failure left the preview as it was"), Window.ReadPreviewResource() == Preview);

	// A server picture enables the upload, but there is still no capture to send.
	FMessageDialogScript::Reset();
	TestTrue(TEXT("upload clicked after a preview"), Window.Click(TEXT("上传服务器")));
	TestEqual(TEXT("nothing to send"), Window.ReadStatus(), FString(TEXT("请先截屏，再上传。")));
	TestEqual(TEXT("nothing to send: a warning"), Window.ReadStatusColor(), WarningColor);
	// The click had to stop before the network: a warning alone would not show that nothing was
	// sent.
	TestEqual(TEXT("no upload request"), CountSettledRequests(*Shots.World.Server, UploadPath), 0);
	return true;
}

// Downloads pictures into the chunk's cache folder and compares the bytes, then makes the fetch
// and the write fail. Names that make no proper file name must have their button disabled.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotListDownloadTest, "VandelEditor.ShotList.DownloadIntoTheShotsFolder",
	ShotListTestFlags)

bool FVandelShotListDownloadTest::RunTest(const FString& Parameters)
{
	// The sizes differ so that the bytes of A and B do too.
	const TArray<uint8> A = MakePng(3, 3);
	const TArray<uint8> B = MakePng(5, 2);
	FShotListWorld Shots(*this,
		{{TEXT("a.png"), A}, {TEXT("sub/b.png"), B}, {TEXT("gone.png"), A}, {TEXT("d.png"), A}, {TEXT(".."), A},
			{TEXT("CON.png"), A}, {TEXT("x:y.png"), A}});
	if (!Shots.bReady)
	{
		return false;
	}
	const FVandelShotWindowUnderTest Window(ChunkId);
	// Downloading changes nothing on the server, so the same rows are expected after every
	// refresh.
	const TArray<FString> Rows = {TEXT("a.png"), TEXT("sub/b.png"), TEXT("gone.png"), TEXT("d.png"), TEXT(".."),
		TEXT("CON.png"), TEXT("x:y.png")};
	if (!TestTrue(TEXT("listed"), WaitForRows(Window, Rows)))
	{
		return false;
	}

	TestTrue(TEXT("下载 clicked"), Window.ClickByToolTip(TEXT("下载到本地 a.png")));
	TestTrue(TEXT("downloaded"), Window.WaitForStatus(FString(TEXT("已下载: ")) + LocalCopy(TEXT("a.png"))));
	TestEqual(TEXT("downloaded: a success"), Window.ReadStatusColor(), SuccessColor);
	TArray<uint8> Saved;
	TestTrue(TEXT("the bytes as served"), FFileHelper::LoadFileToArray(Saved, *LocalCopy(TEXT("a.png"))) && Saved == A);
	TestTrue(TEXT("listed again"), WaitForRows(Window, Rows));
	// Looked up again after the refresh by its tooltip, which stays the same while the label
	// changes from 下载 to 已下载.
	const TSharedRef<SWidget> Downloaded = Window.FindByToolTip(TEXT("下载到本地 a.png")).ToSharedRef();
	TestEqual(TEXT("the button follows the local copy"), FSlateTestDriver::ReadText(Downloaded),
		FString(TEXT("已下载")));
	TestFalse(TEXT("and cannot be clicked again"), FSlateTestDriver::CanInteract(Downloaded));

	// A name with folders is kept under its last part; its address carries the whole name.
	TestTrue(TEXT("sub/b.png clicked"), Window.ClickByToolTip(TEXT("下载到本地 sub/b.png")));
	TestTrue(TEXT("last part"), Window.WaitForStatus(FString(TEXT("已下载: ")) + LocalCopy(TEXT("b.png"))));
	TestTrue(TEXT("last part: the bytes"),
		FFileHelper::LoadFileToArray(Saved, *LocalCopy(TEXT("b.png"))) && Saved == B);
	// The lookup uses the plain slash, while Target holds the address as sent. Left unencoded, the
	// slash would make "sub" look like a folder in the address.
	const TArray<FVandelServerRequest> Fetches = Shots.World.Server->GetRequests(PicturePath(TEXT("sub/b.png")));
	TestTrue(TEXT("the address encodes the slash"),
		Fetches.Num() == 1 && Fetches[0].Target.EndsWith(TEXT("/Patching/webData/pic/40001/sub%2Fb.png")));

	// This download fails before anything is written, so it adds no list request to the four
	// counted below.
	Shots.World.Server->SetFault(PicturePath(TEXT("gone.png")), FVandelServerFault::Reply(500));
	WaitForRows(Window, Rows);
	Window.ClickByToolTip(TEXT("下载到本地 gone.png"));
	TestTrue(TEXT("a failed fetch"), Window.WaitForStatus(TEXT("下载 gone.png 失败")));
	TestEqual(TEXT("a failed fetch: an error"), Window.ReadStatusColor(), ErrorColor);
	TestFalse(TEXT("a failed fetch writes nothing"), FPaths::FileExists(LocalCopy(TEXT("gone.png"))));

	// A folder in the way of the file: the write fails and says so.
	IFileManager::Get().MakeDirectory(*LocalCopy(TEXT("d.png")), true);
	Window.ClickByToolTip(TEXT("下载到本地 d.png"));
	TestTrue(TEXT("a failed write"), Window.WaitForStatus(FString(TEXT("保存失败: ")) + LocalCopy(TEXT("d.png"))));
	TestEqual(TEXT("a failed write: an error"), Window.ReadStatusColor(), ErrorColor);
	// Listed at the start, then after each download that reached the write (a.png, b.png, d.png).
	TestTrue(TEXT("the list is refreshed"), Shots.World.Server->WaitForRequests(ListPath, 4));
	WaitForRows(Window, Rows);

	// Names that would leave the shots folder, or misbehave on Windows, are never downloaded.
	for (const TCHAR* Hostile : {TEXT(".."), TEXT("CON.png"), TEXT("x:y.png")})
	{
		// ".." would resolve to the Shots folder itself, CON is a reserved device name on Windows,
		// and a colon there names a stream inside a file. The button must exist and be disabled; a
		// missing row fails the check too.
		const TSharedPtr<SWidget> Button = Window.FindByToolTip(FString(TEXT("下载到本地 ")) + Hostile);
		TestTrue(FString(Hostile) + TEXT(": download disabled"),
			Button.IsValid() && !FSlateTestDriver::CanInteract(Button.ToSharedRef()));
	}
	TestFalse(TEXT("nothing beside the shots folder"),
		FPaths::FileExists(FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache"), TEXT("Shots"), TEXT(".."))));
	return true;
}

// Answers the delete question with No, then with Yes, then with Yes under an expired cookie. It
// follows the request, the list, the selection and the local file through each.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotListDeleteTest, "VandelEditor.ShotList.DeleteAsksAndRefreshes",
	ShotListTestFlags)

bool FVandelShotListDeleteTest::RunTest(const FString& Parameters)
{
	const TArray<uint8> Png = MakePng(2, 2);
	FShotListWorld Shots(*this, {{TEXT("a.png"), Png}, {TEXT("b.png"), Png}});
	if (!Shots.bReady)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs;
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(LocalCopy(TEXT("a.png"))), true);
	// Put there before the window opens, to prove later that deleting on the server leaves the
	// local file alone.
	FFileHelper::SaveArrayToFile(Png, *LocalCopy(TEXT("a.png")));
	const FVandelShotWindowUnderTest Window(ChunkId);
	if (!TestTrue(TEXT("listed"), WaitForRows(Window, {TEXT("a.png"), TEXT("b.png")})))
	{
		return false;
	}
	// Selects the row that is not going to be deleted, so the refresh after the deletion has a
	// selection to keep.
	Window.Click(TEXT("b.png"));
	Window.WaitForStatus(TEXT("预览: b.png"));

	// The answer is queued before the click because the question is asked during it.
	FMessageDialogScript::AddAnswer(EAppReturnType::No);
	TestTrue(TEXT("删除 clicked"), Window.ClickByToolTip(TEXT("删除 a.png")));
	const TArray<FShownMessageDialog> Shown = FMessageDialogScript::GetShown();
	TestTrue(TEXT("the question names the file and the server folder"),
		Shown.Num() == 1 && Shown[0].Type == EAppMsgType::YesNo
			&& Shown[0].Message.ToString() == TEXT("确定删除服务器图片?\n\na.png\n(/Patching/webData/pic/40001/)"));
	TestEqual(TEXT("no: nothing sent"), CountSettledRequests(*Shots.World.Server, DeletePath), 0);

	FMessageDialogScript::AddAnswer(EAppReturnType::Yes);
	Window.ClickByToolTip(TEXT("删除 a.png"));
	TestTrue(TEXT("deleted"), Window.WaitForStatus(TEXT("已删除 a.png")));
	TestEqual(TEXT("deleted: a success"), Window.ReadStatusColor(), SuccessColor);
	TestTrue(TEXT("the list is refreshed"), WaitForRows(Window, {TEXT("b.png")}));
	TestEqual(TEXT("the selection survives the refresh"), Window.ReadRowNameColor(TEXT("b.png")), FLinearColor::White);
	TestTrue(TEXT("the local copy stays"), FPaths::FileExists(LocalCopy(TEXT("a.png"))));

	// An expired cookie: the client's text, and the list's own request fails as well.
	Shots.World.Server->SetFault(DeletePath, FVandelServerFault::Reply(401));
	// Both faults are set before the click, because a failed delete also refreshes the list. The
	// rows then give way to the list's failure text.
	Shots.World.Server->SetFault(ListPath, FVandelServerFault::Reply(401));
	FMessageDialogScript::AddAnswer(EAppReturnType::Yes);
	Window.ClickByToolTip(TEXT("删除 b.png"));
	TestTrue(TEXT("401"), Window.WaitForStatus(TEXT("认证失败，Cookie 已失效，请重新登录")));
	TestEqual(TEXT("401: an error"), Window.ReadStatusColor(), ErrorColor);
	TestTrue(TEXT("401: the refreshed list fails"), WaitForText(Window, TEXT("获取服务器图片列表失败")));
	return true;
}

// An id with path parts must be refused before any request is made, although the window itself
// still opens.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotListUnsafeIdTest, "VandelEditor.ShotList.UnsafeChunkIdAsksTheServerNothing",
	ShotListTestFlags)

bool FVandelShotListUnsafeIdTest::RunTest(const FString& Parameters)
{
	const FString Unsafe(TEXT("../40001"));
	// Logged in, with a picture stored for 40001, so an empty list cannot be blamed on a missing
	// login or an empty folder.
	FShotListWorld Shots(*this, {{TEXT("a.png"), MakePng(2, 2)}});
	if (!Shots.bReady)
	{
		return false;
	}
	const FVandelShotWindowUnderTest Window(Unsafe);
	// Read without waiting: the refusal is already there when the window opens.
	TestEqual(TEXT("refused"), Window.ReadStatus(), TEXT("Chunk ID 不合法: ") + Unsafe);
	TestEqual(TEXT("as an error"), Window.ReadStatusColor(), ErrorColor);
	TestEqual(TEXT("no list request"), CountSettledRequests(*Shots.World.Server, ListPath), 0);
	TestEqual(TEXT("no rows, so nothing to delete"), Window.ReadServerRows(), TArray<FString>());
	return true;
}

#endif
