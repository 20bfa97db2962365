// A preview viewport with one bone-physics node selected: the graph node, its node in the preview instance (driven
// frame by frame on a preview mesh) and the edit mode entered for them.
#pragma once

#include "CoreMinimal.h"
#include "AnimGraphNode_BounzelPhysics.h"
#include "AnimNode_BounzelPhysics.h"
#include "EditMode/BounzelPhysicsEditMode.h"
#include "EditMode/BounzelPhysicsHitProxy.h"
#include "Testing/AnimNodeEditModeTestDriver.h"
#include "Testing/AnimNodeTestRunner.h"
#include "Misc/AutomationTest.h"
#include "Misc/OutputDevice.h"

class AActor;
class UBounzelPhysicsLimitsDataAsset;
class UDebugSkelMeshComponent;
class UWorld;

/** Reads the mode's selection, as the tests check it. */
struct FBounzelPhysicsEditModeTestAccessor
{
	static ECollisionLimitType GetSelectedType(const FBounzelPhysicsEditMode& Mode) { return Mode.SelectedLimitType; }
	static int32 GetSelectedIndex(const FBounzelPhysicsEditMode& Mode) { return Mode.SelectedLimitIndex; }
	static ECollisionSourceType GetSelectedSource(const FBounzelPhysicsEditMode& Mode)
	{
		return Mode.SelectedLimitSource;
	}
	static const FGuid& GetSelectedGuid(const FBounzelPhysicsEditMode& Mode) { return Mode.SelectedLimitGuid; }
	static UE::Widget::EWidgetMode GetCurrentWidgetMode(const FBounzelPhysicsEditMode& Mode)
	{
		return Mode.CurrentWidgetMode;
	}
	static UMaterialInstanceDynamic* GetPhysicsAssetLimitMaterial(const FBounzelPhysicsEditMode& Mode)
	{
		return Mode.PhysicsAssetLimitMaterial;
	}
};

namespace BounzelPhysicsEd::EditModeTest
{
	constexpr EAutomationTestFlags Flags = EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	/**
	 * The preview mesh: root, a spine bone turned 90 degrees about Z and lifted 10 units, and a chain of three hair
	 * bones under it that the node simulates. Tests add limits to GraphNode->Node before Start.
	 */
	struct FEditModeFixture
	{
		FEditModeFixture();
		~FEditModeFixture();

		// Copies the graph node into the preview node, runs two frames and selects the node.
		bool Start();
		void RunFrame();
		// A click on a shape drawn with that proxy.
		bool Pick(ECollisionLimitType Type, int32 Index, ECollisionSourceType Source);
		// A limits data asset holding the given limits, set on the graph node (before Start).
		UBounzelPhysicsLimitsDataAsset* UseLimitsAsset(const TArray<FBoxLimit>& Boxes);
		// The graph node's own limits exported into a new limits data asset through the node's export, which the node
		// then uses instead of them (before Start); null when the export made nothing.
		UBounzelPhysicsLimitsDataAsset* ExportOwnLimitsToAsset();

		UWorld* World = nullptr;
		AActor* Actor = nullptr;
		UDebugSkelMeshComponent* PreviewMesh = nullptr;
		UAnimGraphNode_BounzelPhysics* GraphNode = nullptr;
		FAnimNode_BounzelPhysics RuntimeNode;
		TUniquePtr<FAnimNodeTestRunner> Runner;
		TUniquePtr<FAnimNodeEditModeTestDriver> Driver;
		FBounzelPhysicsEditMode* Mode = nullptr;
	};

	/** The warnings of the bone-physics log written while it lives. */
	struct FWarningCapture : public FOutputDevice
	{
		FWarningCapture();
		virtual ~FWarningCapture() override;
		virtual void Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category) override;

		TArray<FString> Lines;
	};

	/** The first limit of that kind in the node's own array (source AnimNode) or its data array; null when empty. */
	FCollisionLimitBase* FindFirstLimit(FAnimNode_BounzelPhysics& Node, ECollisionLimitType Type,
		ECollisionSourceType Source);

	FSphericalLimit MakeSphere(FName DrivingBone, const FVector& Offset, float Radius);
	FCapsuleLimit MakeCapsule(FName DrivingBone, const FVector& Offset, float Radius, float Length);
	FBoxLimit MakeBox(FName DrivingBone, const FVector& Offset, const FVector& Extent);
	FPlanarLimit MakePlane(FName DrivingBone, const FVector& Offset);
}
