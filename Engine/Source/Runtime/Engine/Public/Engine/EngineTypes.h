#pragma once

#include "CoreMinimal.h"
#include "Containers/EnumAsByte.h"
#include "UObject/ObjectMacros.h"
#include "EngineTypes.generated.h"

/** What moving a component or changing its pose means for the physics that follows it. */
UENUM()
enum class ETeleportType : uint8
{
	// A normal move: velocities follow it.
	None,
	// A teleport: the move adds no velocity.
	TeleportPhysics,
	// The simulation state is reset.
	ResetPhysics,
};

inline ETeleportType TeleportFlagToEnum(bool bTeleport)
{
	return bTeleport ? ETeleportType::TeleportPhysics : ETeleportType::None;
}

/** The channels a collision query or an object can belong to. */
UENUM(BlueprintType)
enum ECollisionChannel : int
{
	ECC_WorldStatic UMETA(DisplayName = "WorldStatic"),
	ECC_WorldDynamic UMETA(DisplayName = "WorldDynamic"),
	ECC_Pawn UMETA(DisplayName = "Pawn"),
	ECC_Visibility UMETA(DisplayName = "Visibility"),
	ECC_Camera UMETA(DisplayName = "Camera"),
	ECC_PhysicsBody UMETA(DisplayName = "PhysicsBody"),
	ECC_Vehicle UMETA(DisplayName = "Vehicle"),
	ECC_Destructible UMETA(DisplayName = "Destructible"),
	ECC_EngineTraceChannel1 UMETA(Hidden),
	ECC_EngineTraceChannel2 UMETA(Hidden),
	ECC_EngineTraceChannel3 UMETA(Hidden),
	ECC_EngineTraceChannel4 UMETA(Hidden),
	ECC_EngineTraceChannel5 UMETA(Hidden),
	ECC_EngineTraceChannel6 UMETA(Hidden),
	ECC_GameTraceChannel1 UMETA(Hidden),
	ECC_GameTraceChannel2 UMETA(Hidden),
	ECC_GameTraceChannel3 UMETA(Hidden),
	ECC_GameTraceChannel4 UMETA(Hidden),
	ECC_GameTraceChannel5 UMETA(Hidden),
	ECC_GameTraceChannel6 UMETA(Hidden),
	ECC_GameTraceChannel7 UMETA(Hidden),
	ECC_GameTraceChannel8 UMETA(Hidden),
	ECC_GameTraceChannel9 UMETA(Hidden),
	ECC_GameTraceChannel10 UMETA(Hidden),
	ECC_GameTraceChannel11 UMETA(Hidden),
	ECC_GameTraceChannel12 UMETA(Hidden),
	ECC_GameTraceChannel13 UMETA(Hidden),
	ECC_GameTraceChannel14 UMETA(Hidden),
	ECC_GameTraceChannel15 UMETA(Hidden),
	ECC_GameTraceChannel16 UMETA(Hidden),
	ECC_GameTraceChannel17 UMETA(Hidden),
	ECC_GameTraceChannel18 UMETA(Hidden),
	ECC_OverlapAll_Deprecated UMETA(Hidden),
	ECC_MAX,
};

/** How an object answers a query of a channel. */
UENUM(BlueprintType)
enum ECollisionResponse : int
{
	ECR_Ignore UMETA(DisplayName = "Ignore"),
	ECR_Overlap UMETA(DisplayName = "Overlap"),
	ECR_Block UMETA(DisplayName = "Block"),
	ECR_MAX,
};

/** Whether an object takes part in queries, in physics, in both or in neither. */
UENUM(BlueprintType)
namespace ECollisionEnabled
{
	enum Type : int
	{
		NoCollision UMETA(DisplayName = "No Collision"),
		QueryOnly UMETA(DisplayName = "Query Only (No Physics Collision)"),
		PhysicsOnly UMETA(DisplayName = "Physics Only (No Query Collision)"),
		QueryAndPhysics UMETA(DisplayName = "Collision Enabled (Query and Physics)"),
		ProbeOnly UMETA(DisplayName = "Probe Only"),
		QueryAndProbe UMETA(DisplayName = "Query and Probe"),
	};
}

inline bool CollisionEnabledHasQuery(ECollisionEnabled::Type CollisionEnabled)
{
	return CollisionEnabled == ECollisionEnabled::QueryOnly || CollisionEnabled == ECollisionEnabled::QueryAndPhysics
		|| CollisionEnabled == ECollisionEnabled::QueryAndProbe;
}

/** The response of an object to every channel. */
USTRUCT(BlueprintType)
struct ENGINE_API FCollisionResponseContainer
{
	GENERATED_BODY()

	// Every channel answers Block, as the engine's default container does.
	FCollisionResponseContainer();
	explicit FCollisionResponseContainer(ECollisionResponse DefaultResponse);

	ECollisionResponse GetResponse(ECollisionChannel Channel) const
	{
		return static_cast<ECollisionResponse>(EnumArray[Channel]);
	}
	// Returns whether the response changed.
	bool SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse);
	bool SetAllChannels(ECollisionResponse NewResponse);
	// The lower of the two responses per channel.
	static FCollisionResponseContainer CreateMinContainer(const FCollisionResponseContainer& A,
		const FCollisionResponseContainer& B);

	bool operator==(const FCollisionResponseContainer& Other) const;
	bool operator!=(const FCollisionResponseContainer& Other) const { return !(*this == Other); }

	static const FCollisionResponseContainer& GetDefaultResponseContainer();

	UPROPERTY()
	uint8 EnumArray[32];
};

/** The spaces a transform can be asked in. */
UENUM()
enum ERelativeTransformSpace : int
{
	RTS_World,
	RTS_Actor,
	RTS_Component,
	RTS_ParentBoneSpace,
};

/** The draw layers of debug primitives: world primitives are hidden by geometry, foreground ones are not. */
UENUM()
enum ESceneDepthPriorityGroup : int
{
	SDPG_World,
	SDPG_Foreground,
	SDPG_MAX,
};

/** How attaching treats each part of the child's transform. */
UENUM()
enum class EAttachmentRule : uint8
{
	// The current relative transform is kept as the new relative transform.
	KeepRelative,
	// The current world transform is kept.
	KeepWorld,
	// The child snaps to the parent (its relative transform becomes identity for that part).
	SnapToTarget,
};

UENUM()
enum class EDetachmentRule : uint8
{
	KeepRelative,
	KeepWorld,
};

struct ENGINE_API FAttachmentTransformRules
{
	static FAttachmentTransformRules KeepRelativeTransform;
	static FAttachmentTransformRules KeepWorldTransform;
	static FAttachmentTransformRules SnapToTargetNotIncludingScale;
	static FAttachmentTransformRules SnapToTargetIncludingScale;

	FAttachmentTransformRules(EAttachmentRule InRule, bool bInWeldSimulatedBodies)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}
	FAttachmentTransformRules(EAttachmentRule InLocationRule, EAttachmentRule InRotationRule,
		EAttachmentRule InScaleRule, bool bInWeldSimulatedBodies)
		: LocationRule(InLocationRule)
		, RotationRule(InRotationRule)
		, ScaleRule(InScaleRule)
		, bWeldSimulatedBodies(bInWeldSimulatedBodies)
	{
	}

	EAttachmentRule LocationRule;
	EAttachmentRule RotationRule;
	EAttachmentRule ScaleRule;
	bool bWeldSimulatedBodies;
};

struct ENGINE_API FDetachmentTransformRules
{
	static FDetachmentTransformRules KeepRelativeTransform;
	static FDetachmentTransformRules KeepWorldTransform;

	FDetachmentTransformRules(EDetachmentRule InRule, bool bInCallModify)
		: LocationRule(InRule), RotationRule(InRule), ScaleRule(InRule), bCallModify(bInCallModify)
	{
	}

	EDetachmentRule LocationRule;
	EDetachmentRule RotationRule;
	EDetachmentRule ScaleRule;
	bool bCallModify;
};

/** Whether a component may move after it is placed. */
UENUM(BlueprintType)
namespace EComponentMobility
{
	enum Type : int
	{
		Static,
		Stationary,
		Movable,
	};
}

/** Why an actor or component stops playing. */
UENUM(BlueprintType)
namespace EEndPlayReason
{
	enum Type : int
	{
		Destroyed,
		LevelTransition,
		EndPlayInEditor,
		RemovedFromWorld,
		Quit,
	};
}

/** What kind of world a world is. */
UENUM()
namespace EWorldType
{
	enum Type : int
	{
		None,
		// A world of a running game.
		Game,
		// The world being edited.
		Editor,
		// The world of play-in-editor.
		PIE,
		// The world of an editor preview (an asset editor's viewport).
		EditorPreview,
		// The world of a game-side preview.
		GamePreview,
		GameRPC,
		// A world loaded but not in use.
		Inactive,
	};
}
