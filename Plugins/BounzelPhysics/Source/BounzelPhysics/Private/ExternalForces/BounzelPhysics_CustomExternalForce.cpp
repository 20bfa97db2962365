#include "ExternalForces/BounzelPhysics_CustomExternalForce.h"

#include "BounzelPhysicsConsoleVariables.h"
#include "BounzelPhysicsLog.h"

bool UBounzelPhysics_CustomExternalForce::IsDebugEnabled() const
{
	return CVarBounzelPhysicsDebug.GetValueOnAnyThread() && bDrawDebug;
}

void FAnimNode_BounzelPhysics::RaiseCustomExternalForceEvent(const UBounzelPhysics_CustomExternalForce& CustomForce,
	FName EventName, TFunctionRef<void(FAnimNode_BounzelPhysics&, bool)> Raise)
{
	// A native implementation works on the node itself. A Blueprint override receives the node through the event's
	// parameter block and has it assigned back afterwards, which would reallocate the arrays this node is looping
	// over; it works on a copy instead, whose changes are taken back in place.
	const UFunction* Event = CustomForce.FindFunction(EventName);
	if (!Event || Event->HasAnyFunctionFlags(FUNC_Native))
	{
		Raise(*this, false);
		return;
	}
	FAnimNode_BounzelPhysics Copy = *this;
	Raise(Copy, true);
	TakeChangesFromEventCopy(MoveTemp(Copy));
}

void FAnimNode_BounzelPhysics::TakeChangesFromEventCopy(FAnimNode_BounzelPhysics&& Copy)
{
	// The buffers of the two arrays the node is looping over stay; their elements take the copy's values. A resize
	// cannot be followed by those loops and is ignored.
	TArray<FBounzelPhysicsModifyBone> LiveBones = MoveTemp(ModifyBones);
	TArray<TObjectPtr<UBounzelPhysics_CustomExternalForce>> LiveCustomForces = MoveTemp(CustomExternalForces);
	const bool bBonesResized = Copy.ModifyBones.Num() != LiveBones.Num();
	const bool bCustomForcesResized = Copy.CustomExternalForces.Num() != LiveCustomForces.Num();
	if (!bBonesResized)
	{
		for (int32 Index = 0; Index < LiveBones.Num(); ++Index)
		{
			LiveBones[Index] = MoveTemp(Copy.ModifyBones[Index]);
		}
	}
	if (!bCustomForcesResized)
	{
		for (int32 Index = 0; Index < LiveCustomForces.Num(); ++Index)
		{
			LiveCustomForces[Index] = Copy.CustomExternalForces[Index];
		}
	}

	*this = MoveTemp(Copy);
	ModifyBones = MoveTemp(LiveBones);
	CustomExternalForces = MoveTemp(LiveCustomForces);

	if (bBonesResized || bCustomForcesResized)
	{
		UE_LOG(LogBounzelPhysics, Warning,
			TEXT("A Blueprint custom external force changed the number of %s; the change is ignored. (%s)"),
			bBonesResized && bCustomForcesResized ? TEXT("ModifyBones and CustomExternalForces")
				: bBonesResized                   ? TEXT("ModifyBones")
												  : TEXT("CustomExternalForces"),
			*GetLogContext());
	}
}
