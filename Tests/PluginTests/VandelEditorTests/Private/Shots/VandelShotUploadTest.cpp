/*
 * Drives the upload button of the screenshot window against a test server, and compares what the
 * user reads with what the server received. A case builds one FShotUploadWorld, which brings the
 * server, the login, a viewport with pixels and a scene table, and then opens a window on a chunk,
 * fills it in, captures and clicks upload. Server faults are set before that click. The final
 * status is waited for before colours, requests and stored files are checked, because the replies
 * arrive after the click returns.
 */
#include "Shots/SVandelShotWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Dom/JsonObject.h"
#include "Misc/AutomationTest.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "Tests/ChunkTools/VandelChunkTestAssets.h"
#include "VandelShotTestFixture.h"
#include "VandelTestWorld.h"

namespace
{
	constexpr EAutomationTestFlags ShotUploadTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	const FLinearColor WorkingColor(0.3f, 0.6f, 0.9f, 1.0f);
	const FLinearColor SuccessColor(0.25f, 0.85f, 0.35f, 1.0f);
	const FLinearColor WarningColor(1.0f, 0.65f, 0.2f, 1.0f);
	const FLinearColor ErrorColor(1.0f, 0.35f, 0.35f, 1.0f);
	const TCHAR* const ListPath = TEXT("/admin/developer/list-screenshots");
	const TCHAR* const UploadPath = TEXT("/admin/developer/upload-screenshot");
	const TCHAR* const SceneInfoPath = TEXT("/admin/developer/set-scene-info");
	const FString SceneChunk(TEXT("20001"));
	const FString SceneRow(TEXT("1-古风亭子"));
	/** How much later the late one of two replies comes. */
	constexpr int32 LateMilliseconds = 1000;

	/** A developer against the test server (unless told otherwise) and a level viewport to capture. */
	struct FShotUploadWorld
	{
		// The server is checked first, so no login is tried without one. With bLogIn false a
		// running server is enough for bReady, which lets a test reach the window without a
		// cookie.
		explicit FShotUploadWorld(FAutomationTestBase& Test, bool bLogIn = true)
			: World(Test)
			, bReady(World.Server != nullptr
				  && (!bLogIn || Test.TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk)))
		{
			TArray<FColor> Pixels;
			// One colour for 144 pixels, the count that the 16 by 9 viewport below needs.
			Pixels.Init(FColor(40, 80, 120, 255), 16 * 9);
			Viewports.OpenLevelViewport(FIntPoint(16, 9), Pixels);
			// The table has to exist before a window opens on the scene chunk, since the picture
			// takes its file name from the chosen row: "1-古风亭子" becomes "1-古风亭子.png".
			MakeShotSceneTable(SceneChunk, {SceneRow});
		}

		// Dereferences the server, so call it only after bReady was found true.
		int32 CountRequests(const FString& Path) const { return CountSettledRequests(*World.Server, Path); }

		// Declared first because the initializer of bReady uses it. Members are destroyed in
		// reverse order, so the viewports and the packages go before the server world does.
		FVandelServerWorld World;
		bool bReady;
		FVandelScopedGamePackages Packages;
		FVandelCaptureViewports Viewports;
	};

	/** Captures the viewport, so that "上传服务器" can be clicked. */
	bool Capture(FAutomationTestBase& Test, const FVandelShotWindowUnderTest& Window)
	{
		// The click has to come before CanUse: the upload button stays disabled until there is a
		// picture.
		return Test.TestTrue(TEXT("captured"), Window.Click(TEXT("截屏")) && Window.CanUse(TEXT("上传服务器")));
	}

	FString UploadedText(const FString& ChunkId, const FString& FileName)
	{
		return FString::Printf(TEXT("上传成功：%s\n服务器目录: /Patching/webData/pic/%s/"), *FileName, *ChunkId);
	}

	/** The scene information the server received last: "name|text", or "none". */
	FString ReadSentSceneInfo(FVandelTestServer& Server)
	{
		// The result starts with the chunk id, as in "20001|古风亭子|1-古风亭子". A body that is no JSON
		// object gives "none", just as a missing request does.
		const TArray<FVandelServerRequest> Requests = Server.GetRequests(SceneInfoPath);
		TSharedPtr<FJsonObject> Info;
		if (Requests.IsEmpty()
			|| !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Requests.Last().GetBodyText()), Info))
		{
			return TEXT("none");
		}
		return Info->GetStringField(TEXT("chunk_id")) + TEXT("|") + Info->GetStringField(TEXT("name")) + TEXT("|")
			+ Info->GetStringField(TEXT("text"));
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotUploadTest, "VandelEditor.ShotUpload.SendsTheCaptureAndRefreshesTheList",
	ShotUploadTestFlags)

bool FVandelShotUploadTest::RunTest(const FString& Parameters)
{
	FShotUploadWorld Shots(*this);
	if (!Shots.bReady)
	{
		return false;
	}
	// Chunk id, category and typed name joined by hyphens; the click and the typing below supply
	// the last two.
	const FString FileName(TEXT("40001-头发-前发.png"));
	const FVandelShotWindowUnderTest Window(TEXT("40001"));
	Window.ClickCategory(TEXT("头发"));
	Window.TypeName(TEXT("前发"));
	if (!Capture(*this, Window))
	{
		return false;
	}
	TestTrue(TEXT("上传服务器 clicked"), Window.Click(TEXT("上传服务器")));
	// Read straight after the click, before any wait for the reply, so the click itself has to set
	// this status.
	TestEqual(TEXT("uploading"), Window.ReadStatus(), FString::Printf(TEXT("正在上传 %s ..."), *FileName));
	TestEqual(TEXT("uploading: colour"), Window.ReadStatusColor(), WorkingColor);
	TestTrue(TEXT("uploaded"), Window.WaitForStatus(UploadedText(TEXT("40001"), FileName)));
	TestEqual(TEXT("uploaded: colour"), Window.ReadStatusColor(), SuccessColor);
	// The list may be refreshed later than the status changes, so this waits for it. The rows must
	// equal this one name exactly.
	TestTrue(TEXT("the list shows the new picture"),
		PumpUntil([&Window, &FileName]() { return Window.ReadServerRows() == TArray<FString>{FileName}; }));
	const TArray<FVandelServerFile> Stored = Shots.World.Server->ListFiles(TEXT("shot"), TEXT("40001"));
	// A PNG file starts with an eight-byte signature whose second byte is 'P', so more than eight
	// bytes means there is content after it. The count and length tests come first because they
	// guard the two index accesses.
	TestTrue(TEXT("the server keeps the capture under its name"),
		Stored.Num() == 1 && Stored[0].Path == FileName && Stored[0].Bytes.Num() > 8 && Stored[0].Bytes[1] == 'P');
	TestEqual(TEXT("no scene information for a chunk that is no scene"), Shots.CountRequests(SceneInfoPath), 0);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotUploadSceneTest, "VandelEditor.ShotUpload.SceneChunkSendsItsNameAndText",
	ShotUploadTestFlags)

bool FVandelShotUploadSceneTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* Name;
		const TCHAR* Text;
		const TCHAR* Sent;
	};
	// The name is trimmed, so " 古风亭子 " is sent without its spaces, while the line break in the
	// text is kept. An empty name is replaced by the chunk id and an empty text stays empty, which
	// gives "20001|20001|".
	const FCase Cases[] = {
		{TEXT(" 古风亭子 "), TEXT("1-古风亭子\n2-古风蓝色亭子"), TEXT("20001|古风亭子|1-古风亭子\n2-古风蓝色亭子")},
		{TEXT(""), TEXT(""), TEXT("20001|20001|")},
	};
	for (const FCase& Case : Cases)
	{
		const FString What = FString::Printf(TEXT("name \"%s\""), Case.Name);
		// Built anew for each case, as the count of stored pictures below must be one both times.
		FShotUploadWorld Shots(*this);
		if (!Shots.bReady)
		{
			return false;
		}
		const FVandelShotWindowUnderTest Window(SceneChunk);
		Window.TypeName(Case.Name);
		Window.TypeSceneText(Case.Text);
		if (!Capture(*this, Window))
		{
			return false;
		}
		TestTrue(What + TEXT(": 上传服务器 clicked"), Window.Click(TEXT("上传服务器")));
		// The picture is named after the scene row, not after the typed name. The second part
		// belongs to the other request, so this full text needs both replies.
		const FString Both = UploadedText(SceneChunk, SceneRow + TEXT(".png")) + TEXT("\n名字与说明已保存到服务器");
		TestTrue(What + TEXT(": both saved"), Window.WaitForStatus(Both));
		TestEqual(What + TEXT(": colour"), Window.ReadStatusColor(), SuccessColor);
		TestEqual(What + TEXT(": the scene's name and text"), ReadSentSceneInfo(*Shots.World.Server),
			FString(Case.Sent));
		TestEqual(What + TEXT(": the picture"), Shots.World.Server->ListFiles(TEXT("shot"), SceneChunk).Num(), 1);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotUploadHalfFailureTest,
	"VandelEditor.ShotUpload.HalfFailureNamesThePartThatFailedInEitherOrder", ShotUploadTestFlags)

bool FVandelShotUploadHalfFailureTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		/** The request that fails, and the one whose reply comes later. */
		const TCHAR* Refused;
		const TCHAR* Late;
		FString Status;
	};
	// The failed half leads in both texts and the saved half follows, whichever reply came first.
	const FString PictureRefused = TEXT("图片未上传: 上传失败 (HTTP 500)\n名字与说明已保存到服务器");
	const FString TextRefused =
		TEXT("名字与说明未保存: 保存失败 (HTTP 500)\n") + UploadedText(SceneChunk, SceneRow + TEXT(".png"));
	// Two possible refusals times two reply orders. Where Refused and Late name the same path, the
	// failure arrives last; otherwise the success does, and it must not wipe out the error already
	// received.
	const FCase Cases[] = {
		{TEXT("picture refused, text saved last"), UploadPath, SceneInfoPath, PictureRefused},
		{TEXT("picture refused last"), UploadPath, UploadPath, PictureRefused},
		{TEXT("text refused, picture saved last"), SceneInfoPath, UploadPath, TextRefused},
		{TEXT("text refused last"), SceneInfoPath, SceneInfoPath, TextRefused},
	};
	for (const FCase& Case : Cases)
	{
		const FString What(Case.What);
		FShotUploadWorld Shots(*this);
		if (!Shots.bReady)
		{
			return false;
		}
		const FVandelShotWindowUnderTest Window(SceneChunk);
		if (!Capture(*this, Window))
		{
			return false;
		}
		// Compares the text of the paths, not the pointers. In "picture refused last" both are the
		// upload path, so the one fault carries the 500 and the 1000 ms delay together.
		const bool bRefusedLast = FCString::Strcmp(Case.Refused, Case.Late) == 0;
		FVandelServerFault Refusal = FVandelServerFault::Reply(500);
		Refusal.DelayMilliseconds = bRefusedLast ? LateMilliseconds : 0;
		Shots.World.Server->SetFault(Case.Refused, Refusal);
		if (!bRefusedLast)
		{
			// Sets a delay and no reply code, so this request still succeeds, just 1000 ms later
			// than the refusal.
			FVandelServerFault Delay;
			Delay.DelayMilliseconds = LateMilliseconds;
			Shots.World.Server->SetFault(Case.Late, Delay);
		}
		TestTrue(What + TEXT(": 上传服务器 clicked"), Window.Click(TEXT("上传服务器")));
		TestTrue(What + TEXT(": both replies shown"), Window.WaitForStatus(Case.Status));
		TestEqual(What + TEXT(": in the error colour"), Window.ReadStatusColor(), ErrorColor);
		// One request of each kind: neither half holds the other back, and the refused one is not
		// sent again.
		TestTrue(What + TEXT(": both requests sent"),
			Shots.CountRequests(UploadPath) == 1 && Shots.CountRequests(SceneInfoPath) == 1);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotUploadRefusedTest,
	"VandelEditor.ShotUpload.NoCookieBadFileNameAndExpiredCookie", ShotUploadTestFlags)

bool FVandelShotUploadRefusedTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* What;
		bool bLogIn;
		const TCHAR* Name;
		TOptional<int32> UploadStatus;
		const TCHAR* Status;
		FLinearColor Color;
		int32 Uploads;
	};
	// The first three cases stop before any request, so no upload is counted; the expired cookie
	// shows up only in the server's 401, after one upload. A bad file name gives the warning
	// colour and a login problem the error colour. No category is clicked, hence "脸" in the names.
	const FCase Cases[] = {
		{TEXT("no cookie"), false, TEXT("前发"), {}, TEXT("Cookie 未就绪，请重新登录"), ErrorColor, 0},
		{TEXT("a name with a folder"), true, TEXT("a/b"), {}, TEXT("文件名不合法: 40001-脸-a/b.png"), WarningColor, 0},
		{TEXT("a reserved character"), true, TEXT("a:b"), {}, TEXT("文件名不合法: 40001-脸-a:b.png"), WarningColor, 0},
		{TEXT("expired cookie"), true, TEXT("前发"), 401, TEXT("认证失败，Cookie 已失效，请重新登录"), ErrorColor, 1},
	};
	for (const FCase& Case : Cases)
	{
		const FString What(Case.What);
		FShotUploadWorld Shots(*this, Case.bLogIn);
		if (!Shots.bReady)
		{
			return false;
		}
		if (Case.UploadStatus.IsSet())
		{
			Shots.World.Server->SetFault(UploadPath, FVandelServerFault::Reply(Case.UploadStatus.GetValue()));
		}
		const FVandelShotWindowUnderTest Window(TEXT("40001"));
		Window.TypeName(Case.Name);
		if (!Capture(*this, Window))
		{
			return false;
		}
		// Counted before the click, so that list requests made until then do not matter: a refused
		// upload must leave this number as it is.
		const int32 Lists = Shots.CountRequests(ListPath);
		TestTrue(What + TEXT(": 上传服务器 clicked"), Window.Click(TEXT("上传服务器")));
		TestTrue(What + TEXT(": status"), Window.WaitForStatus(Case.Status));
		TestEqual(What + TEXT(": colour"), Window.ReadStatusColor(), Case.Color);
		TestEqual(What + TEXT(": uploads sent"), Shots.CountRequests(UploadPath), Case.Uploads);
		TestEqual(What + TEXT(": the list is not asked again"), Shots.CountRequests(ListPath), Lists);
		TestEqual(What + TEXT(": nothing on the server"),
			Shots.World.Server->ListFiles(TEXT("shot"), TEXT("40001")).Num(), 0);
	}
	return true;
}

#endif
