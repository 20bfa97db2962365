// The editor engine: its level world, the actor selection, the asset editors and the viewport clients' cameras.
#include "Editor.h"
#include "EditorViewportClient.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Selection.h"
#include "Subsystems/AssetEditorSubsystem.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

namespace
{
	// Gives each test its own engine, so a selection or an open asset editor cannot carry over
	// from one test to the next.
	class EditorEngineTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			Editor = NewObject<UEditorEngine>();
			// The fixture's plain pointer does not keep the engine alive for the garbage
			// collector; the root set does, until TearDown.
			Editor->AddToRoot();
			Editor->Init(nullptr);
		}

		void TearDown() override
		{
			// Shutdown runs while the engine is still rooted, in the reverse order of SetUp.
			Editor->PreExit();
			Editor->RemoveFromRoot();
		}

		UEditorEngine* Editor = nullptr;
	};
}

TEST_F(EditorEngineTest, EditorWorldTakesSpawnedActors)
{
	UWorld* World = Editor->GetEditorWorldContext().World();
	ASSERT_NE(World, nullptr);
	EXPECT_TRUE(World->IsEditorWorld());
	const FVector Location(1.0, 2.0, 3.0);
	// The location is passed by pointer because it is optional; the other tests spawn actors
	// without one.
	AActor* Actor = World->SpawnActor(AActor::StaticClass(), &Location);
	ASSERT_NE(Actor, nullptr);
	EXPECT_EQ(World->GetStandInActors().Last(), Actor);
}

TEST_F(EditorEngineTest, SelectNoneThenSelectActorLeavesOnlyThatActor)
{
	UWorld* World = Editor->GetEditorWorldContext().World();
	AActor* First = World->SpawnActor(AActor::StaticClass());
	AActor* Second = World->SpawnActor(AActor::StaticClass());
	Editor->SelectActor(First, true, true);
	// Selecting an actor that is already selected adds no second entry, so the count stays 1.
	Editor->SelectActor(First, true, true);
	EXPECT_EQ(Editor->GetSelectedActors()->Num(), 1);

	// Selecting an actor adds to the selection rather than replacing it, so the first actor has to
	// be cleared before the second is selected.
	Editor->SelectNone(false, true);
	Editor->SelectActor(Second, true, true);
	const USelection* Selection = Editor->GetSelectedActors();
	ASSERT_EQ(Selection->Num(), 1);
	EXPECT_EQ(Selection->GetSelectedObject(0), Second);
	EXPECT_FALSE(Selection->IsSelected(First));

	// Passing false as the second argument deselects. The Selection pointer taken earlier sees the
	// change, so it refers to the live set and not to a snapshot. Index 0 is then past the end and
	// gives null.
	Editor->SelectActor(Second, false, true);
	EXPECT_EQ(Selection->Num(), 0);
	EXPECT_EQ(Selection->GetSelectedObject(0), nullptr);
}

TEST_F(EditorEngineTest, AssetEditorsAreKeptOncePerAsset)
{
	UAssetEditorSubsystem* AssetEditors = Editor->GetEditorSubsystem<UAssetEditorSubsystem>();
	ASSERT_NE(AssetEditors, nullptr);
	UObject* Asset = NewObject<UObject>(GetTransientPackage(), FName(TEXT("EditedAsset")));
	EXPECT_FALSE(AssetEditors->OpenEditorForAsset(nullptr));
	EXPECT_TRUE(AssetEditors->OpenEditorForAsset(Asset));
	// Opening an asset that is already being edited succeeds again but leaves a single entry, so
	// one close is enough to empty the list.
	EXPECT_TRUE(AssetEditors->OpenEditorForAsset(Asset));
	EXPECT_EQ(AssetEditors->GetAllEditedAssets(), TArray<UObject*>{Asset});
	AssetEditors->CloseAllEditorsForAsset(Asset);
	EXPECT_TRUE(AssetEditors->GetAllEditedAssets().IsEmpty());
}

TEST(EditorViewportClientTest, TheViewTypePicksWhichCameraTheLocationIs)
{
	FEditorViewportClient Client;
	EXPECT_TRUE(Client.IsPerspective());
	Client.SetViewLocation(FVector(1.0, 2.0, 3.0));
	Client.SetViewportType(LVT_OrthoXY);
	EXPECT_FALSE(Client.IsPerspective());
	// Each kind of view keeps its own location. The orthographic one has not been set yet, so it
	// reads zero and not (1, 2, 3).
	EXPECT_EQ(Client.GetViewLocation(), FVector::ZeroVector);
	Client.SetViewLocation(FVector(-4.0, 5.0, 0.0));
	Client.SetViewportType(LVT_Perspective);
	// Moving the orthographic view to (-4, 5, 0) did not touch the perspective camera, which
	// returns with its old location.
	EXPECT_EQ(Client.GetViewLocation(), FVector(1.0, 2.0, 3.0));
}
