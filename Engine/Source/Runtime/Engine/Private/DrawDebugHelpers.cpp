/*
 * Turns debug draw calls into records kept for a world. Each shape starts from MakeRecord, adds
 * the geometry its kind needs and goes through Submit to FRecordedDrawing. Fields that a function
 * does not set keep their FRecordedPrimitive defaults, and some fields change meaning with the
 * shape, so Kind has to be read before Start, End, Size or Extent. With a null world, draw and
 * flush calls have no effect.
 */
#include "DrawDebugHelpers.h"

#include "Engine/World.h"
#include "GameFramework/Actor.h"
#include "Testing/RecordedPrimitive.h"

namespace
{
	// Fills the fields common to all kinds and leaves geometry to the caller. Kinds drawn without
	// a line width pass 0 as Thickness.
	FRecordedPrimitive MakeRecord(ERecordedPrimitiveKind Kind, const FColor& Color, bool bPersistent, float LifeTime,
		uint8 DepthPriority, float Thickness)
	{
		FRecordedPrimitive Record;
		Record.Kind = Kind;
		Record.SetColor(Color);
		Record.bPersistent = bPersistent;
		Record.LifeTime = LifeTime;
		Record.DepthPriority = DepthPriority;
		Record.Thickness = Thickness;
		return Record;
	}

	void Submit(const UWorld* InWorld, const FRecordedPrimitive& Record)
	{
		if (InWorld)
		{
			// The draw functions take a const world, while adding a record needs a mutable one, so
			// the const is cast away here and callers keep their const pointer.
			FRecordedDrawing::Add(*const_cast<UWorld*>(InWorld), Record);
		}
	}
}

void FlushPersistentDebugLines(const UWorld* InWorld)
{
	if (InWorld)
	{
		FRecordedDrawing::Flush(*const_cast<UWorld*>(InWorld), true);
	}
}

void FlushDebugStrings(const UWorld* InWorld)
{
	// Shares the line flush, so calling either function has the same effect on the world's
	// records.
	FlushPersistentDebugLines(InWorld);
}

void DrawDebugLine(const UWorld* InWorld, FVector const& LineStart, FVector const& LineEnd, FColor const& Color,
	bool bPersistentLines, float LifeTime, uint8 DepthPriority, float Thickness)
{
	FRecordedPrimitive Record =
		MakeRecord(ERecordedPrimitiveKind::Line, Color, bPersistentLines, LifeTime, DepthPriority, Thickness);
	Record.Start = LineStart;
	Record.End = LineEnd;
	Submit(InWorld, Record);
}

void DrawDebugPoint(const UWorld* InWorld, FVector const& Position, float Size, FColor const& PointColor,
	bool bPersistentLines, float LifeTime, uint8 DepthPriority)
{
	FRecordedPrimitive Record =
		MakeRecord(ERecordedPrimitiveKind::Point, PointColor, bPersistentLines, LifeTime, DepthPriority, 0.f);
	Record.Start = Position;
	// The point's diameter or width goes into Size as given, because Thickness is 0 for this kind.
	Record.Size = Size;
	Submit(InWorld, Record);
}

void DrawDebugDirectionalArrow(const UWorld* InWorld, FVector const& LineStart, FVector const& LineEnd, float ArrowSize,
	FColor const& Color, bool bPersistentLines, float LifeTime, uint8 DepthPriority, float Thickness)
{
	FRecordedPrimitive Record = MakeRecord(ERecordedPrimitiveKind::DirectionalArrow, Color, bPersistentLines, LifeTime,
		DepthPriority, Thickness);
	Record.Start = LineStart;
	Record.End = LineEnd;
	// Size means the arrow size here; elsewhere it holds a point size, an axis scale, a cone angle
	// or a font scale.
	Record.Size = ArrowSize;
	Submit(InWorld, Record);
}

void DrawDebugBox(const UWorld* InWorld, FVector const& Center, FVector const& Extent, FColor const& Color,
	bool bPersistentLines, float LifeTime, uint8 DepthPriority, float Thickness)
{
	// The identity rotation keeps the box aligned to the world axes. Recording is left to the
	// rotated overload, so both forms produce the same kind of record with the same fields filled.
	DrawDebugBox(InWorld, Center, Extent, FQuat::Identity, Color, bPersistentLines, LifeTime, DepthPriority, Thickness);
}

void DrawDebugBox(const UWorld* InWorld, FVector const& Center, FVector const& Extent, const FQuat& Rotation,
	FColor const& Color, bool bPersistentLines, float LifeTime, uint8 DepthPriority, float Thickness)
{
	FRecordedPrimitive Record =
		MakeRecord(ERecordedPrimitiveKind::WireBox, Color, bPersistentLines, LifeTime, DepthPriority, Thickness);
	Record.Start = Center;
	Record.Extent = Extent;
	Record.Rotation = Rotation;
	// Centre and rotation are held twice, as fields and inside Transform, so a change to one has
	// to be made to the other. Extent stays out of the transform, whose scale remains 1.
	Record.Transform = FTransform(Rotation, Center);
	Submit(InWorld, Record);
}

void DrawDebugSolidBox(const UWorld* InWorld, FVector const& Center, FVector const& Extent, FColor const& Color,
	bool bPersistent, float LifeTime, uint8 DepthPriority)
{
	FRecordedPrimitive Record =
		MakeRecord(ERecordedPrimitiveKind::SolidBox, Color, bPersistent, LifeTime, DepthPriority, 0.f);
	Record.Start = Center;
	Record.Extent = Extent;
	// This shape takes no rotation, so the transform is a pure translation with unit scale.
	Record.Transform = FTransform(Center);
	Submit(InWorld, Record);
}

void DrawDebugCoordinateSystem(const UWorld* InWorld, FVector const& AxisLoc, FRotator const& AxisRot, float Scale,
	bool bPersistentLines, float LifeTime, uint8 DepthPriority, float Thickness)
{
	// There is no colour parameter for this shape, so the record carries white.
	FRecordedPrimitive Record = MakeRecord(ERecordedPrimitiveKind::CoordinateSystem, FColor::White, bPersistentLines,
		LifeTime, DepthPriority, Thickness);
	Record.Start = AxisLoc;
	Record.Rotation = AxisRot.Quaternion();
	// Built from the same rotator as Rotation above, so the two agree. Scale is kept in Size and
	// does not enter the transform.
	Record.Transform = FTransform(AxisRot, AxisLoc);
	Record.Size = Scale;
	Submit(InWorld, Record);
}

void DrawDebugCircle(const UWorld* InWorld, FVector Center, float Radius, int32 Segments, const FColor& Color,
	bool bPersistentLines, float LifeTime, uint8 DepthPriority, float Thickness, FVector YAxis, FVector ZAxis,
	bool bDrawAxis)
{
	FRecordedPrimitive Record =
		MakeRecord(ERecordedPrimitiveKind::Circle, Color, bPersistentLines, LifeTime, DepthPriority, Thickness);
	Record.Start = Center;
	Record.Radius = Radius;
	Record.Segments = Segments;
	// The cross product of YAxis and ZAxis supplies the X axis, which is the normal of the
	// circle's plane. With (0,1,0) and (0,0,1) it is (1,0,0), so the circle lies in the YZ plane.
	// The axes are used as passed, so vectors of other lengths bring scale into the transform.
	Record.Transform = FTransform(YAxis ^ ZAxis, YAxis, ZAxis, Center);
	Submit(InWorld, Record);
}

void DrawDebugSphere(const UWorld* InWorld, FVector const& Center, float Radius, int32 Segments, FColor const& Color,
	bool bPersistentLines, float LifeTime, uint8 DepthPriority, float Thickness)
{
	FRecordedPrimitive Record =
		MakeRecord(ERecordedPrimitiveKind::WireSphere, Color, bPersistentLines, LifeTime, DepthPriority, Thickness);
	Record.Start = Center;
	Record.Radius = Radius;
	Record.Segments = Segments;
	Submit(InWorld, Record);
}

void DrawDebugCylinder(const UWorld* InWorld, FVector const& Start, FVector const& End, float Radius, int32 Segments,
	FColor const& Color, bool bPersistentLines, float LifeTime, uint8 DepthPriority, float Thickness)
{
	FRecordedPrimitive Record =
		MakeRecord(ERecordedPrimitiveKind::WireCylinder, Color, bPersistentLines, LifeTime, DepthPriority, Thickness);
	// The two end points fix both the axis and the length, so no rotation or transform is stored.
	Record.Start = Start;
	Record.End = End;
	Record.Radius = Radius;
	Record.Segments = Segments;
	Submit(InWorld, Record);
}

void DrawDebugCone(const UWorld* InWorld, FVector const& Origin, FVector const& Direction, float Length,
	float AngleWidth, float AngleHeight, int32 NumSides, FColor const& Color, bool bPersistentLines, float LifeTime,
	uint8 DepthPriority, float Thickness)
{
	FRecordedPrimitive Record =
		MakeRecord(ERecordedPrimitiveKind::Cone, Color, bPersistentLines, LifeTime, DepthPriority, Thickness);
	Record.Start = Origin;
	// Only the heading of Direction counts, since it is normalised first: origin (0,0,0),
	// direction (0,0,5) and length 100 give an End of (0,0,100). A direction close to zero
	// normalises to the zero vector, which puts End on Origin.
	Record.End = Origin + Direction.GetSafeNormal() * Length;
	// The two angles travel in Size and Size2 in whatever unit the caller used; nothing is
	// converted here.
	Record.Size = AngleWidth;
	Record.Size2 = AngleHeight;
	Record.Segments = NumSides;
	Submit(InWorld, Record);
}

void DrawDebugCapsule(const UWorld* InWorld, FVector const& Center, float HalfHeight, float Radius,
	const FQuat& Rotation, FColor const& Color, bool bPersistentLines, float LifeTime, uint8 DepthPriority,
	float Thickness)
{
	FRecordedPrimitive Record =
		MakeRecord(ERecordedPrimitiveKind::WireCapsule, Color, bPersistentLines, LifeTime, DepthPriority, Thickness);
	Record.Start = Center;
	Record.HalfHeight = HalfHeight;
	Record.Radius = Radius;
	Record.Rotation = Rotation;
	// As with the rotated box, Transform repeats the centre and rotation, while HalfHeight and
	// Radius stay separate and unscaled.
	Record.Transform = FTransform(Rotation, Center);
	Submit(InWorld, Record);
}

void DrawDebugSolidPlane(const UWorld* InWorld, FPlane const& P, FVector const& Loc, float Size, FColor const& Color,
	bool bPersistent, float LifeTime, uint8 DepthPriority)
{
	// One size becomes equal extents along both axes of the plane.
	DrawDebugSolidPlane(InWorld, P, Loc, FVector2D(Size, Size), Color, bPersistent, LifeTime, DepthPriority);
}

void DrawDebugSolidPlane(const UWorld* InWorld, FPlane const& P, FVector const& Loc, FVector2D const& Extents,
	FColor const& Color, bool bPersistent, float LifeTime, uint8 DepthPriority)
{
	FRecordedPrimitive Record =
		MakeRecord(ERecordedPrimitiveKind::Plane, Color, bPersistent, LifeTime, DepthPriority, 0.f);
	// The projection below relies on a unit normal, for which PlaneDot is the signed distance of
	// Loc from the plane. For the plane Z = 10, stored as (0,0,1,10), and Loc (3,4,25), the
	// distance is 25 - 10 = 15, so Center becomes (3,4,10).
	const FVector Normal(P.X, P.Y, P.Z);
	// The plane through the point of the plane closest to Loc, facing along its normal.
	const FVector Center = Loc - Normal * (P.PlaneDot(Loc));
	Record.Start = Center;
	// A zero Z extent keeps the shape flat in its local frame, where Z is the normal.
	Record.Extent = FVector(Extents.X, Extents.Y, 0.0);
	// Turns local Z onto the plane's normal; a normal of (0,0,1) needs no rotation and gives
	// identity.
	Record.Rotation = FQuat::FindBetweenNormals(FVector::UpVector, Normal.GetSafeNormal());
	Record.Transform = FTransform(Record.Rotation, Center);
	Submit(InWorld, Record);
}

void DrawDebugString(const UWorld* InWorld, FVector const& TextLocation, const FString& Text, AActor* TestBaseActor,
	FColor const& TextColor, float Duration, bool bDrawShadow, float FontScale)
{
	// Text is recorded as non-persistent whatever its Duration, which becomes the record's
	// LifeTime.
	FRecordedPrimitive Record = MakeRecord(ERecordedPrimitiveKind::String, TextColor, false, Duration, SDPG_World, 0.f);
	// With a base actor, TextLocation is an offset in that actor's space and is resolved once, at
	// the call. An unrotated, unscaled actor at (100,0,0) turns (0,0,50) into (100,0,50), and
	// later moves of the actor do not change the record.
	Record.Start = TestBaseActor ? TestBaseActor->GetActorTransform().TransformPosition(TextLocation) : TextLocation;
	Record.Text = Text;
	Record.Size = FontScale;
	Submit(InWorld, Record);
}
