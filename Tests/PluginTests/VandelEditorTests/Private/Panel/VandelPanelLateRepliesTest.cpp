/*
 * Closes the main window while a server request or an upload is still pending and checks that the
 * panel dies at once and the late reply does no harm. A server fault delays one reply long enough
 * for the window to go out of scope first. A weak pointer watches the panel without keeping it
 * alive, and pumping then lets the delayed work finish.
 */
#include "Panel/SVandelPanel.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileManager.h"
#include "MainWindow/SVandelWindow.h"
#include "MainWindow/VandelMainWindowTestFixture.h"
#include "Misc/AutomationTest.h"
#include "Panel/VandelPanelTestFixture.h"
#include "VandelChunkTools.h"
#include "VandelTestWorld.h"
#include "VandelUploader.h"

namespace
{
	constexpr EAutomationTestFlags LateReplyTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// One reply is held back for 800 ms, which leaves time to close the window; later requests to
	// the same path are answered normally.
	FVandelServerFault SlowReply()
	{
		FVandelServerFault Slow;
		Slow.DelayMilliseconds = 800;
		Slow.Times = 1;
		return Slow;
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelLateOwnersTest, "VandelEditor.Panel.LateReplies.OwnersAfterThePanelClosed",
	LateReplyTestFlags)

bool FVandelPanelLateOwnersTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const TCHAR* const OwnersPath = TEXT("/api/chunk-owners");
	// Taken as a baseline because logging in may already have asked for owners. If one request was
	// made before, the first panel must bring the total to two and the next panel to three.
	const int32 AskedBefore = World.Server->GetRequests(OwnersPath).Num();
	// The developer owns no chunk, so every panel asks for the owners when it opens.
	World.Server->SetFault(OwnersPath, SlowReply());

	TWeakPtr<SVandelPanel> WeakPanel;
	{
		// The fault is already in place here. Setting it after SwitchToPanel could let the reply
		// arrive before the window closes.
		FVandelMainWindowUnderTest Window;
		Window.GetContent()->SwitchToPanel();
		WeakPanel = Window.GetPanel();
		TestTrue(TEXT("the owners are asked for"), World.Server->WaitForRequests(OwnersPath, AskedBefore + 1));
	}
	TestFalse(TEXT("the pending request keeps no panel alive"), WeakPanel.IsValid());
	// Pumping delivers the reply to a callback whose panel is already gone, which is the situation
	// under test.
	TestTrue(TEXT("the late reply came"), PumpUntilSettled(OwnersPath));
	TestFalse(TEXT("the late reply found no panel to rebuild"), WeakPanel.IsValid());

	// A window opened afterwards works as before.
	FVandelMainWindowUnderTest Next;
	Next.GetContent()->SwitchToPanel();
	TestTrue(TEXT("the next panel asks again"), World.Server->WaitForRequests(OwnersPath, AskedBefore + 2));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelPanelLateUploadReportTest,
	"VandelEditor.Panel.LateReplies.UploadEndsAfterTheWindowClosed", LateReplyTestFlags)

bool FVandelPanelLateUploadReportTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server || !TestTrue(TEXT("logged in"), World.LogInAsDeveloper()->bOk))
	{
		return false;
	}
	const FString ChunkId(TEXT("4001"));
	FVandelRememberedChunk Remembered(ChunkId);
	IFileManager::Get().MakeDirectory(*FVandelChunkTools::ChunkDiskDir(ChunkId), true);
	// The upload button can be clicked only when the chunk has a pak, so the file is written
	// before the window opens.
	WritePak(ChunkId);
	// Slowing the version check, an early step of the upload, keeps the job running past the end
	// of the window's scope.
	World.Server->SetFault(TEXT("/admin/developer/check-file-exists"), SlowReply());

	TWeakPtr<SVandelPanel> WeakPanel;
	{
		FVandelMainWindowUnderTest Window;
		Window.GetContent()->SwitchToPanel();
		WeakPanel = Window.GetPanel();
		TestTrue(TEXT("upload clicked"), Window.Click(TEXT("上传pak")));
		TestTrue(TEXT("the upload runs"), FVandelUploader::IsUploading());
	}
	TestFalse(TEXT("the running upload keeps no panel alive"), WeakPanel.IsValid());
	// The job goes on without its window: its progress and its end are reported to nobody.
	TestTrue(TEXT("the upload ends"), PumpUntil([]() { return !FVandelUploader::IsUploading(); }));
	// The confirm request comes after the delayed check, so seeing it once shows that the job
	// carried on rather than being dropped with the window.
	TestEqual(TEXT("the pak reached the server"),
		World.Server->GetRequests(TEXT("/admin/developer/confirm-overwrite")).Num(), 1);
	return true;
}

#endif
