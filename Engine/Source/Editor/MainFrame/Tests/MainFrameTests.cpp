/*
 * Walks the main frame through one full life: load, create, announce, shut down and unload. The
 * order matters, because the checks after creation need Slate running and those at the end need it
 * gone.
 */
#include "CoreMinimal.h"
#include "Framework/Application/SlateApplication.h"
#include "Framework/Docking/TabManager.h"
#include "Interfaces/IMainFrameModule.h"
#include "Widgets/SWindow.h"

#include <gtest/gtest.h>

TEST(MainFrame, AnnouncesTheRootWindowOnceItIsCreated)
{
	// The test needs a fresh module, since an existing window would suppress the announcement.
	ASSERT_FALSE(FModuleManager::Get().IsModuleLoaded(FName(TEXT("MainFrame"))));
	IMainFrameModule& MainFrame = FModuleManager::LoadModuleChecked<IMainFrameModule>(FName(TEXT("MainFrame")));
	TArray<TSharedPtr<SWindow>> Announced;
	const FDelegateHandle Handle = MainFrame.OnMainFrameCreationFinished().AddLambda(
		[&Announced](TSharedPtr<SWindow> RootWindow, bool bIsRunningStartupDialog)
	{
		EXPECT_FALSE(bIsRunningStartupDialog);
		Announced.Add(RootWindow);
	});
	EXPECT_FALSE(MainFrame.IsWindowInitialized());

	MainFrame.CreateDefaultMainFrame(false, false);
	// The second call must change nothing, which the count of one announcement confirms.
	MainFrame.CreateDefaultMainFrame(false, false);

	ASSERT_EQ(Announced.Num(), 1);
	EXPECT_EQ(MainFrame.GetParentWindow(), Announced[0]);
	EXPECT_EQ(FGlobalTabmanager::Get()->GetRootWindow(), Announced[0]);
	EXPECT_TRUE(FSlateApplication::Get().IsWindowOpen(*Announced[0]));
	EXPECT_EQ(&IMainFrameModule::Get(), &MainFrame);

	// The window was made by the module's code: let it go before the module goes.
	MainFrame.OnMainFrameCreationFinished().Remove(Handle);
	// The array holds a strong reference that would otherwise keep the window alive past the
	// unload.
	Announced.Reset();
	FSlateApplication::Shutdown();
	EXPECT_FALSE(MainFrame.IsWindowInitialized());
	EXPECT_FALSE(FGlobalTabmanager::Get()->GetRootWindow().IsValid());
	FModuleManager::Get().UnloadModule(FName(TEXT("MainFrame")));
}
