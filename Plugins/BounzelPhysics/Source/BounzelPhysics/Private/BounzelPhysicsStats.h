// The node's statistics: cycle timers, counters set at the named moment, and the memory of its chain.
#pragma once

#include "CoreMinimal.h"
#include "Stats/Stats.h"

// These macros only declare a stat. The first argument is the label on screen; the second is the
// symbol, which needs one matching DEFINE_STAT in a source file or linking fails where it is used.
// The last argument would be an export macro; left empty, it keeps the stat inside this module.
// All of them join STATGROUP_Anim, so "stat anim" lists them among the engine's own animation
// figures.
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_AdjustByBoneConstraint"), STAT_BounzelPhysics_AdjustByBoneConstraint,
	STATGROUP_Anim, );
// A cycle stat can be read as inclusive time: when one timed scope runs inside another, the inner
// time is part of both. Adding up the timers of this list can therefore give more than the real
// cost.
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_AdjustByCollision"), STAT_BounzelPhysics_AdjustByCollision,
	STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_AdjustByLimitsAndLength"), STAT_BounzelPhysics_AdjustByLimitsAndLength,
	STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_ApplySimulateResult"), STAT_BounzelPhysics_ApplySimulateResult,
	STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_ApplySyncBone"), STAT_BounzelPhysics_ApplySyncBone, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_BridgeDummy"), STAT_BounzelPhysics_BridgeDummy, STATGROUP_Anim, );
// Five timers share the ConvertSimulationSpace prefix: this one and those for location, rotation,
// transform and vector. A cycle stat sums its calls within a frame and also counts them, so a
// cheap helper called very often can still be told from a slow one.
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_ConvertSimulationSpace"), STAT_BounzelPhysics_ConvertSimulationSpace,
	STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_ConvertSimulationSpaceLocation"),
	STAT_BounzelPhysics_ConvertSimulationSpaceLocation, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_ConvertSimulationSpaceRotation"),
	STAT_BounzelPhysics_ConvertSimulationSpaceRotation, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_ConvertSimulationSpaceTransform"),
	STAT_BounzelPhysics_ConvertSimulationSpaceTransform, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_ConvertSimulationSpaceVector"),
	STAT_BounzelPhysics_ConvertSimulationSpaceVector, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_Eval"), STAT_BounzelPhysics_Eval, STATGROUP_Anim, );
// The four ExternalForce timers keep Basic, Curve, Gravity and Wind apart. A further kind of force
// shows up by itself only with its own declaration and definition.
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_ExternalForce_Basic_Apply"),
	STAT_BounzelPhysics_ExternalForce_Basic_Apply, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_ExternalForce_Curve_Apply"),
	STAT_BounzelPhysics_ExternalForce_Curve_Apply, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_ExternalForce_Gravity_Apply"),
	STAT_BounzelPhysics_ExternalForce_Gravity_Apply, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_ExternalForce_Wind_Apply"), STAT_BounzelPhysics_ExternalForce_Wind_Apply,
	STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_GetWindVelocity"), STAT_BounzelPhysics_GetWindVelocity,
	STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_InitModifyBones"), STAT_BounzelPhysics_InitModifyBones,
	STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_InitSyncBone"), STAT_BounzelPhysics_InitSyncBone, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_InitializeSharedCollision"),
	STAT_BounzelPhysics_InitializeSharedCollision, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_InsertInterBoneDummyBones"),
	STAT_BounzelPhysics_InsertInterBoneDummyBones, STATGROUP_Anim, );
// Unlike the counters around it, a memory stat keeps its value from frame to frame. Code that adds
// to it has to take off the same amount when the memory is released, or the figure drifts upwards.
DECLARE_MEMORY_STAT_EXTERN(TEXT("BounzelPhysics_ModifyBonesMemory"), STAT_BounzelPhysics_ModifyBonesMemory,
	STATGROUP_Anim, );
// A DWORD counter restarts at zero each frame. Setting it replaces the value and incrementing adds
// to it: for two nodes with 3 and 5 boxes in one frame, setting leaves the later node's number,
// while incrementing leaves 8.
DECLARE_DWORD_COUNTER_STAT_EXTERN(TEXT("BounzelPhysics_NumBoxColliders"), STAT_BounzelPhysics_NumBoxColliders,
	STATGROUP_Anim, );
DECLARE_DWORD_COUNTER_STAT_EXTERN(TEXT("BounzelPhysics_NumBridgeDummyBones"), STAT_BounzelPhysics_NumBridgeDummyBones,
	STATGROUP_Anim, );
DECLARE_DWORD_COUNTER_STAT_EXTERN(TEXT("BounzelPhysics_NumCapsuleColliders"), STAT_BounzelPhysics_NumCapsuleColliders,
	STATGROUP_Anim, );
DECLARE_DWORD_COUNTER_STAT_EXTERN(TEXT("BounzelPhysics_NumInterBoneDummyBones"),
	STAT_BounzelPhysics_NumInterBoneDummyBones, STATGROUP_Anim, );
DECLARE_DWORD_COUNTER_STAT_EXTERN(TEXT("BounzelPhysics_NumMergedBoneConstraints"),
	STAT_BounzelPhysics_NumMergedBoneConstraints, STATGROUP_Anim, );
DECLARE_DWORD_COUNTER_STAT_EXTERN(TEXT("BounzelPhysics_NumModifyBones"), STAT_BounzelPhysics_NumModifyBones,
	STATGROUP_Anim, );
DECLARE_DWORD_COUNTER_STAT_EXTERN(TEXT("BounzelPhysics_NumPlanarColliders"), STAT_BounzelPhysics_NumPlanarColliders,
	STATGROUP_Anim, );
DECLARE_DWORD_COUNTER_STAT_EXTERN(TEXT("BounzelPhysics_NumSharedColliders"), STAT_BounzelPhysics_NumSharedColliders,
	STATGROUP_Anim, );
DECLARE_DWORD_COUNTER_STAT_EXTERN(TEXT("BounzelPhysics_NumSphereColliders"), STAT_BounzelPhysics_NumSphereColliders,
	STATGROUP_Anim, );
DECLARE_DWORD_COUNTER_STAT_EXTERN(TEXT("BounzelPhysics_NumWorldCollisionChecks"),
	STAT_BounzelPhysics_NumWorldCollisionChecks, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_Simulate"), STAT_BounzelPhysics_Simulate, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_SimulateModifyBones"), STAT_BounzelPhysics_SimulateModifyBones,
	STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_UpdateBoxLimit"), STAT_BounzelPhysics_UpdateBoxLimit, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_UpdateCapsuleLimit"), STAT_BounzelPhysics_UpdateCapsuleLimit,
	STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_UpdateModifyBonesPoseTransform"),
	STAT_BounzelPhysics_UpdateModifyBonesPoseTransform, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_UpdatePhysicsSetting"), STAT_BounzelPhysics_UpdatePhysicsSetting,
	STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_UpdatePlanerLimit"), STAT_BounzelPhysics_UpdatePlanerLimit,
	STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_UpdateSharedCollisionLimits"),
	STAT_BounzelPhysics_UpdateSharedCollisionLimits, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_UpdateSphericalLimit"), STAT_BounzelPhysics_UpdateSphericalLimit,
	STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_WarmUp"), STAT_BounzelPhysics_WarmUp, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_WorldCollision"), STAT_BounzelPhysics_WorldCollision, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_WriteSharedCollisionToSubsystem"),
	STAT_BounzelPhysics_WriteSharedCollisionToSubsystem, STATGROUP_Anim, );

// The shared-collision registry.
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_SharedCollision_FindEntry"),
	STAT_BounzelPhysics_SharedCollision_FindEntry, STATGROUP_Anim, );
// Timed apart from FindEntry, so that the costs of the two can be compared.
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_SharedCollision_FindOrCreateEntry"),
	STAT_BounzelPhysics_SharedCollision_FindOrCreateEntry, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_SharedCollision_GetOrCreateSlot"),
	STAT_BounzelPhysics_SharedCollision_GetOrCreateSlot, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_SharedCollision_Publish"), STAT_BounzelPhysics_SharedCollision_Publish,
	STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_SharedCollision_ReadMerged"),
	STAT_BounzelPhysics_SharedCollision_ReadMerged, STATGROUP_Anim, );
DECLARE_CYCLE_STAT_EXTERN(TEXT("BounzelPhysics_SharedCollision_Tick"), STAT_BounzelPhysics_SharedCollision_Tick,
	STATGROUP_Anim, );
// This counter and NumSlots are also cleared each frame, so they read 0 in a frame in which
// nothing sets them.
DECLARE_DWORD_COUNTER_STAT_EXTERN(TEXT("BounzelPhysics_SharedCollision_NumEntries"),
	STAT_BounzelPhysics_SharedCollision_NumEntries, STATGROUP_Anim, );
DECLARE_DWORD_COUNTER_STAT_EXTERN(TEXT("BounzelPhysics_SharedCollision_NumSlots"),
	STAT_BounzelPhysics_SharedCollision_NumSlots, STATGROUP_Anim, );
