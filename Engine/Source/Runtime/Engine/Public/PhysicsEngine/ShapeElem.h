/*
 * Gives the shape structs a common base with a name, a mass flag and a kind tag. The derived
 * constructor passes the tag in and there is no setter, so code holding a base reference can read
 * GetShapeType before casting down.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "ShapeElem.generated.h"

namespace EAggCollisionShape
{
	enum Type : int
	{
		Sphere,
		Box,
		Sphyl,
		Convex,
		TaperedCapsule,
		LevelSet,
		SkinnedLevelSet,
		Unknown,
	};
}

/** The base of the shapes a body is made of. */
USTRUCT()
struct ENGINE_API FKShapeElem
{
	GENERATED_BODY()

	FKShapeElem() = default;
	explicit FKShapeElem(EAggCollisionShape::Type InShapeType) : ShapeType(InShapeType) {}
	virtual ~FKShapeElem() = default;

	EAggCollisionShape::Type GetShapeType() const { return ShapeType; }
	const FName& GetName() const { return Name; }
	void SetName(const FName& InName) { Name = InName; }

	UPROPERTY(EditAnywhere, Category = Shape)
	FName Name;

	UPROPERTY(EditAnywhere, Category = Shape)
	bool bContributeToMass = true;

private:
	EAggCollisionShape::Type ShapeType = EAggCollisionShape::Unknown;
};
