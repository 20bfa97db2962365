#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"

class FMaterialRenderProxy;
class FPrimitiveDrawInterface;
class HHitProxy;
class UWorld;

/** Stand-in only: the kinds of primitive that drawing records instead of rasterising. */
enum class ERecordedPrimitiveKind : uint8
{
	Line,
	Point,
	DashedLine,
	Sphere,
	WireSphere,
	Circle,
	Cylinder,
	WireCylinder,
	WireCapsule,
	Capsule,
	Box,
	WireBox,
	SolidBox,
	Plane,
	Cone,
	DirectionalArrow,
	CoordinateSystem,
	String,
};

/**
 * Stand-in only: one drawing call as the debug-draw functions and the primitive draw interface record it, with its
 * arguments (fields that a kind does not use keep their defaults), its look and the hit proxy current when it was drawn.
 */
struct FRecordedPrimitive
{
	ERecordedPrimitiveKind Kind = ERecordedPrimitiveKind::Line;
	// Start and end (lines, arrows), centre or base (shapes), location (points, text).
	FVector Start = FVector::ZeroVector;
	FVector End = FVector::ZeroVector;
	// Orientation of shapes; for box, plane, cone and arrow primitives the full transform is in Transform.
	FQuat Rotation = FQuat::Identity;
	FTransform Transform = FTransform::Identity;
	// Box extents, sphere radii or the axes' scale.
	FVector Extent = FVector::ZeroVector;
	float Radius = 0.f;
	float HalfHeight = 0.f;
	// Point size, arrow head size, dash size, coordinate-system scale, text scale, cone angles (Size and Size2).
	float Size = 0.f;
	float Size2 = 0.f;
	int32 Segments = 0;
	int32 Rings = 0;
	// The colour as given (FColor calls) or as converted from the given linear colour (FLinearColor calls), and the
	// linear colour as given or converted from the FColor.
	FColor Color = FColor::White;
	FLinearColor LinearColor = FLinearColor::White;
	float Thickness = 0.f;
	float DepthBias = 0.f;
	bool bScreenSpace = false;
	// Cones: whether their side lines are drawn.
	bool bDrawSideLines = false;
	bool bPersistent = false;
	float LifeTime = -1.f;
	uint8 DepthPriority = SDPG_World;
	FString Text;
	const FMaterialRenderProxy* MaterialRenderProxy = nullptr;
	HHitProxy* HitProxy = nullptr;

	void SetColor(const FColor& InColor)
	{
		Color = InColor;
		LinearColor = FLinearColor(InColor);
	}
	void SetColor(const FLinearColor& InColor)
	{
		LinearColor = InColor;
		Color = InColor.ToFColor(true);
	}
};

/**
 * Stand-in only: the record of drawing. A primitive draw interface records what is drawn through it (the free draw
 * functions included) with the hit proxy current at the time; a world records what the debug-draw functions drew in it
 * and that has not expired.
 */
struct ENGINE_API FRecordedDrawing
{
	static void Add(FPrimitiveDrawInterface& PDI, FRecordedPrimitive Primitive);
	// In drawing order.
	static const TArray<FRecordedPrimitive>& Get(const FPrimitiveDrawInterface& PDI);
	static TArray<FRecordedPrimitive> Get(const FPrimitiveDrawInterface& PDI, ERecordedPrimitiveKind Kind);
	static void Clear(FPrimitiveDrawInterface& PDI);

	static void Add(UWorld& World, const FRecordedPrimitive& Primitive);
	static TArray<FRecordedPrimitive> Get(const UWorld& World);
	static void Flush(UWorld& World, bool bPersistentToo);
};
