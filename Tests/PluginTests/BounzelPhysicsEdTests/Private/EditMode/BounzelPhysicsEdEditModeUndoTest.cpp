/*
 * Drags, undoes, redoes and deletes one collision limit in the edit mode, and checks after the
 * steps that the preview node, the graph node and, for asset limits, the data asset agree on its
 * location. Each case puts the limit in place, enters the mode in a scene of its own, clears the
 * undo history and picks the limit at index 0. The steps build on each other: the rise goes 4, 0,
 * 4, is undone, becomes 1 with a new drag, and must be 1 again after the deletion is undone.
 */
#include "BounzelPhysicsLimitsDataAsset.h"
#include "EditMode/BounzelPhysicsEdEditModeFixture.h"
#include "Editor.h"
#include "Editor/EditorEngine.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace BounzelPhysicsEd::EditModeTest
{
	namespace
	{
		// One place where a limit can live. Type and Source must match what Prepare creates,
		// because the test picks and looks up the limit by them.
		struct FUndoCase
		{
			const TCHAR* Name;
			ECollisionLimitType Type;
			ECollisionSourceType Source;
			// Gives the graph node the limit at Start and returns the asset that holds it, if any.
			TFunction<UBounzelPhysicsLimitsDataAsset*(FEditModeFixture&, const FVector& Start)> Prepare;
		};
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FBounzelPhysicsEdEditModeUndoTest, "BounzelPhysicsEd.EditMode.UndoneEditsStayUndone",
	BounzelPhysicsEd::EditModeTest::Flags)

bool FBounzelPhysicsEdEditModeUndoTest::RunTest(const FString& Parameters)
{
	using namespace BounzelPhysicsEd::EditModeTest;
	const TArray<FUndoCase> Cases = {
		{TEXT("node sphere"), ECollisionLimitType::Spherical, ECollisionSourceType::AnimNode,
			[](FEditModeFixture& Scene, const FVector& Start)
	{
		Scene.GraphNode->Node.SphericalLimits.Add(MakeSphere(NAME_None, Start, 5.f));
		return nullptr;
	}},
		{TEXT("box of an asset made in the editor"), ECollisionLimitType::Box, ECollisionSourceType::DataAsset,
			[](FEditModeFixture& Scene, const FVector& Start)
	{ return Scene.UseLimitsAsset({MakeBox(NAME_None, Start, FVector(5.0))}); }},
		{TEXT("box of an asset made by the node's export"), ECollisionLimitType::Box, ECollisionSourceType::DataAsset,
			[](FEditModeFixture& Scene, const FVector& Start)
	{
		// The limit starts as the node's own and is then exported, so the test follows the copy
		// found under the DataAsset source.
		Scene.GraphNode->Node.BoxLimits.Add(MakeBox(NAME_None, Start, FVector(5.0)));
		return Scene.ExportOwnLimitsToAsset();
	}},
	};
	const FVector Start(1.0, 2.0, 3.0);
	for (const FUndoCase& Case : Cases)
	{
		const FString What(Case.Name);
		FEditModeFixture Scene;
		// Prepare runs before Start, so the limit is already there when the mode is entered.
		UBounzelPhysicsLimitsDataAsset* const Asset = Case.Prepare(Scene, Start);
		const bool bAssetLimit = Case.Source == ECollisionSourceType::DataAsset;
		// A null asset is expected for the node's own limit, so it counts as a failure only for
		// asset cases.
		if (!TestTrue(What + TEXT(": mode entered"), Scene.Start()) || (bAssetLimit && !TestNotNull(What, Asset)))
		{
			continue;
		}
		// With an empty history, the undo calls below can reach nothing but this case's edits.
		GEditor->ResetTransaction(FText::FromString(TEXT("test")));
		Scene.Pick(Case.Type, 0, Case.Source);
		Scene.Driver->GetModeTools().SetWidgetMode(UE::Widget::WM_Translate);

		// The preview, the graph node and the asset (for its limit) hold the limit Rise above where it started.
		const auto TestRisenBy = [&](const FString& Step, double Rise)
		{
			// Start is (1, 2, 3), so a rise of 4 expects (1, 2, 7).
			const FVector Expected = Start + FVector(0.0, 0.0, Rise);
			const FCollisionLimitBase* const Preview = FindFirstLimit(Scene.RuntimeNode, Case.Type, Case.Source);
			const FCollisionLimitBase* const Graph = FindFirstLimit(Scene.GraphNode->Node, Case.Type, Case.Source);
			if (TestNotNull(What + TEXT(", ") + Step + TEXT(": in the preview"), Preview))
			{
				TestEqual(What + TEXT(", ") + Step + TEXT(": preview"), Preview->OffsetLocation, Expected);
			}
			if (TestNotNull(What + TEXT(", ") + Step + TEXT(": in the graph node"), Graph))
			{
				TestEqual(What + TEXT(", ") + Step + TEXT(": graph node"), Graph->OffsetLocation, Expected);
			}
			// Both asset cases use a box, so BoxLimits is the array to read; an asset case with
			// another shape would need its own array here. The count of 1 also guards the index
			// below.
			if (bAssetLimit && TestEqual(What + TEXT(", ") + Step + TEXT(": in the asset"), Asset->BoxLimits.Num(), 1))
			{
				TestEqual(What + TEXT(", ") + Step + TEXT(": asset"), Asset->BoxLimits[0].OffsetLocation, Expected);
			}
		};

		Scene.Driver->Drag(FVector(0.0, 0.0, 4.0), FRotator::ZeroRotator, FVector::ZeroVector);
		TestRisenBy(TEXT("dragged 4 up"), 4.0);
		TestTrue(What + TEXT(": undone"), GEditor->UndoTransaction());
		TestRisenBy(TEXT("undone"), 0.0);
		TestTrue(What + TEXT(": redone"), GEditor->RedoTransaction());
		TestRisenBy(TEXT("redone"), 4.0);
		GEditor->UndoTransaction();
		// The limit is still picked: the next drag starts from where the undo left it.
		Scene.Driver->Drag(FVector(0.0, 0.0, 1.0), FRotator::ZeroRotator, FVector::ZeroVector);
		// A drag that went on from the redone location would end at a rise of 5 instead of 1.
		TestRisenBy(TEXT("dragged 1 up after the undo"), 1.0);

		// A deleted limit comes back everywhere with an undo, and stays after the preview's next frame.
		Scene.Driver->PressKey(EKeys::Delete);
		TestNull(What + TEXT(": deleted from the preview"), FindFirstLimit(Scene.RuntimeNode, Case.Type, Case.Source));
		TestTrue(What + TEXT(": delete undone"), GEditor->UndoTransaction());
		TestRisenBy(TEXT("delete undone"), 1.0);
		Scene.RunFrame();
		TestRisenBy(TEXT("a frame after the undo"), 1.0);
		// The scene ends with this iteration, so the transactions that refer to its objects are
		// dropped first.
		GEditor->ResetTransaction(FText::FromString(TEXT("test")));
	}
	return true;
}

#endif
