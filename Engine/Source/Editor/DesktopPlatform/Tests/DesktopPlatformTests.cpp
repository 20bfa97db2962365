/*
 * Exercises the scripted dialogs through the module's public accessors, as editor code would use
 * them. Each test opens a script scope first, queues answers or leaves the queue empty, calls
 * dialogs, then reads back the record of what was shown. The record and the unexpected count are
 * static state, so the assertions rely on the scope starting from an empty script.
 */
#include "CoreMinimal.h"
#include "DesktopPlatformModule.h"
#include "Testing/DesktopPlatformScript.h"

#include <gtest/gtest.h>

TEST(DesktopPlatform, DialogsTakeTheScriptedAnswersInOrderAndAreRecorded)
{
	FScopedDesktopPlatformScript Script;
	FDesktopPlatformScript::AddChosenPaths({TEXT("/project/base.png")});
	FDesktopPlatformScript::AddCancel();
	// The third answer serves a folder dialog: file and folder dialogs share one queue.
	FDesktopPlatformScript::AddChosenPaths({TEXT("/project/out")});
	IDesktopPlatform* Desktop = FDesktopPlatformModule::Get();
	ASSERT_NE(Desktop, nullptr);

	TArray<FString> Files;
	EXPECT_TRUE(Desktop->OpenFileDialog(nullptr, TEXT("Base image"), TEXT("/project"), TEXT(""),
		TEXT("PNG (*.png)|*.png"), EFileDialogFlags::None, Files));
	EXPECT_EQ(Files, TArray<FString>{TEXT("/project/base.png")});
	EXPECT_FALSE(Desktop->SaveFileDialog(nullptr, TEXT("Save mix"), TEXT("/project"), TEXT("base_AfromR.png"),
		TEXT("PNG (*.png)|*.png"), EFileDialogFlags::None, Files));
	// Files still held base.png from the first dialog, so this shows that a cancel empties the
	// output array.
	EXPECT_TRUE(Files.IsEmpty());
	FString Folder;
	EXPECT_TRUE(Desktop->OpenDirectoryDialog(nullptr, TEXT("Folder"), TEXT("/"), Folder));
	EXPECT_TRUE(Folder.Equals(TEXT("/project/out")));

	const TArray<FShownFileDialog> Shown = FDesktopPlatformScript::GetShown();
	ASSERT_EQ(Shown.Num(), 3);
	EXPECT_EQ(Shown[1].Kind, EFileDialogKind::SaveFile);
	EXPECT_TRUE(Shown[1].DefaultFile.Equals(TEXT("base_AfromR.png")));
	EXPECT_TRUE(Shown[0].FileTypes.Equals(TEXT("PNG (*.png)|*.png")));
	EXPECT_EQ(FDesktopPlatformScript::GetNumUnexpected(), 0);
}

TEST(DesktopPlatform, AnUnscriptedDialogIsCancelledAndADesktopCanBeMissing)
{
	FScopedDesktopPlatformScript Script;
	// Filled beforehand so that an untouched array would fail the IsEmpty check.
	TArray<FString> Files = {TEXT("stale")};
	EXPECT_FALSE(FDesktopPlatformModule::Get()->OpenFileDialog(nullptr, TEXT("Surprise"), TEXT(""), TEXT(""), TEXT(""),
		EFileDialogFlags::None, Files));
	EXPECT_TRUE(Files.IsEmpty());
	EXPECT_EQ(FDesktopPlatformScript::GetNumUnexpected(), 1);
	EXPECT_FALSE(FDesktopPlatformScript::GetShown()[0].bScripted);

	// Get succeeded earlier in this test, so both accessors must honour a later change of
	// availability.
	FDesktopPlatformScript::SetDesktopAvailable(false);
	EXPECT_EQ(FDesktopPlatformModule::Get(), nullptr);
	EXPECT_EQ(FDesktopPlatformModule::TryGet(), nullptr);
}
