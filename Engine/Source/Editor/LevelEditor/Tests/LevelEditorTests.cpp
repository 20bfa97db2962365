// The level editor's viewports: the first one still open is the active one.
#include "Framework/Application/SlateApplication.h"
#include "LevelEditor.h"
#include "Modules/ModuleManager.h"
#include "SLevelViewport.h"
#include "Testing/LevelEditorViewports.h"
#include "UnrealClient.h"

#include <gtest/gtest.h>

// Opens two viewports and closes the older one to show that the answer follows opening order and
// lifetime.
TEST(LevelEditor, FirstActiveViewportIsTheFirstStillOpen)
{
	// The Slate application is shared by the tests in this process, so it is created only if an
	// earlier test has not done so.
	if (!FSlateApplication::IsInitialized())
	{
		FSlateApplication::Create();
	}
	FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
	// The module outlives a single test, so this relies on earlier tests having emptied its list.
	EXPECT_FALSE(LevelEditor.GetFirstActiveLevelViewport().IsValid());

	// A TSharedPtr rather than a TSharedRef, because the test has to release it later.
	TSharedPtr<SLevelViewport> Top = FLevelEditorViewports::Open(LVT_OrthoXY, FVector(0.0, 0.0, 500.0));
	const TSharedRef<SLevelViewport> Perspective =
		FLevelEditorViewports::Open(LVT_Perspective, FVector(10.0, 20.0, 30.0));
	EXPECT_EQ(LevelEditor.GetFirstActiveLevelViewport(), Top);
	EXPECT_FALSE(Top->GetLevelViewportClient().IsPerspective());
	EXPECT_EQ(Top->GetViewportClient()->GetViewLocation(), FVector(0.0, 0.0, 500.0));

	// Drops the last strong reference. The module's weak entry for Top then fails to pin and the
	// search moves on to Perspective.
	Top.Reset();
	EXPECT_EQ(LevelEditor.GetFirstActiveLevelViewport(), Perspective.ToSharedPtr());
	EXPECT_EQ(Perspective->GetLevelViewportClient().GetViewLocation(), FVector(10.0, 20.0, 30.0));

	// Perspective is still alive here, so the null result below comes from the emptied list and
	// not from an expired pointer.
	FLevelEditorViewports::CloseAll();
	EXPECT_FALSE(LevelEditor.GetFirstActiveLevelViewport().IsValid());
}

// Checks that the asset viewport view and the level viewport view lead to one and the same engine
// viewport.
TEST(LevelEditor, FirstActiveViewportIsTheLevelViewportWithItsEngineViewport)
{
	if (!FSlateApplication::IsInitialized())
	{
		FSlateApplication::Create();
	}
	FLevelEditorModule& LevelEditor = FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor"));
	EXPECT_FALSE(LevelEditor.GetFirstActiveViewport().IsValid());

	const TSharedRef<SLevelViewport> Level = FLevelEditorViewports::Open(LVT_Perspective, FVector::ZeroVector);
	const TSharedPtr<IAssetViewport> Asset = LevelEditor.GetFirstActiveViewport();
	ASSERT_TRUE(Asset.IsValid());
	ASSERT_NE(Level->GetActiveViewport(), nullptr);
	EXPECT_EQ(Asset->GetActiveViewport(), Level->GetActiveViewport());
	// Construct must have linked the client to the viewport that the widget owns.
	EXPECT_EQ(Level->GetViewportClient()->Viewport, Level->GetActiveViewport());

	FLevelEditorViewports::CloseAll();
}
