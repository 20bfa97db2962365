/*
 * Writes the viewport's text: key help, the current selection and labels at bones, or a single
 * notice when the node is not evaluating. DrawHUD builds an FHUDWriter for each call, stacks the
 * fixed lines with it and passes it to WriteLabels for text tied to scene positions. The writer
 * keeps the next free line, so the order of the calls is the order on screen, from the bottom up.
 */
#include "EditMode/BounzelPhysicsEditMode.h"

#include "AnimGraphNode_BounzelPhysics.h"
#include "AnimNode_BounzelPhysics.h"
#include "CanvasItem.h"
#include "CanvasTypes.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/Engine.h"
#include "Engine/Font.h"
#include "SceneView.h"
#include "UnrealClient.h"

#define LOCTEXT_NAMESPACE "BounzelPhysicsEditMode"

namespace
{
	const TCHAR* GetLimitTypeName(ECollisionLimitType Type)
	{
		switch (Type)
		{
		case ECollisionLimitType::Spherical:
			return TEXT("Spherical");
		case ECollisionLimitType::Capsule:
			return TEXT("Capsule");
		case ECollisionLimitType::Box:
			return TEXT("Box");
		case ECollisionLimitType::Planar:
			return TEXT("Planar");
		default:
			return TEXT("None");
		}
	}

	/** Writes the HUD's text: lines stacked upward from the bottom left, and labels at projected scene positions. */
	class FHUDWriter
	{
	public:
		// Keeps a reference to the canvas, so the writer must not outlive the draw call.
		FHUDWriter(FCanvas& InCanvas, const FViewport& Viewport) : Canvas(InCanvas), Font(UEngine::GetSmallFont())
		{
			float CharWidth = 0.f;
			Font->GetCharSize(TEXT('L'), CharWidth, LineHeight);
			// Viewport sizes are in pixels, and dividing by this scale turns them into canvas
			// units. A canvas already scaled to its render target needs no conversion.
			DPIScale = Canvas.IsScaledToRenderTarget() ? 1.f : Canvas.GetDPIScale();
			ViewportSize = Viewport.GetSizeXY();
			// Leaves one line and 100 pixels free at the bottom. For a height of 1080, a line
			// height of 12 and scale 1, the first line is at 1080 - 15 - 100 = 965; at scale 2 it
			// is at 540 - 15 - 50 = 475.
			NextLineY = float(ViewportSize.Y) / DPIScale - (LineHeight + 3.f) - 100.f / DPIScale;
		}

		void WriteLine(const FText& Text)
		{
			Write(FVector2D(5.0, NextLineY), Text);
			// Moves up for the next line: 965 is followed by 950.
			NextLineY -= LineHeight + 3.f;
		}

		// Written only where the position lies in front of the view.
		void WriteLabel(const FSceneView& View, const FVector& WorldLocation, const FText& Text)
		{
			const FPlane Projected = View.Project(WorldLocation);
			// W is not positive for a point behind the view, which would otherwise show up
			// mirrored on the screen.
			if (Projected.W <= 0.0)
			{
				return;
			}
			const int32 HalfWidth = FMath::TruncToInt(float(ViewportSize.X / 2) / DPIScale);
			const int32 HalfHeight = FMath::TruncToInt(float(ViewportSize.Y / 2) / DPIScale);
			// Maps the range -1 to 1 onto the canvas. With a half width of 960, a projected X of
			// 0.5 lands at 1440.
			const int32 X = FMath::TruncToInt((Projected.X + 1.0) * HalfWidth);
			// Y is flipped because the canvas counts downward: with a half height of 540, a
			// projected Y of 0.5 lands at 270.
			const int32 Y = FMath::TruncToInt((1.0 - Projected.Y) * HalfHeight);
			Write(FVector2D(X, Y), Text);
		}

	private:
		void Write(const FVector2D& Position, const FText& Text)
		{
			FCanvasTextItem Item(Position, Text, Font, FLinearColor::White);
			Item.EnableShadow(FLinearColor::Black);
			Canvas.DrawItem(Item);
		}

		FCanvas& Canvas;
		const UFont* Font;
		float LineHeight = 0.f;
		float DPIScale = 1.f;
		FIntPoint ViewportSize;
		float NextLineY = 0.f;
	};

	// Each bone's length rate and each sync bone's applied and full movement, where they are in the scene.
	template <typename ToComponentSpaceType>
	void WriteLabels(FHUDWriter& Writer, const FSceneView& View, const FAnimNode_BounzelPhysics& Node,
		const UAnimGraphNode_BounzelPhysics& Switches, const USkeletalMeshComponent* MeshComponent,
		const ToComponentSpaceType& ToComponentSpace)
	{
		if (!MeshComponent)
		{
			return;
		}
		// Project needs world positions, so component space results take this further step.
		const FTransform& ComponentToWorld = MeshComponent->GetComponentTransform();
		if (Switches.bEnableDebugBoneLengthRate && MeshComponent->GetSkeletalMeshAsset())
		{
			for (const FBounzelPhysicsModifyBone& Bone : Node.ModifyBones)
			{
				Writer.WriteLabel(View, ComponentToWorld.TransformPosition(ToComponentSpace(Bone.Location)),
					FText::AsNumber(Bone.LengthRateFromRoot));
			}
		}
		if (Switches.bEnableDebugDrawSyncBone)
		{
			for (const FBounzelPhysicsSyncBone& SyncBone : Node.SyncBones)
			{
				// A label such as "1.5 / 3.0" shows the scaled movement first and the full
				// movement second.
				const FString Label = FString::Printf(TEXT("%.1f / %.1f"), SyncBone.ScaledDeltaDistance.Size(),
					SyncBone.DeltaDistance.Size());
				Writer.WriteLabel(View, ComponentToWorld.TransformPosition(SyncBone.InitialPoseLocation),
					FText::FromString(Label));
			}
		}
	}
}

void FBounzelPhysicsEditMode::DrawHUD(FEditorViewportClient* ViewportClient, FViewport* Viewport,
	const FSceneView* View, FCanvas* Canvas)
{
	// View is not required here; without it only the labels are left out.
	if (PreviewRuntimeNode && EditorGraphNode && Viewport && Canvas)
	{
		FHUDWriter Writer(*Canvas, *Viewport);
		if (IsNodeEvaluating())
		{
			// Written in reverse: this line ends up lowest, and the selection stands above the key
			// help.
			Writer.WriteLine(LOCTEXT("", "Q : Cycle Transform Coordinate System"));
			Writer.WriteLine(LOCTEXT("", "Space : Cycle Between Translate, Rotate and Scale"));
			Writer.WriteLine(LOCTEXT("", "R : Scale Mode"));
			Writer.WriteLine(LOCTEXT("", "E : Rotate Mode"));
			Writer.WriteLine(LOCTEXT("", "W : Translate Mode"));
			Writer.WriteLine(LOCTEXT("", "------------------"));
			FString Selection = FString(TEXT("Select Collision : ")) + GetLimitTypeName(SelectedLimitType);
			// The index is added only when there is one, as in "Capsule[2]".
			if (SelectedLimitIndex >= 0)
			{
				Selection += FString::Printf(TEXT("[%d]"), SelectedLimitIndex);
			}
			Writer.WriteLine(FText::FromString(Selection));
			if (View)
			{
				// The lambda lends the private ToComponentSpace to a free function that could not
				// call it itself.
				WriteLabels(Writer, *View, *PreviewRuntimeNode, *EditorGraphNode, GetPreviewMeshComponent(),
					[this](const FVector& Location) { return ToComponentSpace(Location); });
			}
		}
		else
		{
			Writer.WriteLine(LOCTEXT("", "This node does not evaluate recently."));
		}
	}
	FAnimNodeEditMode::DrawHUD(ViewportClient, Viewport, View, Canvas);
}

#undef LOCTEXT_NAMESPACE
