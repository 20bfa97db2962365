#include "Shots/SVandelShotWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileManager.h"
#include "HAL/StandInClock.h"
#include "HttpModule.h"
#include "ImageCore.h"
#include "ImageUtils.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Testing/StandInTextures.h"
#include "Testing/StandInViewports.h"
#include "UnrealClient.h"
#include "VandelShotTestFixture.h"
#include "VandelTestWorld.h"
#include "VandelTestEnvironment.h"
#include "VandelTestWorld.h"

namespace
{
	constexpr EAutomationTestFlags ShotCaptureTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	const FLinearColor SuccessColor(0.25f, 0.85f, 0.35f, 1.0f);
	const FLinearColor ErrorColor(1.0f, 0.35f, 0.35f, 1.0f);
	const FString ChunkId(TEXT("40001"));
	// Becomes the stamp 20261217_090807 that CapturePath expects; a capture one second later is
	// named 090808.
	const FDateTime CaptureTime(2026, 12, 17, 9, 8, 7);
	const FString NoViewportText(TEXT("未找到可截屏的视口。\n请先打开关卡视口，或用\"预览角色\"运行 PIE 后重试。"));

	/** Every pixel differs from its neighbours, and alpha is anything but opaque. */
	TArray<FColor> MakeGradient(FIntPoint Size, uint8 Seed = 0)
	{
		TArray<FColor> Pixels;
		for (int32 Y = 0; Y < Size.Y; ++Y)
		{
			for (int32 X = 0; X < Size.X; ++X)
			{
				// The casts wrap at 256, while alpha stays below 200. With Seed 0, X 1 and Y 2 the
				// pixel is (1, 6, 9, 3). The seed shifts red alone, which is enough to tell two
				// gradients of one size apart.
				Pixels.Add(FColor(uint8(X + Seed), uint8(Y * 3), uint8(X * 7 + Y), uint8((X + Y) % 200)));
			}
		}
		return Pixels;
	}

	/** The pixels of columns [Left, Left + Width) of every row, made opaque. */
	TArray<FColor> OpaqueColumns(const TArray<FColor>& Pixels, FIntPoint Size, int32 Left, int32 Width)
	{
		TArray<FColor> Out;
		for (int32 Y = 0; Y < Size.Y; ++Y)
		{
			for (int32 X = Left; X < Left + Width; ++X)
			{
				// Rows lie one after another, so column X of row Y is at Y * Size.X + X. The 7×1
				// portrait case, with Left 3 and Width 1, takes index 3 alone.
				Out.Add(Pixels[Y * Size.X + X].WithAlpha(255));
			}
		}
		return Out;
	}

	FString ShotsDir()
	{
		return FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache"), TEXT("Shots"), ChunkId);
	}

	FString CapturePath()
	{
		return FPaths::Combine(ShotsDir(), ChunkId + TEXT("_20261217_090807.png"));
	}

	TArray<FString> ListShots()
	{
		TArray<FString> Files;
		// The last two arguments ask for files and not folders; the names come back without their
		// path.
		IFileManager::Get().FindFiles(Files, *FPaths::Combine(ShotsDir(), TEXT("*.png")), true, false);
		return Files;
	}

	/** The PNG at Path decoded to its pixels; false when it is no readable 8-bit colour PNG. */
	bool ReadPng(const FString& Path, FIntPoint& OutSize, TArray<FColor>& OutPixels)
	{
		TArray<uint8> Bytes;
		FImage Image;
		// BGRA8 is how FColor lies in memory. The cast below holds only for that format, so an
		// image in another one is refused, not converted.
		if (!FFileHelper::LoadFileToArray(Bytes, *Path)
			|| !FImageUtils::DecompressImage(Bytes.GetData(), Bytes.Num(), Image)
			|| Image.Format != ERawImageFormat::BGRA8)
		{
			return false;
		}
		OutSize = FIntPoint(Image.SizeX, Image.SizeY);
		OutPixels = TArray<FColor>(reinterpret_cast<const FColor*>(Image.RawData.GetData()), Image.SizeX * Image.SizeY);
		return true;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotCapturePixelsTest, "VandelEditor.ShotCapture.PngHoldsTheViewportsPixels",
	ShotCaptureTestFlags)

bool FVandelShotCapturePixelsTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		FIntPoint Viewport;
		bool bPortrait;
		int32 Left;
		int32 Width;
		// The expected previews fit into 580×520 and are not enlarged: 608×1080 shrinks to
		// 293×520, 401×301 stays as it is, and 4000×1 keeps a height of 1. A zero value skips the
		// size check.
		FIntPoint Preview;
	};
	// A portrait strip is 9/16 of the height, rounded and centred: 1080 gives 607.5, so 608
	// columns starting at (1920 - 608) / 2 = 656. At 1280×720 the 405 columns start at 437, the
	// half dropped. A viewport narrower than the strip, like 400×1080, is taken whole, and a
	// height of 1 still gives one column.
	const FCase Cases[] = {
		{{1920, 1080}, false, 0, 1920, {580, 326}},
		{{1920, 1080}, true, 656, 608, {293, 520}},
		{{1280, 720}, true, 437, 405, {}},
		{{400, 1080}, true, 0, 400, {193, 520}},
		{{7, 1}, true, 3, 1, {1, 1}},
		{{401, 301}, false, 0, 401, {401, 301}},
		{{4000, 1}, false, 0, 4000, {580, 1}},
	};
	for (const FCase& Case : Cases)
	{
		const FString What = FString::Printf(TEXT("%dx%d%s"), Case.Viewport.X, Case.Viewport.Y,
			Case.bPortrait ? TEXT(" portrait") : TEXT(""));
		// Built anew for each case, so that no earlier capture can make the upload possible before
		// the click.
		FVandelServerWorld World(*this);
		FScopedManualClock Clock(0.0, CaptureTime);
		FVandelCaptureViewports Viewports;
		const TArray<FColor> Shown = MakeGradient(Case.Viewport);
		Viewports.OpenLevelViewport(Case.Viewport, Shown);
		const FVandelShotWindowUnderTest Window(ChunkId);
		Window.SetPortrait(Case.bPortrait);
		TestFalse(What + TEXT(": no upload before a capture"), Window.CanUse(TEXT("上传服务器")));

		TestTrue(What + TEXT(": 截屏 clicked"), Window.Click(TEXT("截屏")));
		FIntPoint Size;
		TArray<FColor> Pixels;
		if (!TestTrue(What + TEXT(": the PNG is written under the chunk and the time"),
				ReadPng(CapturePath(), Size, Pixels)))
		{
			// Without a PNG the remaining checks have nothing to compare, but the other sizes
			// still run.
			continue;
		}
		TestEqual(What + TEXT(": PNG size"), Size.ToString(), FIntPoint(Case.Width, Case.Viewport.Y).ToString());
		TestTrue(What + TEXT(": every pixel is the viewport's (the strip's), opaque"),
			Pixels == OpaqueColumns(Shown, Case.Viewport, Case.Left, Case.Width));
		if (Case.Preview != FIntPoint::ZeroValue)
		{
			TestEqual(What + TEXT(": preview size"), Window.ReadPreviewSize().ToString(), Case.Preview.ToString());
		}
		TestNotNull(What + TEXT(": the preview shows a texture"), Window.ReadPreviewResource());
		TestTrue(What + TEXT(": upload possible"), Window.CanUse(TEXT("上传服务器")));
		TestFalse(What + TEXT(": the placeholder hides"),
			Window.IsShown(TEXT("截图预览区\n截屏后显示, 或点右侧服务器图片预览")));

		// The success text quotes the size of the written file in KB, rounded to a whole number,
		// so the size is taken from disk.
		const int64 FileSize = IFileManager::Get().FileSize(*CapturePath());
		TestEqual(What + TEXT(": the success text"), Window.ReadStatus(),
			FString::
				Printf(TEXT("截屏成功%s: 原图 %d×%d (PNG 无损, %.0f KB)。\n已保存本地截图，命名后点\"上传服务器\"。"),
					Case.bPortrait ? TEXT("(竖屏)") : TEXT(""), Case.Width, Case.Viewport.Y,
					double(FileSize) / 1024.0));
		TestEqual(What + TEXT(": in the success colour"), Window.ReadStatusColor(), SuccessColor);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotCaptureViewportTest,
	"VandelEditor.ShotCapture.ViewportChoiceAndReadFailures", ShotCaptureTestFlags)

bool FVandelShotCaptureViewportTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	FScopedManualClock Clock(0.0, CaptureTime);
	FVandelCaptureViewports Viewports;
	const FVandelShotWindowUnderTest Window(ChunkId);

	// Clicked before a viewport is opened; opening one first would lose this case.
	Window.Click(TEXT("截屏"));
	TestEqual(TEXT("no viewport"), Window.ReadStatus(), NoViewportText);
	TestEqual(TEXT("no viewport: an error"), Window.ReadStatusColor(), ErrorColor);

	// A play session's viewport wins over an open level viewport.
	const FIntPoint Size(64, 36);
	// Seeds 100 and 7 give the two viewports different reds, so the PNG shows which one was read.
	FViewport& Level = Viewports.OpenLevelViewport(Size, MakeGradient(Size, 100));
	const TArray<FColor> Played = MakeGradient(Size, 7);
	Viewports.StartPlay(Size, Played);
	Window.Click(TEXT("截屏"));
	FIntPoint Read;
	TArray<FColor> Pixels;
	TestTrue(TEXT("captured"), ReadPng(CapturePath(), Read, Pixels));
	TestTrue(TEXT("the play session's pixels"), Pixels == OpaqueColumns(Played, Size, 0, Size.X));
	// With play stopped, the failures below are read from the level viewport. The preview resource
	// is kept only to compare its address, and the PNG is deleted so that a file listed later can
	// only come from a failing case.
	Viewports.StopPlay();
	const UObject* const Preview = Window.ReadPreviewResource();
	IFileManager::Get().Delete(*CapturePath());

	// Each failure reports itself and changes nothing: no file, the earlier capture and its preview stay.
	struct FCase
	{
		const TCHAR* What;
		FIntPoint Size;
		FStandInViewports::EReadBack ReadBack;
		const TCHAR* Status;
	};
	const FCase Cases[] = {
		{TEXT("zero width"), {0, 36}, FStandInViewports::EReadBack::Whole, TEXT("视口尺寸无效，无法截屏")},
		{TEXT("read fails"), Size, FStandInViewports::EReadBack::Fail, TEXT("读取视口像素失败")},
		{TEXT("read comes short"), Size, FStandInViewports::EReadBack::Short, TEXT("读取视口像素失败")},
	};
	for (const FCase& Case : Cases)
	{
		// A viewport without width has no pixels to supply, so only its size is set. The next case
		// restores a valid size through SetPixels.
		if (Case.Size.X > 0)
		{
			FStandInViewports::SetPixels(Level, Case.Size, MakeGradient(Case.Size));
		}
		else
		{
			FStandInViewports::SetSize(Level, Case.Size);
		}
		FStandInViewports::SetReadBack(Level, Case.ReadBack);
		Window.Click(TEXT("截屏"));
		TestEqual(Case.What, Window.ReadStatus(), FString(Case.Status));
		TestEqual(FString(Case.What) + TEXT(": an error"), Window.ReadStatusColor(), ErrorColor);
		TestEqual(FString(Case.What) + TEXT(": nothing written"), ListShots().Num(), 0);
		TestTrue(FString(Case.What) + TEXT(": the preview stays"), Window.ReadPreviewResource() == Preview);
		TestTrue(FString(Case.What) + TEXT(": the capture can still be uploaded"), Window.CanUse(TEXT("上传服务器")));
		FStandInViewports::SetReadBack(Level, FStandInViewports::EReadBack::Whole);
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotCaptureFilesTest, "VandelEditor.ShotCapture.FilesAndPreviewFailures",
	ShotCaptureTestFlags)

bool FVandelShotCaptureFilesTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	FScopedManualClock Clock(0.0, CaptureTime);
	FVandelCaptureViewports Viewports;
	const FIntPoint Size(40, 30);
	FViewport& Level = Viewports.OpenLevelViewport(Size, MakeGradient(Size, 1));
	{
		// Lives in this block only, so it is gone before the second window is created.
		const FVandelShotWindowUnderTest Window(ChunkId);

		// Two captures in one second share a name: the second replaces the first.
		Window.Click(TEXT("截屏"));
		const TArray<FColor> Second = MakeGradient(Size, 2);
		FStandInViewports::SetPixels(Level, Size, Second);
		Window.Click(TEXT("截屏"));
		FIntPoint Read;
		TArray<FColor> Pixels;
		TestEqual(TEXT("one file"), ListShots(), TArray<FString>{ChunkId + TEXT("_20261217_090807.png")});
		TestTrue(TEXT("holding the second capture"),
			ReadPng(CapturePath(), Read, Pixels) && Pixels == OpaqueColumns(Second, Size, 0, Size.X));

		// Without a texture the capture is still kept and written; the preview shows what it showed.
		const UObject* const Preview = Window.ReadPreviewResource();
		// Moves the stamp to 090808, so this capture adds a second file instead of replacing the
		// first.
		FStandInClock::Advance(1.0);
		FStandInTextures::SetFailCreation(true);
		const bool bCaptured = Window.Click(TEXT("截屏"));
		// Switched off before the checks, so that the failure meets this one capture alone;
		// bCaptured keeps the click's result until then.
		FStandInTextures::SetFailCreation(false);
		TestTrue(TEXT("no texture: clicked"), bCaptured);
		TestEqual(TEXT("no texture: a success all the same"), Window.ReadStatusColor(), SuccessColor);
		TestEqual(TEXT("no texture: written"), ListShots().Num(), 2);
		TestTrue(TEXT("no texture: the preview stays"), Window.ReadPreviewResource() == Preview);

		// A shots folder that cannot be made: the error names the file, and the capture stays in memory.
		IFileManager::Get().DeleteDirectory(*ShotsDir(), false, true);
		// A plain file at the folder's path makes creating the folder fail. The clock then stands
		// two seconds past the start, hence 090809 in the expected message.
		FFileHelper::SaveStringToFile(TEXT("in the way"), *ShotsDir());
		FStandInClock::Advance(1.0);
		Window.Click(TEXT("截屏"));
		TestEqual(TEXT("not saved"), Window.ReadStatus(),
			FString::Printf(TEXT("截屏成功, 但本地保存失败: %s"),
				*FPaths::Combine(ShotsDir(), ChunkId + TEXT("_20261217_090809.png"))));
		TestEqual(TEXT("not saved: an error"), Window.ReadStatusColor(), ErrorColor);
		TestTrue(TEXT("not saved: still uploadable"), Window.CanUse(TEXT("上传服务器")));
		// Removes the blocking file, so that the path is free for a folder again.
		IFileManager::Get().Delete(*ShotsDir());
	}

	// A chunk id that would name a folder elsewhere captures nothing.
	const FVandelShotWindowUnderTest Hostile(TEXT("../x"));
	Hostile.Click(TEXT("截屏"));
	TestEqual(TEXT("hostile id"), Hostile.ReadStatus(), FString(TEXT("Chunk ID 不合法: ../x")));
	// Joined to the Shots folder, "../x" would resolve to vandelcache/x, so that is the folder
	// looked for.
	TestFalse(TEXT("hostile id: nothing written"),
		FPaths::DirectoryExists(FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache"), TEXT("x"))));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelShotUploadActivityTest, "VandelEditor.ShotCapture.AnUploadEndsOnlyWhenItStalls",
	ShotCaptureTestFlags)

bool FVandelShotUploadActivityTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	// The null check comes first, because the login needs a running server.
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const TCHAR* const UploadPath = TEXT("/admin/developer/upload-screenshot");
	FVandelCaptureViewports Viewports;
	const FIntPoint Size(48, 32);
	Viewports.OpenLevelViewport(Size, MakeGradient(Size));
	const FVandelShotWindowUnderTest Window(ChunkId);
	TestTrue(TEXT("截屏 clicked"), Window.Click(TEXT("截屏")));

	// A server slower than the HTTP module's total time limit, still answering: the upload goes through.
	const float OldTimeout = FHttpModule::Get().GetHttpTimeout();
	// One second in total against an answer delayed by 1.5 seconds: the upload can succeed only if
	// the module's total limit does not end it.
	FHttpModule::Get().SetHttpTimeout(1.0f);
	FVandelServerFault Slow;
	Slow.DelayMilliseconds = 1500;
	Slow.Times = 1;
	World.Server->SetFault(UploadPath, Slow);
	TestTrue(TEXT("upload clicked"), Window.Click(TEXT("上传服务器")));
	// Relies on the click having set the uploading text already, since any other status ends the
	// wait at once.
	TestTrue(TEXT("the slow upload ends"),
		PumpUntil([&Window]() { return !Window.ReadStatus().StartsWith(TEXT("正在上传")); }));
	// The timeout belongs to the whole HTTP module, so it is put back before anything else is
	// sent.
	FHttpModule::Get().SetHttpTimeout(OldTimeout);
	TestTrue(TEXT("and succeeds: ") + Window.ReadStatus(), Window.ReadStatus().StartsWith(TEXT("上传成功")));

	// A server that takes the upload and then says nothing: a minute without a byte moving ends it.
	FVandelServerFault Silent;
	Silent.DelayMilliseconds = 10000;
	Silent.Times = 1;
	World.Server->SetFault(UploadPath, Silent);
	TestTrue(TEXT("upload clicked again"), Window.Click(TEXT("上传服务器")));
	// The count of 2 includes the slow upload. Waiting here means the clock below starts only when
	// the request has already arrived, so the time runs out on the silence and not on the sending.
	if (!TestTrue(TEXT("the server has it"), World.Server->WaitForRequests(UploadPath, 2)))
	{
		return false;
	}
	const FVandelRacingClock Clock;
	// A stalled upload ends with the same text as an unreachable server and names no HTTP status,
	// as no answer came.
	TestTrue(TEXT("the stalled upload ends as failed"),
		PumpUntil([&Window]() { return Window.ReadStatus() == TEXT("上传失败（无法连接服务器）"); }));
	TestEqual(TEXT("in the error colour"), Window.ReadStatusColor(), ErrorColor);
	return true;
}

#endif
