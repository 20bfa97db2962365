/*
 * Lets Blueprints find the physics nodes of an animation instance or a mesh component and read or
 * change their settings. The getters and setters go through GetNodeField and SetNodeField, which
 * reach the node through its handle and do nothing to it when the handle does not resolve. Setters
 * return the handle they were given, so calls can be chained. A setter whose field feeds built
 * data also asks the node to rebuild that data; the others only write the field. The component
 * functions first collect handles and then work on the nodes behind them.
 */
#include "BounzelPhysicsLibrary.h"

#include "Animation/AnimClassInterface.h"
#include "Animation/AnimInstance.h"
#include "BlueprintGameplayTagLibrary.h"
#include "BounzelPhysicsLimitsDataAsset.h"
#include "Components/SkeletalMeshComponent.h"
#include "Node/BounzelPhysicsSubdivision.h"
#include "UObject/UnrealType.h"

namespace
{
	// What a setter asks of the node after its write.
	enum class EBounzelPhysicsSetterRequest : uint8
	{
		// The write is all there is; the node is not told of it.
		None,
		// For fields the bone chain is built from, which would otherwise keep the shape of the old
		// value.
		RebuildChain,
		// For fields that decide how the node takes part in shared collision.
		ReinitSharedCollision,
	};

	// Result starts as Default and is overwritten only if the handle resolves to a node of this
	// type. A caller therefore cannot tell a failed read from a node that really holds the
	// default. Context is the name that appears in the engine's warning on failure.
	template <typename ValueType>
	ValueType GetNodeField(const FBounzelPhysicsReference& Handle, const TCHAR* Context,
		ValueType FAnimNode_BounzelPhysics::* Field, const ValueType& Default)
	{
		ValueType Result = Default;
		// The lambda runs before the call returns, so capturing the local Result by reference is
		// sound.
		Handle.CallAnimNodeFunction<FAnimNode_BounzelPhysics>(Context,
			[&Result, Field](FAnimNode_BounzelPhysics& Node) { Result = Node.*Field; });
		return Result;
	}

	// ValueType is deduced from both the field and the value, so the two must have exactly the
	// same type; callers convert first where they differ. The handle comes back even if it did not
	// resolve and nothing was written.
	template <typename ValueType>
	FBounzelPhysicsReference SetNodeField(const FBounzelPhysicsReference& Handle, const TCHAR* Context,
		ValueType FAnimNode_BounzelPhysics::* Field, const ValueType& Value,
		EBounzelPhysicsSetterRequest Request = EBounzelPhysicsSetterRequest::None)
	{
		Handle.CallAnimNodeFunction<FAnimNode_BounzelPhysics>(Context,
			[&Value, Field, Request](FAnimNode_BounzelPhysics& Node)
		{
			// Written before the request is made, so whatever answers the request finds the new
			// value.
			Node.*Field = Value;
			if (Request == EBounzelPhysicsSetterRequest::RebuildChain)
			{
				Node.RequestModifyBonesReinit();
			}
			else if (Request == EBounzelPhysicsSetterRequest::ReinitSharedCollision)
			{
				Node.RequestSharedCollisionReinit();
			}
		});
		return Handle;
	}

	// An empty filter lets every node through, even one without a tag. Otherwise one matching tag
	// is enough: a node tagged A.B passes the filter A when bFilterExactMatch is false, and fails
	// it when true.
	bool PassesTagFilter(const FGameplayTag& NodeTag, const FGameplayTagContainer& FilterTags, bool bFilterExactMatch)
	{
		return FilterTags.IsEmpty()
			|| UBlueprintGameplayTagLibrary::MatchesAnyTags(NodeTag, FilterTags, bFilterExactMatch);
	}
}

// On failure the returned handle does not resolve, so callers should branch on Result before using
// it.
FBounzelPhysicsReference UBounzelPhysicsLibrary::ConvertToBounzelPhysics(const FAnimNodeReference& Node,
	EAnimNodeReferenceConversionResult& Result)
{
	return FAnimNodeReference::ConvertToType<FBounzelPhysicsReference>(Node, Result);
}

// Does the same conversion as ConvertToBounzelPhysics but reports a plain bool, since a pure
// Blueprint node has no execution pins to branch on.
void UBounzelPhysicsLibrary::ConvertToBounzelPhysicsPure(const FAnimNodeReference& Node,
	FBounzelPhysicsReference& BounzelPhysics, bool& Result)
{
	EAnimNodeReferenceConversionResult ConversionResult;
	BounzelPhysics = FAnimNodeReference::ConvertToType<FBounzelPhysicsReference>(Node, ConversionResult);
	Result = ConversionResult == EAnimNodeReferenceConversionResult::Succeeded;
}

// Appends to OutNodes without clearing it, which lets the component version gather several
// instances into one array. The result is true only if this call added something; entries that
// were there before do not count.
bool UBounzelPhysicsLibrary::CollectBounzelPhysicsNodes(TArray<FBounzelPhysicsReference>& OutNodes,
	UAnimInstance* AnimInstance, const FGameplayTagContainer& FilterTags, bool bFilterExactMatch)
{
	if (!ensure(AnimInstance && AnimInstance->GetClass()))
	{
		return false;
	}
	const IAnimClassInterface* AnimClass = IAnimClassInterface::GetFromClass(AnimInstance->GetClass());
	// An instance whose class was not generated from an animation Blueprint has no node properties
	// to search.
	if (!AnimClass)
	{
		return false;
	}
	const int32 NumBefore = OutNodes.Num();
	const TArray<FStructProperty*>& NodeProperties = AnimClass->GetAnimNodeProperties();
	for (int32 Index = 0; Index < NodeProperties.Num(); ++Index)
	{
		// Structs derived from the node type are accepted as well.
		if (!NodeProperties[Index]->Struct
			|| !NodeProperties[Index]->Struct->IsChildOf(FAnimNode_BounzelPhysics::StaticStruct()))
		{
			continue;
		}
		EAnimNodeReferenceConversionResult Result;
		// The reference is built from the loop index itself, so entries of other types are skipped
		// in place; looping over a filtered list would shift the indices and address the wrong
		// nodes.
		const FBounzelPhysicsReference Handle =
			FAnimNodeReference::ConvertToType<FBounzelPhysicsReference>(FAnimNodeReference(AnimInstance, Index),
				Result);
		const FAnimNode_BounzelPhysics* Node = Handle.GetAnimNodePtr<FAnimNode_BounzelPhysics>();
		if (Node && PassesTagFilter(Node->BounzelPhysicsTag, FilterTags, bFilterExactMatch))
		{
			OutNodes.Add(Handle);
		}
	}
	return OutNodes.Num() > NumBefore;
}

// Searches the main instance, then the linked ones, then the post-process instance. The order
// matters to GetAlphaFromComponent, which reads the first node found.
bool UBounzelPhysicsLibrary::CollectBounzelPhysicsNodes(TArray<FBounzelPhysicsReference>& OutNodes,
	USkeletalMeshComponent* MeshComp, const FGameplayTagContainer& FilterTags, bool bFilterExactMatch)
{
	// A null component stops at the first test, so the thread check is reached only with a
	// component at hand.
	if (!ensure(MeshComp)
		|| !ensureMsgf(IsInGameThread(),
			TEXT("BounzelPhysics nodes of a component are collected on the game thread only")))
	{
		return false;
	}
	// The nodes found here are about to be changed: no evaluation of the component may still be reading them.
	MeshComp->HandleExistingParallelEvaluationTask(true, true);
	const int32 NumBefore = OutNodes.Num();
	if (UAnimInstance* Main = MeshComp->GetAnimInstance())
	{
		// The result is not needed here, because the count taken before the search covers all the
		// instances together.
		CollectBounzelPhysicsNodes(OutNodes, Main, FilterTags, bFilterExactMatch);
	}
	for (UAnimInstance* Linked : MeshComp->GetLinkedAnimInstances())
	{
		if (Linked)
		{
			CollectBounzelPhysicsNodes(OutNodes, Linked, FilterTags, bFilterExactMatch);
		}
	}
	if (UAnimInstance* PostProcess = MeshComp->GetPostProcessInstance())
	{
		CollectBounzelPhysicsNodes(OutNodes, PostProcess, FilterTags, bFilterExactMatch);
	}
	return OutNodes.Num() != NumBefore;
}

// Uses the ResetPhysics teleport type, which asks for the simulation state to be reset and not
// carried along to a new place.
FBounzelPhysicsReference UBounzelPhysicsLibrary::ResetDynamics(const FBounzelPhysicsReference& BounzelPhysics)
{
	BounzelPhysics.CallAnimNodeFunction<FAnimNode_BounzelPhysics>(TEXT("ResetDynamics"),
		[](FAnimNode_BounzelPhysics& Node) { Node.ResetDynamics(ETeleportType::ResetPhysics); });
	return BounzelPhysics;
}

// Replaces the whole settings struct. To change one value, read it with GetPhysicsSettings, edit
// the copy and pass that back.
FBounzelPhysicsReference UBounzelPhysicsLibrary::SetPhysicsSettings(const FBounzelPhysicsReference& BounzelPhysics,
	const FBounzelPhysicsSettings& PhysicsSettings)
{
	return SetNodeField(BounzelPhysics, TEXT("SetPhysicsSettings"), &FAnimNode_BounzelPhysics::PhysicsSettings,
		PhysicsSettings);
}

FBounzelPhysicsSettings UBounzelPhysicsLibrary::GetPhysicsSettings(const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetPhysicsSettings"), &FAnimNode_BounzelPhysics::PhysicsSettings,
		FBounzelPhysicsSettings());
}

FBounzelPhysicsReference UBounzelPhysicsLibrary::SetDummyBoneLength(const FBounzelPhysicsReference& BounzelPhysics,
	float DummyBoneLength)
{
	// Written so that NaN, failing the comparison, becomes 0 as well.
	const float Length = DummyBoneLength > 0.0f ? DummyBoneLength : 0.0f;
	// The bounded length is what gets stored, so -3 is read back as 0 and 5 as 5. The chain is
	// rebuilt because it is laid out with this length.
	return SetNodeField(BounzelPhysics, TEXT("SetDummyBoneLength"), &FAnimNode_BounzelPhysics::DummyBoneLength, Length,
		EBounzelPhysicsSetterRequest::RebuildChain);
}

float UBounzelPhysicsLibrary::GetDummyBoneLength(const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetDummyBoneLength"), &FAnimNode_BounzelPhysics::DummyBoneLength, 0.0f);
}

// The count is clamped before it is stored, so GetBoneSubdivisionCount can return another number
// than the one passed in. The bones of the chain depend on it, hence the rebuild.
FBounzelPhysicsReference UBounzelPhysicsLibrary::SetBoneSubdivisionCount(const FBounzelPhysicsReference& BounzelPhysics,
	int32 BoneSubdivisionCount)
{
	return SetNodeField(BounzelPhysics, TEXT("SetBoneSubdivisionCount"),
		&FAnimNode_BounzelPhysics::BoneSubdivisionCount, BounzelPhysics::ClampSubdivisionCount(BoneSubdivisionCount),
		EBounzelPhysicsSetterRequest::RebuildChain);
}

int32 UBounzelPhysicsLibrary::GetBoneSubdivisionCount(const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetBoneSubdivisionCount"),
		&FAnimNode_BounzelPhysics::BoneSubdivisionCount, 0);
}

// Only the flag is written: unlike the count, it asks for no rebuild of the chain.
FBounzelPhysicsReference UBounzelPhysicsLibrary::SetBoneSubdivisionCollisionOnly(const FBounzelPhysicsReference&
																					 BounzelPhysics,
	bool bBoneSubdivisionCollisionOnly)
{
	return SetNodeField(BounzelPhysics, TEXT("SetbBoneSubdivisionCollisionOnly"),
		&FAnimNode_BounzelPhysics::bBoneSubdivisionCollisionOnly, bBoneSubdivisionCollisionOnly);
}

bool UBounzelPhysicsLibrary::GetBoneSubdivisionCollisionOnly(const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetbBoneSubdivisionCollisionOnly"),
		&FAnimNode_BounzelPhysics::bBoneSubdivisionCollisionOnly, false);
}

// Clamped by the same function as the bone subdivision count, and rebuilt for the same reason, but
// kept in a field of its own; setting one leaves the other alone.
FBounzelPhysicsReference UBounzelPhysicsLibrary::SetBoneConstraintSubdivisionCount(const FBounzelPhysicsReference&
																					   BounzelPhysics,
	int32 BoneConstraintSubdivisionCount)
{
	return SetNodeField(BounzelPhysics, TEXT("SetBoneConstraintSubdivisionCount"),
		&FAnimNode_BounzelPhysics::BoneConstraintSubdivisionCount,
		BounzelPhysics::ClampSubdivisionCount(BoneConstraintSubdivisionCount),
		EBounzelPhysicsSetterRequest::RebuildChain);
}

int32 UBounzelPhysicsLibrary::GetBoneConstraintSubdivisionCount(const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetBoneConstraintSubdivisionCount"),
		&FAnimNode_BounzelPhysics::BoneConstraintSubdivisionCount, 0);
}

FBounzelPhysicsReference UBounzelPhysicsLibrary::
	SetBoneConstraintSubdivisionFeedbackScale(const FBounzelPhysicsReference& BounzelPhysics,
		float BoneConstraintSubdivisionFeedbackScale)
{
	// The node bounds it at every evaluation; nothing needs rebuilding.
	return SetNodeField(BounzelPhysics, TEXT("SetBoneConstraintSubdivisionFeedbackScale"),
		&FAnimNode_BounzelPhysics::BoneConstraintSubdivisionFeedbackScale, BoneConstraintSubdivisionFeedbackScale);
}

float UBounzelPhysicsLibrary::GetBoneConstraintSubdivisionFeedbackScale(const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetBoneConstraintSubdivisionFeedbackScale"),
		&FAnimNode_BounzelPhysics::BoneConstraintSubdivisionFeedbackScale, 0.0f);
}

// Stored as given, with no lower bound applied here. The rotation threshold is a separate field
// and is not touched.
FBounzelPhysicsReference UBounzelPhysicsLibrary::SetTeleportDistanceThreshold(const FBounzelPhysicsReference&
																				  BounzelPhysics,
	float TeleportDistanceThreshold)
{
	return SetNodeField(BounzelPhysics, TEXT("SetTeleportDistanceThreshold"),
		&FAnimNode_BounzelPhysics::TeleportDistanceThreshold, TeleportDistanceThreshold);
}

float UBounzelPhysicsLibrary::GetTeleportDistanceThreshold(const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetTeleportDistanceThreshold"),
		&FAnimNode_BounzelPhysics::TeleportDistanceThreshold, 0.0f);
}

FBounzelPhysicsReference UBounzelPhysicsLibrary::SetTeleportRotationThreshold(const FBounzelPhysicsReference&
																				  BounzelPhysics,
	float TeleportRotationThreshold)
{
	return SetNodeField(BounzelPhysics, TEXT("SetTeleportRotationThreshold"),
		&FAnimNode_BounzelPhysics::TeleportRotationThreshold, TeleportRotationThreshold);
}

float UBounzelPhysicsLibrary::GetTeleportRotationThreshold(const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetTeleportRotationThreshold"),
		&FAnimNode_BounzelPhysics::TeleportRotationThreshold, 0.0f);
}

// The vector is stored unconverted; this call does not turn it from one space into another.
FBounzelPhysicsReference UBounzelPhysicsLibrary::SetGravity(const FBounzelPhysicsReference& BounzelPhysics,
	FVector Gravity)
{
	return SetNodeField(BounzelPhysics, TEXT("SetGravity"), &FAnimNode_BounzelPhysics::Gravity, Gravity);
}

FVector UBounzelPhysicsLibrary::GetGravity(const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetGravity"), &FAnimNode_BounzelPhysics::Gravity, FVector::ZeroVector);
}

FBounzelPhysicsReference UBounzelPhysicsLibrary::SetEnableWind(const FBounzelPhysicsReference& BounzelPhysics,
	bool bEnableWind)
{
	return SetNodeField(BounzelPhysics, TEXT("SetbEnableWind"), &FAnimNode_BounzelPhysics::bEnableWind, bEnableWind);
}

bool UBounzelPhysicsLibrary::GetEnableWind(const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetbEnableWind"), &FAnimNode_BounzelPhysics::bEnableWind, false);
}

// Does not switch the wind on or off; that is left to SetEnableWind.
FBounzelPhysicsReference UBounzelPhysicsLibrary::SetWindScale(const FBounzelPhysicsReference& BounzelPhysics,
	float WindScale)
{
	return SetNodeField(BounzelPhysics, TEXT("SetWindScale"), &FAnimNode_BounzelPhysics::WindScale, WindScale);
}

float UBounzelPhysicsLibrary::GetWindScale(const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetWindScale"), &FAnimNode_BounzelPhysics::WindScale, 0.0f);
}

FBounzelPhysicsReference UBounzelPhysicsLibrary::SetAllowWorldCollision(const FBounzelPhysicsReference& BounzelPhysics,
	bool bAllowWorldCollision)
{
	return SetNodeField(BounzelPhysics, TEXT("SetbAllowWorldCollision"),
		&FAnimNode_BounzelPhysics::bAllowWorldCollision, bAllowWorldCollision);
}

bool UBounzelPhysicsLibrary::GetAllowWorldCollision(const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetbAllowWorldCollision"),
		&FAnimNode_BounzelPhysics::bAllowWorldCollision, false);
}

// Raises or clears the flag only; no warm-up is run inside this call.
FBounzelPhysicsReference UBounzelPhysicsLibrary::SetNeedWarmUp(const FBounzelPhysicsReference& BounzelPhysics,
	bool bNeedWarmUp)
{
	return SetNodeField(BounzelPhysics, TEXT("SetbNeedWarmUp"), &FAnimNode_BounzelPhysics::bNeedWarmUp, bNeedWarmUp);
}

bool UBounzelPhysicsLibrary::GetNeedWarmUp(const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetbNeedWarmUp"), &FAnimNode_BounzelPhysics::bNeedWarmUp, false);
}

FBounzelPhysicsReference UBounzelPhysicsLibrary::SetLimitsDataAsset(const FBounzelPhysicsReference& BounzelPhysics,
	UBounzelPhysicsLimitsDataAsset* LimitsDataAsset)
{
	// The raw pointer is wrapped because the field is a TObjectPtr and SetNodeField needs both
	// types to be equal. Null is accepted and leaves the node without an asset.
	return SetNodeField(BounzelPhysics, TEXT("SetLimitsDataAsset"), &FAnimNode_BounzelPhysics::LimitsDataAsset,
		TObjectPtr<UBounzelPhysicsLimitsDataAsset>(LimitsDataAsset));
}

// Null means either that no asset is set or that the handle did not resolve.
UBounzelPhysicsLimitsDataAsset* UBounzelPhysicsLibrary::GetLimitsDataAsset(
	const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetLimitsDataAsset"), &FAnimNode_BounzelPhysics::LimitsDataAsset,
		TObjectPtr<UBounzelPhysicsLimitsDataAsset>());
}

// Being a source and using shared collision are two independent flags. This one and
// SetUseSharedCollision each ask for a new setup, so changing both makes two requests.
FBounzelPhysicsReference UBounzelPhysicsLibrary::SetSharedCollisionSource(const FBounzelPhysicsReference&
																			  BounzelPhysics,
	bool bSharedCollisionSource)
{
	return SetNodeField(BounzelPhysics, TEXT("SetbSharedCollisionSource"),
		&FAnimNode_BounzelPhysics::bSharedCollisionSource, bSharedCollisionSource,
		EBounzelPhysicsSetterRequest::ReinitSharedCollision);
}

bool UBounzelPhysicsLibrary::GetSharedCollisionSource(const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetbSharedCollisionSource"),
		&FAnimNode_BounzelPhysics::bSharedCollisionSource, false);
}

FBounzelPhysicsReference UBounzelPhysicsLibrary::SetUseSharedCollision(const FBounzelPhysicsReference& BounzelPhysics,
	bool bUseSharedCollision)
{
	return SetNodeField(BounzelPhysics, TEXT("SetbUseSharedCollision"), &FAnimNode_BounzelPhysics::bUseSharedCollision,
		bUseSharedCollision, EBounzelPhysicsSetterRequest::ReinitSharedCollision);
}

bool UBounzelPhysicsLibrary::GetUseSharedCollision(const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetbUseSharedCollision"), &FAnimNode_BounzelPhysics::bUseSharedCollision,
		false);
}

// An empty tag is stored like any other. The new setup is requested even if the tag equals the old
// one, since the values are not compared.
FBounzelPhysicsReference UBounzelPhysicsLibrary::SetSharedCollisionGroupTag(const FBounzelPhysicsReference&
																				BounzelPhysics,
	FGameplayTag SharedCollisionGroupTag)
{
	return SetNodeField(BounzelPhysics, TEXT("SetSharedCollisionGroupTag"),
		&FAnimNode_BounzelPhysics::SharedCollisionGroupTag, SharedCollisionGroupTag,
		EBounzelPhysicsSetterRequest::ReinitSharedCollision);
}

FGameplayTag UBounzelPhysicsLibrary::GetSharedCollisionGroupTag(const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetSharedCollisionGroupTag"),
		&FAnimNode_BounzelPhysics::SharedCollisionGroupTag, FGameplayTag());
}

FBounzelPhysicsReference UBounzelPhysicsLibrary::SetRootBoneName(const FBounzelPhysicsReference& BounzelPhysics,
	const FName& RootBoneName)
{
	// Resolved against the skeleton when the chain is next built.
	return SetNodeField(BounzelPhysics, TEXT("SetRootBoneName"), &FAnimNode_BounzelPhysics::RootBone,
		FBoneReference(RootBoneName));
}

// Reads the name out of the stored reference, so a name just set is returned even before the chain
// is built with it. A handle that does not resolve gives None.
FName UBounzelPhysicsLibrary::GetRootBoneName(const FBounzelPhysicsReference& BounzelPhysics)
{
	return GetNodeField(BounzelPhysics, TEXT("GetRootBoneName"), &FAnimNode_BounzelPhysics::RootBone, FBoneReference())
		.BoneName;
}

// Replaces the whole list and does not add to it; an empty array clears the exclusions. Order and
// duplicates are kept as passed.
FBounzelPhysicsReference UBounzelPhysicsLibrary::SetExcludeBoneNames(const FBounzelPhysicsReference& BounzelPhysics,
	const TArray<FName>& ExcludeBoneNames)
{
	TArray<FBoneReference> ExcludeBones;
	ExcludeBones.Reserve(ExcludeBoneNames.Num());
	for (const FName& BoneName : ExcludeBoneNames)
	{
		ExcludeBones.Add(FBoneReference(BoneName));
	}
	return SetNodeField(BounzelPhysics, TEXT("SetExcludeBoneNames"), &FAnimNode_BounzelPhysics::ExcludeBones,
		ExcludeBones);
}

TArray<FName> UBounzelPhysicsLibrary::GetExcludeBoneNames(const FBounzelPhysicsReference& BounzelPhysics)
{
	TArray<FName> Names;
	// GetNodeField returns a copy of the array, which the range loop keeps alive until it ends, so
	// the node's own list is not held during the loop.
	for (const FBoneReference& Bone : GetNodeField(BounzelPhysics, TEXT("GetExcludeBoneNames"),
			 &FAnimNode_BounzelPhysics::ExcludeBones, TArray<FBoneReference>()))
	{
		Names.Add(Bone.BoneName);
	}
	return Names;
}

// Reads only the first matching node, so with several nodes of different alpha the filter has to
// single out the wanted one. It shares the limits of the component search: game thread only, and
// it waits for a running evaluation.
bool UBounzelPhysicsLibrary::GetAlphaFromComponent(USkeletalMeshComponent* MeshComp, float& OutAlpha,
	const FGameplayTagContainer& FilterTags, bool bFilterExactMatch)
{
	// Set ahead of the search, so a caller that ignores the result still reads 0 and not an old
	// value.
	OutAlpha = 0.0f;
	TArray<FBounzelPhysicsReference> Nodes;
	if (!CollectBounzelPhysicsNodes(Nodes, MeshComp, FilterTags, bFilterExactMatch))
	{
		return false;
	}
	// Index 0 exists here: the array began empty and the search reported that it added at least
	// one node.
	Nodes[0].CallAnimNodeFunction<FAnimNode_BounzelPhysics>(TEXT("GetAlpha"),
		[&OutAlpha](FAnimNode_BounzelPhysics& Node) { OutAlpha = Node.Alpha; });
	return true;
}

// Writes to every matching node, where GetAlphaFromComponent reads just one. Alpha is stored as
// passed, without being limited to the range 0 to 1.
bool UBounzelPhysicsLibrary::SetAlphaToComponent(USkeletalMeshComponent* MeshComp, float Alpha,
	const FGameplayTagContainer& FilterTags, bool bFilterExactMatch)
{
	TArray<FBounzelPhysicsReference> Nodes;
	CollectBounzelPhysicsNodes(Nodes, MeshComp, FilterTags, bFilterExactMatch);
	for (const FBounzelPhysicsReference& Node : Nodes)
	{
		Node.CallAnimNodeFunction<FAnimNode_BounzelPhysics>(TEXT("SetAlpha"),
			[Alpha](FAnimNode_BounzelPhysics& InNode) { InNode.Alpha = Alpha; });
	}
	// The array began empty, so this is true exactly when the search found a node; with none
	// found, the loop above changes nothing.
	return !Nodes.IsEmpty();
}
