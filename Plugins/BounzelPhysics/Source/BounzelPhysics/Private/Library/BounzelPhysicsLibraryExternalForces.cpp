/*
 * Adds and removes force structs on animation nodes, which are reached through a handle or through
 * a skeletal mesh component and a tag filter. Adding stamps the owner and the one-shot flag into
 * the caller's struct and then appends a copy to the node's ExternalForces; removal finds entries
 * again by that owner stamp. The component-wide calls collect the matching nodes first and then
 * work through them one by one.
 */
#include "BounzelPhysicsLibrary.h"

#include "ExternalForces/BounzelPhysics_ExternalForce.h"

bool UBounzelPhysicsLibrary::AddExternalForce(const FBounzelPhysicsReference& BounzelPhysics,
	FInstancedStruct& ExternalForce, UObject* Owner, bool bIsOneShot)
{
	FBounzelPhysics_ExternalForce* Force = FBounzelPhysics_ExternalForce::FromInstancedStruct(ExternalForce);
	if (!Force)
	{
		return false;
	}
	// The stamps must be set before Add copies the struct below. They also stay in the caller's
	// struct afterwards.
	Force->ExternalOwner = Owner;
	Force->bIsOneShot = bIsOneShot;
	// Accepted only when a node took the copy: a handle to no node adds nothing and must not read as success.
	bool bAdded = false;
	BounzelPhysics.CallAnimNodeFunction<FAnimNode_BounzelPhysics>(TEXT("AddExternalForce"),
		[&ExternalForce, &bAdded](FAnimNode_BounzelPhysics& Node)
	{
		Node.ExternalForces.Add(ExternalForce);
		bAdded = true;
	});
	return bAdded;
}

FBounzelPhysicsReference UBounzelPhysicsLibrary::
	AddExternalForceWithExecResult(EBounzelPhysicsAccessExternalForceResult& ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, FInstancedStruct& ExternalForce, UObject* Owner)
{
	ExecResult = AddExternalForce(BounzelPhysics, ExternalForce, Owner, false)
		? EBounzelPhysicsAccessExternalForceResult::Valid
		: EBounzelPhysicsAccessExternalForceResult::NotValid;
	return BounzelPhysics;
}

bool UBounzelPhysicsLibrary::AddExternalForcesToComponent(USkeletalMeshComponent* MeshComp,
	TArray<FInstancedStruct>& ExternalForces, UObject* Owner, const FGameplayTagContainer& FilterTags,
	bool bFilterExactMatch, bool bIsOneShot)
{
	TArray<FBounzelPhysicsReference> Nodes;
	CollectBounzelPhysicsNodes(Nodes, MeshComp, FilterTags, bFilterExactMatch);
	bool bAddedAny = false;
	for (const FBounzelPhysicsReference& Node : Nodes)
	{
		// One accepted force on one node is enough for a true result; empty elements are skipped.
		for (FInstancedStruct& Force : ExternalForces)
		{
			if (Force.IsValid())
			{
				bAddedAny |= AddExternalForce(Node, Force, Owner, bIsOneShot);
			}
		}
	}
	return bAddedAny;
}

bool UBounzelPhysicsLibrary::RemoveExternalForcesFromComponent(USkeletalMeshComponent* MeshComp, UObject* Owner,
	const FGameplayTagContainer& FilterTags, bool bFilterExactMatch)
{
	TArray<FBounzelPhysicsReference> Nodes;
	CollectBounzelPhysicsNodes(Nodes, MeshComp, FilterTags, bFilterExactMatch);
	int32 NumRemoved = 0;
	for (const FBounzelPhysicsReference& Node : Nodes)
	{
		Node.CallAnimNodeFunction<FAnimNode_BounzelPhysics>(TEXT("RemoveExternalForce"),
			[Owner, &NumRemoved](FAnimNode_BounzelPhysics& InNode)
		{
			NumRemoved += InNode.ExternalForces.RemoveAll([Owner](const FInstancedStruct& Element)
			{
				const FBounzelPhysics_ExternalForce* Force = Element.GetPtr<FBounzelPhysics_ExternalForce>();
				// A null Owner matches the forces whose stored owner is null, so it does not mean
				// "remove everything".
				return Force && Force->ExternalOwner == Owner;
			});
		});
	}
	return NumRemoved > 0;
}
