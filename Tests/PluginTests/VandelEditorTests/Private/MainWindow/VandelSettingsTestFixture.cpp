/*
 * Shared steps behind the settings dialog's tests. One helper clicks the settings button and runs
 * the caller's steps inside the modal dialog, another empties the engine's queue of deferred
 * commands, and two build the text and paths that written batch files are compared with. The class
 * keeps a started process for as long as its object lives, so a test can check whether the program
 * still runs.
 */
#include "VandelSettingsTestFixture.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Engine/Engine.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "VandelMainWindowTestFixture.h"
#include "VandelTestPackaging.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/SWindow.h"

const TCHAR* const VandelSettingsButtonTip = TEXT("插件设置: 配置客户端/资产地址, 一键配置着色器/渲染");

bool WorkSettingsDialog(FVandelMainWindowUnderTest& Window, TFunction<void(const TSharedRef<SWindow>&)> Steps)
{
	const TSharedPtr<SButton> Button =
		FSlateTestDriver::FindWithToolTip<SButton>(Window.GetWindow(), VandelSettingsButtonTip);
	if (!Button.IsValid())
	{
		return false;
	}
	bool bOpened = false;
	// Registered before the click, since a modal window holds up the click that opens it until the
	// window closes. The flag tells a click that opened the dialog from one that did nothing.
	Window.Driver.ExpectModalWindow([&bOpened, Steps = MoveTemp(Steps)](const TSharedRef<SWindow>& Dialog)
	{
		bOpened = true;
		Steps(Dialog);
	});
	return FSlateTestDriver::Click(Button.ToSharedRef()) && bOpened;
}

TArray<FString> TakeDeferredCommands()
{
	if (!GEngine)
	{
		return {};
	}
	// Moving the array out leaves the engine's queue empty, so these commands are not run later
	// and the next call does not return them again.
	return MoveTemp(GEngine->DeferredCommands);
}

TArray<uint8> ExpectedBatchBytes(const FString& Name, const TMap<FString, FString>& Values)
{
	const FString PluginDir =
		FPaths::ConvertRelativePathToFull(IPluginManager::Get().FindPlugin(TEXT("vandel"))->GetBaseDir());
	FString GoldenFile = FPaths::Combine(PluginDir, TEXT("../../Tests/PluginTests/VandelEditorTests/Golden"), Name);
	FPaths::CollapseRelativeDirectories(GoldenFile);
	FString Text;
	FFileHelper::LoadFileToString(Text, *GoldenFile);
	for (const TPair<FString, FString>& Value : Values)
	{
		Text.ReplaceInline(*(TEXT("{") + Value.Key + TEXT("}")), *Value.Value, ESearchCase::CaseSensitive);
	}
	TArray<FString> Lines;
	Text.ParseIntoArray(Lines, TEXT("\n"), false);
	// Empty lines are kept by the split, so a file ending in a newline gives one empty entry too
	// many. "a\nb\n" splits into "a", "b" and "", and dropping the last gives "a\r\nb\r\n"; blank
	// lines further up stay.
	if (!Lines.IsEmpty() && Lines.Last().IsEmpty())
	{
		Lines.Pop();
	}
	TArray<uint8> Bytes;
	for (const FString& Line : Lines)
	{
		for (const TCHAR Char : Line)
		{
			Bytes.Add(Char > 0x7F ? uint8('?') : static_cast<uint8>(Char));
		}
		Bytes.Append({uint8('\r'), uint8('\n')});
	}
	return Bytes;
}

FString ToBatchFolder(const FString& Folder)
{
	FString Full = FPaths::ConvertRelativePathToFull(Folder);
	FPaths::NormalizeDirectoryName(Full);
	return Full.Replace(TEXT("/"), TEXT("\\"));
}

FVandelRunningProgram::FVandelRunningProgram(const FString& Dir, const FString& Name)
{
	const FString Program = FPaths::Combine(Dir, Name);
	LinkProgram(Program, FPaths::ConvertRelativePathToFull(FPaths::Combine(FPaths::BaseDir(), TEXT("FixtureEcho"))));
	Process =
		FPlatformProcess::CreateProc(*Program, TEXT("--sleep 120"), true, true, true, nullptr, 0, nullptr, nullptr);
}

FVandelRunningProgram::~FVandelRunningProgram()
{
	End();
}

bool FVandelRunningProgram::IsRunning()
{
	return Process.IsValid() && FPlatformProcess::IsProcRunning(Process);
}

void FVandelRunningProgram::End()
{
	if (Process.IsValid())
	{
		// Closing resets the handle, so the destructor's call does nothing after a test has
		// already ended the program itself.
		FPlatformProcess::TerminateProc(Process);
		FPlatformProcess::CloseProc(Process);
	}
}

#endif
