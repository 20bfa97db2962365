/*
 * Declares the drawing interface and the free functions that draw whole shapes through it. Callers
 * pass the interface as PDI; wire shapes take a colour and line settings, while solid ones take a
 * material proxy. A hit proxy is state of the interface rather than an argument, so it has to be
 * set before the draws it belongs to.
 */
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "HitProxies.h"

class FMaterialRenderProxy;
class FSceneView;
// Only declared here, so code that builds, destroys or reads the Recorded array needs the full
// definition; that is why the constructor and destructor below have no inline bodies.
struct FRecordedPrimitive;

/**
 * What editor and debug drawing draws through. Nothing is rasterised here: every line and point, and every shape the
 * free draw functions below draw, is recorded once as a primitive with its arguments, look and the hit proxy set at
 * the time (the interface keeps the proxies alive while they are recorded).
 */
class ENGINE_API FPrimitiveDrawInterface
{
public:
	// Not owned, and null when no view is given, so check it before use.
	const FSceneView* View;

	explicit FPrimitiveDrawInterface(const FSceneView* InView = nullptr);
	virtual ~FPrimitiveDrawInterface();
	UE_NONCOPYABLE(FPrimitiveDrawInterface);

	virtual bool IsHitTesting() { return false; }
	virtual void SetHitProxy(HHitProxy* HitProxy);
	// Default arguments come from the static type at the call, so an override should repeat the
	// same values.
	virtual void DrawLine(const FVector& Start, const FVector& End, const FLinearColor& Color, uint8 DepthPriorityGroup,
		float Thickness = 0.0f, float DepthBias = 0.0f, bool bScreenSpace = false);
	// Forwards to the virtual DrawLine with its arguments unchanged, so a subclass that overrides
	// only DrawLine receives these lines too.
	virtual void DrawTranslucentLine(const FVector& Start, const FVector& End, const FLinearColor& Color,
		uint8 DepthPriorityGroup, float Thickness = 0.0f, float DepthBias = 0.0f, bool bScreenSpace = false)
	{
		DrawLine(Start, End, Color, DepthPriorityGroup, Thickness, DepthBias, bScreenSpace);
	}
	virtual void DrawPoint(const FVector& Position, const FLinearColor& Color, float PointSize,
		uint8 DepthPriorityGroup);
	// Does nothing in the base, so drawing does not depend on calling it first.
	virtual void AddReserveLines(uint8 DepthPriorityGroup, int32 NumLines, bool bDepthBiased = false,
		bool bThickLines = false)
	{
	}

private:
	// What was drawn, in drawing order, with the hit proxies it was drawn with (kept alive while recorded); tests read
	// it through the testing module.
	friend struct FRecordedDrawing;
	TRefCountPtr<HHitProxy> CurrentHitProxy;
	// Holds a counted reference to earlier proxies, which would otherwise lose theirs when
	// CurrentHitProxy is replaced.
	TArray<TRefCountPtr<HHitProxy>> RecordedHitProxies;
	TArray<FRecordedPrimitive> Recorded;
};

ENGINE_API void DrawWireSphere(FPrimitiveDrawInterface* PDI, const FVector& Base, const FLinearColor& Color,
	double Radius, int32 NumSides, uint8 DepthPriority, float Thickness = 0, float DepthBias = 0,
	bool bScreenSpace = false);
ENGINE_API void DrawWireSphere(FPrimitiveDrawInterface* PDI, const FTransform& Transform, const FLinearColor& Color,
	double Radius, int32 NumSides, uint8 DepthPriority, float Thickness = 0, float DepthBias = 0,
	bool bScreenSpace = false);
ENGINE_API void DrawSphere(FPrimitiveDrawInterface* PDI, const FVector& Center, const FRotator& Orientation,
	const FVector& Radii, int32 NumSides, int32 NumRings, const FMaterialRenderProxy* MaterialRenderProxy,
	uint8 DepthPriority, bool bDisableBackfaceCulling = false);
// X and Y span the circle's plane; they should be perpendicular unit vectors, or the result is
// stretched or skewed.
ENGINE_API void DrawCircle(FPrimitiveDrawInterface* PDI, const FVector& Base, const FVector& X, const FVector& Y,
	const FLinearColor& Color, double Radius, int32 NumSides, uint8 DepthPriority, float Thickness = 0.0f,
	float DepthBias = 0.0f, bool bScreenSpace = false);
ENGINE_API void DrawCylinder(FPrimitiveDrawInterface* PDI, const FVector& Base, const FVector& XAxis,
	const FVector& YAxis, const FVector& ZAxis, double Radius, double HalfHeight, uint32 Sides,
	const FMaterialRenderProxy* MaterialInstance, uint8 DepthPriority);
// There are no hemispheres here, so HalfHeight covers the straight side alone. For a capsule
// element with Radius 10 and Length 40 that side has a HalfHeight of 20, while DrawWireCapsule
// below needs 20 + 10 = 30.
ENGINE_API void DrawWireCylinder(FPrimitiveDrawInterface* PDI, const FVector& Base, const FVector& X, const FVector& Y,
	const FVector& Z, const FLinearColor& Color, double Radius, double HalfHeight, int32 NumSides, uint8 DepthPriority,
	float Thickness = 0, float DepthBias = 0, bool bScreenSpace = false);
// HalfHeight includes the hemispheres; Z is the capsule's axis.
ENGINE_API void DrawWireCapsule(FPrimitiveDrawInterface* PDI, const FVector& Base, const FVector& X, const FVector& Y,
	const FVector& Z, const FLinearColor& Color, double Radius, double HalfHeight, int32 NumSides, uint8 DepthPriority,
	float Thickness = 0, float DepthBias = 0, bool bScreenSpace = false);
// Radii are half sizes, whereas FKBoxElem stores full edges: a box element with X = 10 needs
// Radii.X = 5.
ENGINE_API void DrawBox(FPrimitiveDrawInterface* PDI, const FMatrix& BoxToWorld, const FVector& Radii,
	const FMaterialRenderProxy* MaterialRenderProxy, uint8 DepthPriorityGroup);
ENGINE_API void DrawWireBox(FPrimitiveDrawInterface* PDI, const FBox& Box, const FLinearColor& Color,
	uint8 DepthPriority, float Thickness = 0, float DepthBias = 0, bool bScreenSpace = false);
// Box is in the local space of Matrix, so this overload can draw a rotated box; the one above
// draws along the world axes.
ENGINE_API void DrawWireBox(FPrimitiveDrawInterface* PDI, const FMatrix& Matrix, const FBox& Box,
	const FLinearColor& Color, uint8 DepthPriority, float Thickness = 0, float DepthBias = 0,
	bool bScreenSpace = false);
ENGINE_API void DrawPlane10x10(FPrimitiveDrawInterface* PDI, const FMatrix& ObjectToWorld, float Radii,
	const FVector2D& UVMin, const FVector2D& UVMax, const FMaterialRenderProxy* MaterialRenderProxy,
	uint8 DepthPriority);
// Angles in radians.
ENGINE_API void DrawCone(FPrimitiveDrawInterface* PDI, const FMatrix& ConeToWorld, float Angle1, float Angle2,
	uint32 NumSides, bool bDrawSideLines, const FLinearColor& SideLineColor,
	const FMaterialRenderProxy* MaterialRenderProxy, uint8 DepthPriority);
// Along the matrix's X axis.
ENGINE_API void DrawDirectionalArrow(FPrimitiveDrawInterface* PDI, const FMatrix& ArrowToWorld,
	const FLinearColor& InColor, float Length, float ArrowSize, uint8 DepthPriority, float Thickness = 0.0f);
// The last argument is a depth bias, not a thickness as in DrawDirectionalArrow and
// DrawCoordinateSystem, and a float meant for the other would compile without complaint.
ENGINE_API void DrawDashedLine(FPrimitiveDrawInterface* PDI, const FVector& Start, const FVector& End,
	const FLinearColor& Color, double DashSize, uint8 DepthPriority, float DepthBias = 0.0f);
ENGINE_API void DrawCoordinateSystem(FPrimitiveDrawInterface* PDI, FVector const& AxisLoc, FRotator const& AxisRot,
	float Scale, uint8 DepthPriority, float Thickness = 0.0f);
