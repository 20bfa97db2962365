/*
 * Builds the scene in which the edit mode is tested and drives it. The constructor makes a world,
 * a mesh with a small skeleton, a graph node and the driver; the caller then gives the graph node
 * its limits and calls Start, which copies the node into the preview, runs it and enters the mode.
 * From then on Pick sends clicks and RunFrame advances the preview. Helpers beside it make limits,
 * look them up and collect log warnings.
 */
#include "EditMode/BounzelPhysicsEdEditModeFixture.h"

#include "Animation/DebugSkelMeshComponent.h"
#include "BounzelPhysicsLimitsDataAsset.h"
#include "BounzelPhysicsLog.h"
#include "CoreGlobals.h"
#include "Engine/SkeletalMesh.h"
#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Testing/DlgPickAssetPathScript.h"
#include "Testing/TestSkeletalMeshBuilder.h"
#include "UObject/Package.h"

namespace BounzelPhysicsEd::EditModeTest
{
	namespace
	{
		// Sets the two fields the limit kinds share here; the others, sizes included, keep the
		// defaults of LimitType.
		template <typename LimitType>
		LimitType MakeLimit(FName DrivingBone, const FVector& Offset)
		{
			LimitType Limit;
			Limit.DrivingBone.BoneName = DrivingBone;
			Limit.OffsetLocation = Offset;
			return Limit;
		}
	}

	FWarningCapture::FWarningCapture()
	{
		// The log holds on to this object's address, so the destructor has to take it out again
		// before the memory goes.
		GLog->AddOutputDevice(this);
	}

	FWarningCapture::~FWarningCapture()
	{
		GLog->RemoveOutputDevice(this);
	}

	void FWarningCapture::Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category)
	{
		// The verbosity must be exactly Warning: errors of the same category are not collected.
		if (Category == LogBounzelPhysics.GetCategoryName() && Verbosity == ELogVerbosity::Warning)
		{
			Lines.Add(Message);
		}
	}

	// The result points into the node's array, so adding or removing limits can leave it dangling.
	// A type other than sphere, capsule or box, None included, reads the planar arrays.
	FCollisionLimitBase* FindFirstLimit(FAnimNode_BounzelPhysics& Node, ECollisionLimitType Type,
		ECollisionSourceType Source)
	{
		const bool bOwn = Source == ECollisionSourceType::AnimNode;
		const auto First = [](auto& Limits) -> FCollisionLimitBase* { return Limits.Num() > 0 ? &Limits[0] : nullptr; };
		switch (Type)
		{
		case ECollisionLimitType::Spherical:
			return bOwn ? First(Node.SphericalLimits) : First(Node.SphericalLimitsData);
		case ECollisionLimitType::Capsule:
			return bOwn ? First(Node.CapsuleLimits) : First(Node.CapsuleLimitsData);
		case ECollisionLimitType::Box:
			return bOwn ? First(Node.BoxLimits) : First(Node.BoxLimitsData);
		default:
			return bOwn ? First(Node.PlanarLimits) : First(Node.PlanarLimitsData);
		}
	}

	FSphericalLimit MakeSphere(FName DrivingBone, const FVector& Offset, float Radius)
	{
		FSphericalLimit Limit = MakeLimit<FSphericalLimit>(DrivingBone, Offset);
		Limit.Radius = Radius;
		return Limit;
	}

	FCapsuleLimit MakeCapsule(FName DrivingBone, const FVector& Offset, float Radius, float Length)
	{
		FCapsuleLimit Limit = MakeLimit<FCapsuleLimit>(DrivingBone, Offset);
		Limit.Radius = Radius;
		Limit.Length = Length;
		return Limit;
	}

	FBoxLimit MakeBox(FName DrivingBone, const FVector& Offset, const FVector& Extent)
	{
		FBoxLimit Limit = MakeLimit<FBoxLimit>(DrivingBone, Offset);
		Limit.Extent = Extent;
		return Limit;
	}

	FPlanarLimit MakePlane(FName DrivingBone, const FVector& Offset)
	{
		return MakeLimit<FPlanarLimit>(DrivingBone, Offset);
	}

	FEditModeFixture::FEditModeFixture()
	{
		World = UWorld::CreateWorld(EWorldType::EditorPreview, false);
		Actor = World->SpawnActor<AActor>();
		USkeletalMesh* const Mesh =
			FTestSkeletalMeshBuilder()
				.AddBone(TEXT("root"), NAME_None, FTransform::Identity)
				.AddBone(TEXT("spine"), TEXT("root"), FTransform(FRotator(0.0, 90.0, 0.0), FVector(0.0, 0.0, 10.0)))
				.AddChain(TEXT("hair"), TEXT("spine"), 3, FVector(0.0, 0.0, -10.0))
				.Build();
		PreviewMesh = NewObject<UDebugSkelMeshComponent>(Actor, TEXT("PreviewMesh"));
		PreviewMesh->SetSkeletalMesh(Mesh);
		PreviewMesh->RegisterComponent();
		Actor->SetRootComponent(PreviewMesh);
		// Transactional, so that the editor's undo system can record changes to the node.
		GraphNode = NewObject<UAnimGraphNode_BounzelPhysics>(GetTransientPackage(), NAME_None, RF_Transactional);
		GraphNode->Node.RootBone.BoneName = TEXT("hair_01");
		Driver = MakeUnique<FAnimNodeEditModeTestDriver>(PreviewMesh);
	}

	// The driver and the runner work on the mesh, the nodes and the world, so they go first. Left
	// to the member destructors, they would outlive the world, since those run after this body.
	FEditModeFixture::~FEditModeFixture()
	{
		Driver.Reset();
		Runner.Reset();
		World->DestroyWorld(false);
	}

	bool FEditModeFixture::Start()
	{
		// The copy comes before the runner and the selection, which both take RuntimeNode by
		// address. Limits put on the graph node after this line don't reach the preview through
		// Start.
		GraphNode->CopyNodeDataToPreviewNode(&RuntimeNode);
		Runner = MakeUnique<FAnimNodeTestRunner>(World);
		Runner->AddNode(PreviewMesh, RuntimeNode);
		Runner->Initialize();
		Runner->RunFrames(2, 1.f / 60.f);
		// The cast is unchecked and relies on the graph node's mode being of this class; a null
		// result stays null and makes Start return false.
		Mode = static_cast<FBounzelPhysicsEditMode*>(Driver->SelectNode(GraphNode, &RuntimeNode));
		return Mode != nullptr;
	}

	void FEditModeFixture::RunFrame()
	{
		// Runner is null until Start has made it, so Start has to come first.
		Runner->RunFrames(1, 1.f / 60.f);
	}

	bool FEditModeFixture::Pick(ECollisionLimitType Type, int32 Index, ECollisionSourceType Source)
	{
		// The counted reference keeps the proxy alive during the click and lets go of it on
		// return.
		const TRefCountPtr<HHitProxy> Proxy(new HBounzelPhysicsHitProxy(Type, Index, Source));
		return Driver->Click(Proxy.GetReference());
	}

	UBounzelPhysicsLimitsDataAsset* FEditModeFixture::UseLimitsAsset(const TArray<FBoxLimit>& Boxes)
	{
		// Counts on across fixtures, so that each call gets a package of its own: LA_EditMode1,
		// then LA_EditMode2.
		static int32 NumAssets = 0;
		const FString Name = FString::Printf(TEXT("LA_EditMode%d"), ++NumAssets);
		UPackage* const Package = CreatePackage(*(TEXT("/Game/BounzelEdEditMode/") + Name));
		UBounzelPhysicsLimitsDataAsset* const Asset = NewObject<UBounzelPhysicsLimitsDataAsset>(Package, FName(Name),
			RF_Public | RF_Standalone | RF_Transactional);
		Asset->BoxLimits = Boxes;
		for (FBoxLimit& Box : Asset->BoxLimits)
		{
			// Overrides whatever source the caller's limits carry, so that they count as the
			// asset's.
			Box.SourceType = ECollisionSourceType::DataAsset;
		}
		GraphNode->Node.LimitsDataAsset = Asset;
		return Asset;
	}

	UBounzelPhysicsLimitsDataAsset* FEditModeFixture::ExportOwnLimitsToAsset()
	{
		static int32 NumExports = 0;
		const FString Name = FString::Printf(TEXT("LA_Exported%d"), ++NumExports);
		const FString PackageName = TEXT("/Game/BounzelEdEditMode/") + Name;
		// Clears answers left from earlier, so the export gets the path added next; the second
		// reset keeps an unused answer from reaching a later dialog.
		FDlgPickAssetPathScript::Reset();
		FDlgPickAssetPathScript::AddAnswer(PackageName);
		GraphNode->ExportLimitsDataAsset();
		FDlgPickAssetPathScript::Reset();
		UPackage* const Package = FindPackage(nullptr, *PackageName);
		UBounzelPhysicsLimitsDataAsset* const Asset =
			Package ? FindObject<UBounzelPhysicsLimitsDataAsset>(Package, *Name) : nullptr;
		// Returns before the clearing below, so after a failed export the graph node still has its
		// own limits.
		if (!Asset)
		{
			return nullptr;
		}
		FAnimNode_BounzelPhysics& Node = GraphNode->Node;
		// The export needs these limits, so they are cleared after it. If they stayed, the node
		// would have each shape twice, as its own and as the asset's.
		Node.SphericalLimits.Reset();
		Node.CapsuleLimits.Reset();
		Node.BoxLimits.Reset();
		Node.PlanarLimits.Reset();
		Node.LimitsDataAsset = Asset;
		return Asset;
	}
}
