/*
 * Records primitives on a draw interface instead of rendering them. Each draw function describes
 * its shape in one FRecordedPrimitive and passes it to FRecordedDrawing::Add, which stamps it with
 * the current hit proxy and appends it. The free functions go through Submit, which accepts a null
 * interface. Records stay in call order until Clear. Kinds share fields with different meanings,
 * so a reader must look at Kind before using Size, Size2, Radius or Extent.
 */
#include "SceneManagement.h"
#include "Testing/RecordedPrimitive.h"

namespace
{
	// The defaults serve kinds that have no line thickness, depth bias or screen-space option.
	FRecordedPrimitive MakeRecord(ERecordedPrimitiveKind Kind, const FLinearColor& Color, uint8 DepthPriority,
		float Thickness = 0.f, float DepthBias = 0.f, bool bScreenSpace = false)
	{
		FRecordedPrimitive Record;
		Record.Kind = Kind;
		Record.SetColor(Color);
		Record.DepthPriority = DepthPriority;
		Record.Thickness = Thickness;
		Record.DepthBias = DepthBias;
		Record.bScreenSpace = bScreenSpace;
		return Record;
	}

	// Shapes with a material have no colour of their own, so they are recorded as white. The proxy
	// is kept as a bare pointer, so it must still exist when a reader follows it.
	FRecordedPrimitive MakeMaterialRecord(ERecordedPrimitiveKind Kind, const FMaterialRenderProxy* MaterialRenderProxy,
		uint8 DepthPriority)
	{
		FRecordedPrimitive Record = MakeRecord(Kind, FLinearColor::White, DepthPriority);
		Record.MaterialRenderProxy = MaterialRenderProxy;
		return Record;
	}

	void Submit(FPrimitiveDrawInterface* PDI, const FRecordedPrimitive& Record)
	{
		// Drawing to a null interface is silently ignored, so the free functions need no check of
		// their own.
		if (PDI)
		{
			FRecordedDrawing::Add(*PDI, Record);
		}
	}

	void PlaceByMatrix(FRecordedPrimitive& Record, const FMatrix& Matrix)
	{
		// Splits the matrix into location, rotation and scale. Start and Rotation repeat two of
		// these for direct reading; the scale is found in Transform alone.
		Record.Transform = FTransform(Matrix);
		Record.Start = Record.Transform.GetLocation();
		Record.Rotation = Record.Transform.GetRotation();
	}

	void PlaceByAxes(FRecordedPrimitive& Record, const FVector& Base, const FVector& X, const FVector& Y,
		const FVector& Z)
	{
		// The lengths of the axes become the transform's scale: an X axis of (2, 0, 0) gives a
		// scale of 2 along X.
		Record.Transform = FTransform(X, Y, Z, Base);
		Record.Start = Base;
		Record.Rotation = Record.Transform.GetRotation();
	}

	// Cylinders and capsules: placed by their axes (Z along the length).
	void PlaceRound(FRecordedPrimitive& Record, const FVector& Base, const FVector& X, const FVector& Y,
		const FVector& Z, double Radius, double HalfHeight, int32 NumSides)
	{
		PlaceByAxes(Record, Base, X, Y, Z);
		// Radius and half height are stored as passed, not multiplied by the scale that long axes
		// put into Transform.
		Record.Radius = static_cast<float>(Radius);
		Record.HalfHeight = static_cast<float>(HalfHeight);
		Record.Segments = NumSides;
	}
}

FPrimitiveDrawInterface::FPrimitiveDrawInterface(const FSceneView* InView) : View(InView)
{
}

FPrimitiveDrawInterface::~FPrimitiveDrawInterface() = default;

void FPrimitiveDrawInterface::SetHitProxy(HHitProxy* HitProxy)
{
	// Applies to all primitives added from now on, until the next call; null ends the marking.
	CurrentHitProxy = HitProxy;
}

void FRecordedDrawing::Add(FPrimitiveDrawInterface& PDI, FRecordedPrimitive Primitive)
{
	// The record holds a bare pointer, which the reference added below keeps valid.
	Primitive.HitProxy = PDI.CurrentHitProxy.GetReference();
	if (PDI.CurrentHitProxy.IsValid())
	{
		// Holds a counted reference, so the proxy survives after SetHitProxy moves on to another.
		// One is added per primitive, so the same proxy may appear many times.
		PDI.RecordedHitProxies.Add(PDI.CurrentHitProxy);
	}
	PDI.Recorded.Add(MoveTemp(Primitive));
}

const TArray<FRecordedPrimitive>& FRecordedDrawing::Get(const FPrimitiveDrawInterface& PDI)
{
	// This overload exposes the live array, which later draws may reallocate; the overload with a
	// kind returns a filtered copy that stays as it was.
	return PDI.Recorded;
}

TArray<FRecordedPrimitive> FRecordedDrawing::Get(const FPrimitiveDrawInterface& PDI, ERecordedPrimitiveKind Kind)
{
	return PDI.Recorded.FilterByPredicate(
		[Kind](const FRecordedPrimitive& Primitive) { return Primitive.Kind == Kind; });
}

void FRecordedDrawing::Clear(FPrimitiveDrawInterface& PDI)
{
	// Records and proxy references go together, since the records point at those proxies. The
	// current hit proxy stays set and marks the next primitive too.
	PDI.Recorded.Reset();
	PDI.RecordedHitProxies.Reset();
}

void FPrimitiveDrawInterface::DrawLine(const FVector& Start, const FVector& End, const FLinearColor& Color,
	uint8 DepthPriorityGroup, float Thickness, float DepthBias, bool bScreenSpace)
{
	FRecordedPrimitive Record =
		MakeRecord(ERecordedPrimitiveKind::Line, Color, DepthPriorityGroup, Thickness, DepthBias, bScreenSpace);
	Record.Start = Start;
	Record.End = End;
	// The member functions call Add directly, as their interface cannot be null.
	FRecordedDrawing::Add(*this, Record);
}

void FPrimitiveDrawInterface::DrawPoint(const FVector& Position, const FLinearColor& Color, float PointSize,
	uint8 DepthPriorityGroup)
{
	FRecordedPrimitive Record = MakeRecord(ERecordedPrimitiveKind::Point, Color, DepthPriorityGroup);
	// A point has no end: its position is in Start and its size in Size.
	Record.Start = Position;
	Record.Size = PointSize;
	FRecordedDrawing::Add(*this, Record);
}

void DrawWireSphere(FPrimitiveDrawInterface* PDI, const FVector& Base, const FLinearColor& Color, double Radius,
	int32 NumSides, uint8 DepthPriority, float Thickness, float DepthBias, bool bScreenSpace)
{
	// A transform made from a position alone has no rotation and unit scale.
	DrawWireSphere(PDI, FTransform(Base), Color, Radius, NumSides, DepthPriority, Thickness, DepthBias, bScreenSpace);
}

void DrawWireSphere(FPrimitiveDrawInterface* PDI, const FTransform& Transform, const FLinearColor& Color, double Radius,
	int32 NumSides, uint8 DepthPriority, float Thickness, float DepthBias, bool bScreenSpace)
{
	FRecordedPrimitive Record =
		MakeRecord(ERecordedPrimitiveKind::WireSphere, Color, DepthPriority, Thickness, DepthBias, bScreenSpace);
	Record.Transform = Transform;
	Record.Start = Transform.GetLocation();
	Record.Rotation = Transform.GetRotation();
	// The radius is recorded without the transform's scale: radius 10 under a scale of 2 stays 10,
	// and a reader who wants the final size must apply Transform.
	Record.Radius = static_cast<float>(Radius);
	Record.Segments = NumSides;
	Submit(PDI, Record);
}

void DrawSphere(FPrimitiveDrawInterface* PDI, const FVector& Center, const FRotator& Orientation, const FVector& Radii,
	int32 NumSides, int32 NumRings, const FMaterialRenderProxy* MaterialRenderProxy, uint8 DepthPriority,
	bool bDisableBackfaceCulling)
{
	FRecordedPrimitive Record = MakeMaterialRecord(ERecordedPrimitiveKind::Sphere, MaterialRenderProxy, DepthPriority);
	Record.Start = Center;
	Record.Rotation = Orientation.Quaternion();
	Record.Transform = FTransform(Orientation, Center);
	// The three radii go to Extent because they may differ; Radius is not set for this kind.
	Record.Extent = Radii;
	Record.Segments = NumSides;
	Record.Rings = NumRings;
	Submit(PDI, Record);
}

void DrawCircle(FPrimitiveDrawInterface* PDI, const FVector& Base, const FVector& X, const FVector& Y,
	const FLinearColor& Color, double Radius, int32 NumSides, uint8 DepthPriority, float Thickness, float DepthBias,
	bool bScreenSpace)
{
	FRecordedPrimitive Record =
		MakeRecord(ERecordedPrimitiveKind::Circle, Color, DepthPriority, Thickness, DepthBias, bScreenSpace);
	// The third axis is the cross product, the circle's normal: X (1, 0, 0) and Y (0, 1, 0) give
	// (0, 0, 1).
	PlaceByAxes(Record, Base, X, Y, X ^ Y);
	Record.Radius = static_cast<float>(Radius);
	Record.Segments = NumSides;
	Submit(PDI, Record);
}

void DrawCylinder(FPrimitiveDrawInterface* PDI, const FVector& Base, const FVector& XAxis, const FVector& YAxis,
	const FVector& ZAxis, double Radius, double HalfHeight, uint32 Sides, const FMaterialRenderProxy* MaterialInstance,
	uint8 DepthPriority)
{
	FRecordedPrimitive Record = MakeMaterialRecord(ERecordedPrimitiveKind::Cylinder, MaterialInstance, DepthPriority);
	// Fills the same fields as the wire cylinder, so the two differ in Kind and in having a
	// material instead of a line style.
	PlaceRound(Record, Base, XAxis, YAxis, ZAxis, Radius, HalfHeight, static_cast<int32>(Sides));
	Submit(PDI, Record);
}

void DrawWireCylinder(FPrimitiveDrawInterface* PDI, const FVector& Base, const FVector& X, const FVector& Y,
	const FVector& Z, const FLinearColor& Color, double Radius, double HalfHeight, int32 NumSides, uint8 DepthPriority,
	float Thickness, float DepthBias, bool bScreenSpace)
{
	FRecordedPrimitive Record =
		MakeRecord(ERecordedPrimitiveKind::WireCylinder, Color, DepthPriority, Thickness, DepthBias, bScreenSpace);
	PlaceRound(Record, Base, X, Y, Z, Radius, HalfHeight, NumSides);
	Submit(PDI, Record);
}

void DrawWireCapsule(FPrimitiveDrawInterface* PDI, const FVector& Base, const FVector& X, const FVector& Y,
	const FVector& Z, const FLinearColor& Color, double Radius, double HalfHeight, int32 NumSides, uint8 DepthPriority,
	float Thickness, float DepthBias, bool bScreenSpace)
{
	FRecordedPrimitive Record =
		MakeRecord(ERecordedPrimitiveKind::WireCapsule, Color, DepthPriority, Thickness, DepthBias, bScreenSpace);
	// HalfHeight is recorded exactly as given; the radius of the rounded ends is neither added nor
	// subtracted.
	PlaceRound(Record, Base, X, Y, Z, Radius, HalfHeight, NumSides);
	Submit(PDI, Record);
}

void DrawBox(FPrimitiveDrawInterface* PDI, const FMatrix& BoxToWorld, const FVector& Radii,
	const FMaterialRenderProxy* MaterialRenderProxy, uint8 DepthPriorityGroup)
{
	FRecordedPrimitive Record =
		MakeMaterialRecord(ERecordedPrimitiveKind::Box, MaterialRenderProxy, DepthPriorityGroup);
	PlaceByMatrix(Record, BoxToWorld);
	// Half sizes along the box's own axes, before the matrix's scale.
	Record.Extent = Radii;
	Submit(PDI, Record);
}

void DrawWireBox(FPrimitiveDrawInterface* PDI, const FBox& Box, const FLinearColor& Color, uint8 DepthPriority,
	float Thickness, float DepthBias, bool bScreenSpace)
{
	// The identity matrix means the box's coordinates are used as they are.
	DrawWireBox(PDI, FMatrix::Identity, Box, Color, DepthPriority, Thickness, DepthBias, bScreenSpace);
}

void DrawWireBox(FPrimitiveDrawInterface* PDI, const FMatrix& Matrix, const FBox& Box, const FLinearColor& Color,
	uint8 DepthPriority, float Thickness, float DepthBias, bool bScreenSpace)
{
	FRecordedPrimitive Record =
		MakeRecord(ERecordedPrimitiveKind::WireBox, Color, DepthPriority, Thickness, DepthBias, bScreenSpace);
	// Has to come first: it puts the matrix's origin into Start, which the box's centre then
	// replaces.
	PlaceByMatrix(Record, Matrix);
	// The box's own centre, placed by the matrix.
	Record.Start = Record.Transform.TransformPosition(Box.GetCenter());
	// Half the box's size, without the matrix's scale. A box from (0, 0, 0) to (2, 4, 6) moved by
	// (10, 0, 0) has Start (11, 2, 3) and Extent (1, 2, 3).
	Record.Extent = Box.GetExtent();
	Submit(PDI, Record);
}

void DrawPlane10x10(FPrimitiveDrawInterface* PDI, const FMatrix& ObjectToWorld, float Radii, const FVector2D& UVMin,
	const FVector2D& UVMax, const FMaterialRenderProxy* MaterialRenderProxy, uint8 DepthPriority)
{
	FRecordedPrimitive Record = MakeMaterialRecord(ERecordedPrimitiveKind::Plane, MaterialRenderProxy, DepthPriority);
	PlaceByMatrix(Record, ObjectToWorld);
	Record.Radius = Radii;
	// The plane is flat, so its Z extent is zero; the same half size is also in Radius.
	Record.Extent = FVector(Radii, Radii, 0.0);
	// Keeps the span of the texture coordinates, not their corners: 0.25 to 1 is recorded as 0.75,
	// as is 0 to 0.75.
	Record.Size = static_cast<float>(UVMax.X - UVMin.X);
	Record.Size2 = static_cast<float>(UVMax.Y - UVMin.Y);
	Submit(PDI, Record);
}

void DrawCone(FPrimitiveDrawInterface* PDI, const FMatrix& ConeToWorld, float Angle1, float Angle2, uint32 NumSides,
	bool bDrawSideLines, const FLinearColor& SideLineColor, const FMaterialRenderProxy* MaterialRenderProxy,
	uint8 DepthPriority)
{
	FRecordedPrimitive Record = MakeMaterialRecord(ERecordedPrimitiveKind::Cone, MaterialRenderProxy, DepthPriority);
	PlaceByMatrix(Record, ConeToWorld);
	// Replaces the white set by MakeMaterialRecord, even when the side lines are turned off, so
	// check bDrawSideLines before relying on the colour.
	Record.SetColor(SideLineColor);
	// Both angles are stored in the caller's unit, without conversion.
	Record.Size = Angle1;
	Record.Size2 = Angle2;
	Record.Segments = static_cast<int32>(NumSides);
	Record.bDrawSideLines = bDrawSideLines;
	Submit(PDI, Record);
}

void DrawDirectionalArrow(FPrimitiveDrawInterface* PDI, const FMatrix& ArrowToWorld, const FLinearColor& InColor,
	float Length, float ArrowSize, uint8 DepthPriority, float Thickness)
{
	FRecordedPrimitive Record = MakeRecord(ERecordedPrimitiveKind::DirectionalArrow, InColor, DepthPriority, Thickness);
	PlaceByMatrix(Record, ArrowToWorld);
	// The tip lies along the matrix's X axis and takes on its scale, while Radius keeps the plain
	// length. With a scale of 2 and a length of 50, End is 100 from Start and Radius is 50.
	Record.End = FVector(ArrowToWorld.TransformPosition(FVector(Length, 0.0, 0.0)));
	Record.Radius = Length;
	Record.Size = ArrowSize;
	Submit(PDI, Record);
}

void DrawDashedLine(FPrimitiveDrawInterface* PDI, const FVector& Start, const FVector& End, const FLinearColor& Color,
	double DashSize, uint8 DepthPriority, float DepthBias)
{
	// The zero is the thickness, which this kind does not take; it is spelled out to reach the
	// depth bias after it.
	FRecordedPrimitive Record = MakeRecord(ERecordedPrimitiveKind::DashedLine, Color, DepthPriority, 0.f, DepthBias);
	Record.Start = Start;
	Record.End = End;
	Record.Size = static_cast<float>(DashSize);
	Submit(PDI, Record);
}

void DrawCoordinateSystem(FPrimitiveDrawInterface* PDI, FVector const& AxisLoc, FRotator const& AxisRot, float Scale,
	uint8 DepthPriority, float Thickness)
{
	// One record stands for the whole set of axes, so there is no colour per axis and white is a
	// filler.
	FRecordedPrimitive Record =
		MakeRecord(ERecordedPrimitiveKind::CoordinateSystem, FLinearColor::White, DepthPriority, Thickness);
	Record.Start = AxisLoc;
	Record.Rotation = AxisRot.Quaternion();
	Record.Transform = FTransform(AxisRot, AxisLoc);
	// The scale goes to Size; Transform is made from rotation and location alone and keeps unit
	// scale.
	Record.Size = Scale;
	Submit(PDI, Record);
}
