/*
 * Declares free functions that hand a shape or a text to the world passed as the first argument.
 * They share no state here beyond that world, which links a draw call to the later flush. Shapes
 * take a persistence flag, a lifetime and a depth priority, all defaulted, so the shortest call
 * asks for a non-persistent shape with LifeTime -1. Text has a Duration instead of these and its
 * own flush function.
 */
#pragma once

#include "CoreMinimal.h"

// Forward declarations are enough because both types appear only as pointers; a caller passing a
// derived actor needs the full class for the conversion.
class AActor;
class UWorld;

// Set to 1 unconditionally, so code under #if ENABLE_DRAW_DEBUG compiles in wherever this header
// is included.
#define ENABLE_DRAW_DEBUG 1

// Debug drawing into a world. Nothing is rasterised: each call is recorded in the world (tests read the record
// through the testing module) for its lifetime: one frame, LifeTime seconds, or until flushed when persistent.
// A null world draws nothing.

ENGINE_API void FlushPersistentDebugLines(const UWorld* InWorld);
ENGINE_API void FlushDebugStrings(const UWorld* InWorld);

// The flag comes before the lifetime, and a float converts silently to bool: passing 2.f right
// after Color gives bPersistentLines true and leaves LifeTime at -1. Pass false, 2.f for two
// seconds.
ENGINE_API void DrawDebugLine(const UWorld* InWorld, FVector const& LineStart, FVector const& LineEnd,
	FColor const& Color, bool bPersistentLines = false, float LifeTime = -1.f, uint8 DepthPriority = 0,
	float Thickness = 0.f);
ENGINE_API void DrawDebugPoint(const UWorld* InWorld, FVector const& Position, float Size, FColor const& PointColor,
	bool bPersistentLines = false, float LifeTime = -1.f, uint8 DepthPriority = 0);
ENGINE_API void DrawDebugDirectionalArrow(const UWorld* InWorld, FVector const& LineStart, FVector const& LineEnd,
	float ArrowSize, FColor const& Color, bool bPersistentLines = false, float LifeTime = -1.f, uint8 DepthPriority = 0,
	float Thickness = 0.f);
ENGINE_API void DrawDebugBox(const UWorld* InWorld, FVector const& Center, FVector const& Extent, FColor const& Color,
	bool bPersistentLines = false, float LifeTime = -1.f, uint8 DepthPriority = 0, float Thickness = 0.f);
// The fourth argument selects the overload: a quaternion here, a colour in the axis-aligned
// version. Extent is half the size, so 50 on an axis spans 100.
ENGINE_API void DrawDebugBox(const UWorld* InWorld, FVector const& Center, FVector const& Extent, const FQuat& Rotation,
	FColor const& Color, bool bPersistentLines = false, float LifeTime = -1.f, uint8 DepthPriority = 0,
	float Thickness = 0.f);
ENGINE_API void DrawDebugSolidBox(const UWorld* InWorld, FVector const& Center, FVector const& Extent,
	FColor const& Color, bool bPersistent = false, float LifeTime = -1.f, uint8 DepthPriority = 0);
ENGINE_API void DrawDebugCoordinateSystem(const UWorld* InWorld, FVector const& AxisLoc, FRotator const& AxisRot,
	float Scale, bool bPersistentLines = false, float LifeTime = -1.f, uint8 DepthPriority = 0, float Thickness = 0.f);
// The circle lies in the plane of YAxis and ZAxis, so the defaults make it face along X; pass the
// X and Y axes for a circle flat on the ground.
ENGINE_API void DrawDebugCircle(const UWorld* InWorld, FVector Center, float Radius, int32 Segments,
	const FColor& Color, bool bPersistentLines = false, float LifeTime = -1.f, uint8 DepthPriority = 0,
	float Thickness = 0.f, FVector YAxis = FVector(0.f, 1.f, 0.f), FVector ZAxis = FVector(0.f, 0.f, 1.f),
	bool bDrawAxis = true);
ENGINE_API void DrawDebugSphere(const UWorld* InWorld, FVector const& Center, float Radius, int32 Segments,
	FColor const& Color, bool bPersistentLines = false, float LifeTime = -1.f, uint8 DepthPriority = 0,
	float Thickness = 0.f);
// Start and End are the centres of the two caps, so their distance is the height.
ENGINE_API void DrawDebugCylinder(const UWorld* InWorld, FVector const& Start, FVector const& End, float Radius,
	int32 Segments, FColor const& Color, bool bPersistentLines = false, float LifeTime = -1.f, uint8 DepthPriority = 0,
	float Thickness = 0.f);
// Both angles are in radians.
ENGINE_API void DrawDebugCone(const UWorld* InWorld, FVector const& Origin, FVector const& Direction, float Length,
	float AngleWidth, float AngleHeight, int32 NumSides, FColor const& Color, bool bPersistentLines = false,
	float LifeTime = -1.f, uint8 DepthPriority = 0, float Thickness = 0.f);
// HalfHeight includes the hemispheres; the capsule's axis is the rotated Z axis.
ENGINE_API void DrawDebugCapsule(const UWorld* InWorld, FVector const& Center, float HalfHeight, float Radius,
	const FQuat& Rotation, FColor const& Color, bool bPersistentLines = false, float LifeTime = -1.f,
	uint8 DepthPriority = 0, float Thickness = 0.f);
ENGINE_API void DrawDebugSolidPlane(const UWorld* InWorld, FPlane const& P, FVector const& Loc, float Size,
	FColor const& Color, bool bPersistent = false, float LifeTime = -1.f, uint8 DepthPriority = 0);
// Takes a separate extent for each direction in the plane, where the scalar overload uses one Size
// for both.
ENGINE_API void DrawDebugSolidPlane(const UWorld* InWorld, FPlane const& P, FVector const& Loc,
	FVector2D const& Extents, FColor const& Color, bool bPersistent = false, float LifeTime = -1.f,
	uint8 DepthPriority = 0);
// TextLocation is relative to TestBaseActor when one is given.
ENGINE_API void DrawDebugString(const UWorld* InWorld, FVector const& TextLocation, const FString& Text,
	AActor* TestBaseActor = nullptr, FColor const& TextColor = FColor::White, float Duration = -1.f,
	bool bDrawShadow = false, float FontScale = 1.f);
