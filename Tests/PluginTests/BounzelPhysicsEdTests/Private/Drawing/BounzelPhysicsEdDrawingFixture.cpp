/*
 * Helpers for the drawing tests: they set the graph node's debug drawing switches, reduce recorded
 * primitives and canvas texts to simple lists, and build a view whose projection can be worked out
 * by hand. The switch table is the one piece of lasting data; SetAllDrawSwitches walks it, and the
 * other functions depend solely on their arguments.
 */
#include "Drawing/BounzelPhysicsEdDrawingFixture.h"

namespace BounzelPhysicsEd::DrawingTest
{
	const TArray<FDrawSwitch>& GetDrawSwitches()
	{
		// Built on the first call and shared afterwards. Each entry pairs a readable name with a
		// pointer to a member flag; a switch missing from the table would keep its old value in
		// SetAllDrawSwitches.
		static const TArray<FDrawSwitch> Switches = {
			{TEXT("bones"), &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawBone},
			{TEXT("length rates"), &UAnimGraphNode_BounzelPhysics::bEnableDebugBoneLengthRate},
			{TEXT("angle limits"), &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawLimitAngle},
			{TEXT("sync bones"), &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawSyncBone},
			{TEXT("spheres"), &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawSphereLimit},
			{TEXT("capsules"), &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawCapsuleLimit},
			{TEXT("boxes"), &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawBoxLimit},
			{TEXT("planes"), &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawPlanerLimit},
			{TEXT("bone constraints"), &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawBoneConstraint},
			{TEXT("external forces"), &UAnimGraphNode_BounzelPhysics::bEnableDebugDrawExternalForce},
		};
		return Switches;
	}

	void SetAllDrawSwitches(UAnimGraphNode_BounzelPhysics& Node, bool bOn)
	{
		for (const FDrawSwitch& Switch : GetDrawSwitches())
		{
			Node.*Switch.Flag = bOn;
		}
	}

	TArray<ERecordedPrimitiveKind> GetDrawnKinds(const TArray<FRecordedPrimitive>& Primitives)
	{
		TArray<ERecordedPrimitiveKind> Kinds;
		for (const FRecordedPrimitive& Primitive : Primitives)
		{
			// Duplicates are dropped and the rest sorted, so the result does not depend on drawing
			// order: Sphere, Line, Sphere gives Line, Sphere.
			Kinds.AddUnique(Primitive.Kind);
		}
		Kinds.Sort();
		return Kinds;
	}

	FString DescribeKinds(const TArray<ERecordedPrimitiveKind>& Kinds)
	{
		// Indexed by the enum's numeric value, so the order must follow the enum. There are 18
		// names, for values 0 to 17; a value of 18 would be printed as the number.
		static const TCHAR* const Names[] = {TEXT("Line"), TEXT("Point"), TEXT("DashedLine"), TEXT("Sphere"),
			TEXT("WireSphere"), TEXT("Circle"), TEXT("Cylinder"), TEXT("WireCylinder"), TEXT("WireCapsule"),
			TEXT("Capsule"), TEXT("Box"), TEXT("WireBox"), TEXT("SolidBox"), TEXT("Plane"), TEXT("Cone"),
			TEXT("DirectionalArrow"), TEXT("CoordinateSystem"), TEXT("String")};
		FString Description;
		for (const ERecordedPrimitiveKind Kind : Kinds)
		{
			Description += Description.IsEmpty() ? TEXT("") : TEXT(", ");
			const int32 Index = int32(Kind);
			Description += Index < int32(UE_ARRAY_COUNT(Names)) ? FString(Names[Index]) : FString::FromInt(Index);
		}
		return Description;
	}

	TArray<FString> GetTexts(const TArray<FRecordedCanvasText>& Items)
	{
		TArray<FString> Texts;
		for (const FRecordedCanvasText& Item : Items)
		{
			Texts.Add(Item.Text.ToString());
		}
		return Texts;
	}

	FSceneViewInitOptions MakeViewAlongX(const FVector& ViewOrigin)
	{
		FSceneViewInitOptions Options;
		Options.ViewOrigin = ViewOrigin;
		// World X is the view's depth, world Y its right and world Z its up.
		Options.ViewRotationMatrix = FMatrix(FPlane(0.0, 0.0, 1.0, 0.0), FPlane(1.0, 0.0, 0.0, 0.0),
			FPlane(0.0, 1.0, 0.0, 0.0), FPlane(0.0, 0.0, 0.0, 1.0));
		// Clip X and Y are the view's right and up, clip W its depth: a 90 degree field of view.
		Options.ProjectionMatrix = FMatrix(FPlane(1.0, 0.0, 0.0, 0.0), FPlane(0.0, 1.0, 0.0, 0.0),
			FPlane(0.0, 0.0, 0.0, 1.0), FPlane(0.0, 0.0, 0.0, 0.0));
		// For a point 100 ahead of the origin and 50 to the right, clip X is 50 and W is 100,
		// giving 0.5, which is pixel 600 of 800.
		Options.SetViewRectangle(FIntRect(0, 0, 800, 600));
		return Options;
	}
}
