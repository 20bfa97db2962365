// Blueprint functions that drive the bone-physics nodes of anim graphs.
#pragma once

#include "CoreMinimal.h"
#include "BounzelPhysicsReference.h"
#include "BounzelPhysicsTypes.h"
#include "GameplayTagContainer.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "StructUtils/InstancedStruct.h"
#include "BounzelPhysicsLibrary.generated.h"

// Gives Blueprint a set of static calls for reading and changing bone-physics nodes that live in
// anim graphs. Most calls work on an FBounzelPhysicsReference, so a graph first converts its anim
// node reference and then passes the result on; the setters return a reference too, which lets
// calls be chained. The component-wide calls start from a mesh component and a tag filter instead,
// and CollectBounzelPhysicsNodes is the step that turns those into a list of references.
// Properties of an external force are addressed by index and name at run time, with the outcome
// reported through an execution result. The class declares no fields, so nothing is remembered
// here between calls.
class UAnimInstance;
// Used here only as a pointer, in the LimitsDataAsset accessors, so a declaration is enough and
// includers of this header don't pull in the asset's limit structs. Code that looks inside the
// asset has to include its header itself.
class UBounzelPhysicsLimitsDataAsset;
// The component-wide calls take it by pointer only. An includer that passes a derived component
// needs the full type for the conversion to compile.
class USkeletalMeshComponent;
// The engine's reflection description of a value: its type, its size and how to copy it. The
// wildcard functions at the end of the class need it because their value has no fixed C++ type.
class FProperty;

// Outcome of an access to an external force. Functions name it in ExpandEnumAsExecs, which makes
// Blueprint show one output execution pin per enumerator and follow the pin that matches the value
// written. Adding, removing or renaming an enumerator therefore changes the pins of each node that
// expands it, and graphs already wired to those pins are affected.
UENUM()
enum class EBounzelPhysicsAccessExternalForceResult : uint8
{
	// Zero is the success value, so a zero-filled result already reads as Valid. A path that fails
	// has to write NotValid itself; leaving the result untouched could send the graph down the
	// success pin.
	Valid = 0,
	// The typed getters return a value by signature even when this outcome is reported, so a graph
	// should use the returned number, vector or transform only on the Valid path.
	NotValid = 1,
};

/**
 * Blueprint function library exposing operations on a BounzelPhysics anim node.
 */
UCLASS()
class BOUNZELPHYSICS_API UBounzelPhysicsLibrary : public UBlueprintFunctionLibrary
{
	// In a UCLASS this macro leaves the access level at private, so the public label below has to
	// stay: without it the functions could not be called from C++ outside the class.
	GENERATED_BODY()

public:
	/** Get a BounzelPhysics from an anim node */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, ExpandEnumAsExecs = "Result"))
	static FBounzelPhysicsReference ConvertToBounzelPhysics(const FAnimNodeReference& Node,
		EAnimNodeReferenceConversionResult& Result);

	/** Get a BounzelPhysics from an anim node (pure). */
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, DisplayName = "Convert to Bounzel Physics (Pure)"))
	static void ConvertToBounzelPhysicsPure(const FAnimNodeReference& Node, FBounzelPhysicsReference& BounzelPhysics,
		bool& Result);

	// Appends the BounzelPhysics nodes of the instance's graph that pass the tag filter (an empty filter passes every
	// node); true when this call appended any.
	static bool CollectBounzelPhysicsNodes(TArray<FBounzelPhysicsReference>& OutNodes, UAnimInstance* AnimInstance,
		const FGameplayTagContainer& FilterTags, bool bFilterExactMatch);
	// The same over the component's main, linked and post-process anim instances, in that order. Game thread only:
	// the callers go on to change the nodes that the component's evaluation reads.
	static bool CollectBounzelPhysicsNodes(TArray<FBounzelPhysicsReference>& OutNodes, USkeletalMeshComponent* MeshComp,
		const FGameplayTagContainer& FilterTags, bool bFilterExactMatch);

	/** ResetDynamics */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference ResetDynamics(const FBounzelPhysicsReference& BounzelPhysics);

	/** PhysicsSettings */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetPhysicsSettings(const FBounzelPhysicsReference& BounzelPhysics,
		const FBounzelPhysicsSettings& PhysicsSettings);
	// Returns the settings by value, so editing the result leaves the node as it is.
	// SetPhysicsSettings takes the whole struct as well: to change one field, read the settings
	// here, alter that field in the copy and pass the full copy back. Starting from a default
	// struct instead would hand over defaults for the other fields.
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsSettings GetPhysicsSettings(const FBounzelPhysicsReference& BounzelPhysics);

	/** DummyBoneLength */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetDummyBoneLength(const FBounzelPhysicsReference& BounzelPhysics,
		float DummyBoneLength);
	// BlueprintPure gives the node no execution pins: it runs when a node that uses its output
	// runs, and again for each further such node. Store the result in a variable when several
	// steps must work with the same reading.
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static float GetDummyBoneLength(const FBounzelPhysicsReference& BounzelPhysics);

	/** BoneSubdivisionCount */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetBoneSubdivisionCount(const FBounzelPhysicsReference& BounzelPhysics,
		int32 BoneSubdivisionCount);
	// Not to be confused with GetBoneConstraintSubdivisionCount: the two counts have separate
	// accessor pairs, and both are int32, so the compiler won't notice if one is used in place of
	// the other.
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static int32 GetBoneSubdivisionCount(const FBounzelPhysicsReference& BounzelPhysics);

	/** BoneSubdivisionCollisionOnly */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetBoneSubdivisionCollisionOnly(const FBounzelPhysicsReference& BounzelPhysics,
		bool bBoneSubdivisionCollisionOnly);
	// BlueprintThreadSafe on these accessors lets them be called from thread-safe Blueprint
	// functions, such as those that run during a parallel animation update. It is a marker for the
	// Blueprint compiler and adds no locking of its own.
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static bool GetBoneSubdivisionCollisionOnly(const FBounzelPhysicsReference& BounzelPhysics);

	/** BoneConstraintSubdivisionCount */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetBoneConstraintSubdivisionCount(const FBounzelPhysicsReference& BounzelPhysics,
		int32 BoneConstraintSubdivisionCount);
	// The paired setter takes the same int32, so a count read here can be kept and handed back
	// later to restore it.
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static int32 GetBoneConstraintSubdivisionCount(const FBounzelPhysicsReference& BounzelPhysics);

	/** A runtime scalar: takes effect at the next evaluation without a rebuild. */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetBoneConstraintSubdivisionFeedbackScale(const FBounzelPhysicsReference&
																				  BounzelPhysics,
		float BoneConstraintSubdivisionFeedbackScale);
	// Being pure, it is read when the consuming node executes. A consumer wired after
	// SetBoneConstraintSubdivisionFeedbackScale therefore reads after that call, while a value
	// stored in a variable earlier stays what it was.
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static float GetBoneConstraintSubdivisionFeedbackScale(const FBounzelPhysicsReference& BounzelPhysics);

	/** TeleportDistanceThreshold */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetTeleportDistanceThreshold(const FBounzelPhysicsReference& BounzelPhysics,
		float TeleportDistanceThreshold);
	// Distance and rotation have separate thresholds with separate accessors, so code that saves
	// and restores the teleport settings has to handle both pairs.
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static float GetTeleportDistanceThreshold(const FBounzelPhysicsReference& BounzelPhysics);

	/** TeleportRotationThreshold */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetTeleportRotationThreshold(const FBounzelPhysicsReference& BounzelPhysics,
		float TeleportRotationThreshold);
	// Like the other plain getters, it returns a bare value with no success flag, so the result
	// alone can't tell a caller whether the reference led to a node. Where that matters, check the
	// result of the conversion that produced the reference first.
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static float GetTeleportRotationThreshold(const FBounzelPhysicsReference& BounzelPhysics);

	/** Gravity */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetGravity(const FBounzelPhysicsReference& BounzelPhysics, FVector Gravity);
	// Returns a copy of the vector. Halving a returned (0, 0, -980) gives (0, 0, -490) in the
	// graph only; the node gets the new vector when it is passed to SetGravity, which takes all
	// three components at once.
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FVector GetGravity(const FBounzelPhysicsReference& BounzelPhysics);

	/** EnableWind */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetEnableWind(const FBounzelPhysicsReference& BounzelPhysics, bool bEnableWind);
	// Reads only the on/off switch. The strength factor has its own pair, so a graph that wants to
	// know how wind is set up has to read this and GetWindScale.
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static bool GetEnableWind(const FBounzelPhysicsReference& BounzelPhysics);

	/** WindScale */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetWindScale(const FBounzelPhysicsReference& BounzelPhysics, float WindScale);
	// A plain multiplier without the switch: a non-zero scale here doesn't by itself mean that
	// wind is enabled, which GetEnableWind reports.
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static float GetWindScale(const FBounzelPhysicsReference& BounzelPhysics);

	/** AllowWorldCollision */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetAllowWorldCollision(const FBounzelPhysicsReference& BounzelPhysics,
		bool bAllowWorldCollision);
	// Concerns collision with the world only. Whether limits are shared between nodes is read
	// through the Shared Collision accessors further down.
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static bool GetAllowWorldCollision(const FBounzelPhysicsReference& BounzelPhysics);

	/** NeedWarmUp */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetNeedWarmUp(const FBounzelPhysicsReference& BounzelPhysics, bool bNeedWarmUp);
	/** NeedWarmUp */
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static bool GetNeedWarmUp(const FBounzelPhysicsReference& BounzelPhysics);

	/** LimitsDataAsset */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetLimitsDataAsset(const FBounzelPhysicsReference& BounzelPhysics,
		UBounzelPhysicsLimitsDataAsset* LimitsDataAsset);
	/** LimitsDataAsset */
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static UBounzelPhysicsLimitsDataAsset* GetLimitsDataAsset(const FBounzelPhysicsReference& BounzelPhysics);

	/** Set whether this node acts as a shared collision source */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics|Shared Collision", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetSharedCollisionSource(const FBounzelPhysicsReference& BounzelPhysics,
		bool bSharedCollisionSource);
	// The providing side of sharing. The bar in the category text nests these functions in a
	// Shared Collision submenu under Bounzel Physics in the Blueprint menu.
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics|Shared Collision", meta = (BlueprintThreadSafe))
	static bool GetSharedCollisionSource(const FBounzelPhysicsReference& BounzelPhysics);

	/** Set whether to use shared collision limits from other BounzelPhysics nodes */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics|Shared Collision", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetUseSharedCollision(const FBounzelPhysicsReference& BounzelPhysics,
		bool bUseSharedCollision);
	// The receiving side of sharing, held apart from the source flag. To learn a node's whole
	// role, read both flags together with the group tag.
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics|Shared Collision", meta = (BlueprintThreadSafe))
	static bool GetUseSharedCollision(const FBounzelPhysicsReference& BounzelPhysics);

	/** Set the group tag for shared collision */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics|Shared Collision", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetSharedCollisionGroupTag(const FBounzelPhysicsReference& BounzelPhysics,
		FGameplayTag SharedCollisionGroupTag);
	// Returns a single tag, unlike the containers used as node filters elsewhere in this class, so
	// a node names at most one group. A tag that was never set comes back as the empty tag, which
	// FGameplayTag::IsValid reports as false.
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics|Shared Collision", meta = (BlueprintThreadSafe))
	static FGameplayTag GetSharedCollisionGroupTag(const FBounzelPhysicsReference& BounzelPhysics);

	/** Set RootBone */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetRootBoneName(const FBounzelPhysicsReference& BounzelPhysics,
		const FName& RootBoneName);
	/** Get RootBone */
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FName GetRootBoneName(const FBounzelPhysicsReference& BounzelPhysics);

	/** Set ExcludeBones */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static FBounzelPhysicsReference SetExcludeBoneNames(const FBounzelPhysicsReference& BounzelPhysics,
		const TArray<FName>& ExcludeBoneNames);
	/** Get ExcludeBones */
	UFUNCTION(BlueprintPure, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static TArray<FName> GetExcludeBoneNames(const FBounzelPhysicsReference& BounzelPhysics);
	/** Add ExternalForce */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, AdvancedDisplay = "bIsOneShot"))
	static bool AddExternalForce(const FBounzelPhysicsReference& BounzelPhysics,
		UPARAM(ref) FInstancedStruct& ExternalForce, UObject* Owner, bool bIsOneShot = false);

	/** Add ExternalForce With ExecResult */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, ExpandEnumAsExecs = "ExecResult"))
	static FBounzelPhysicsReference AddExternalForceWithExecResult(EBounzelPhysicsAccessExternalForceResult& ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, UPARAM(ref) FInstancedStruct& ExternalForce, UObject* Owner);

	/** Add ExternalForces to SkeletalMeshComponent */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static bool AddExternalForcesToComponent(USkeletalMeshComponent* MeshComp,
		UPARAM(ref) TArray<FInstancedStruct>& ExternalForces, UObject* Owner, const FGameplayTagContainer& FilterTags,
		bool bFilterExactMatch = false, bool bIsOneShot = false);

	/** Remove ExternalForces from SkeletalMeshComponent (by Owner) */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static bool RemoveExternalForcesFromComponent(USkeletalMeshComponent* MeshComp, UObject* Owner,
		const FGameplayTagContainer& FilterTags, bool bFilterExactMatch = false);

	/** Get ExternalForceParameter int */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, ExpandEnumAsExecs = "ExecResult"))
	static int32 GetExternalForceIntProperty(EBounzelPhysicsAccessExternalForceResult& ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName);
	/** Set ExternalForceParameter int */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, ExpandEnumAsExecs = "ExecResult"))
	static FBounzelPhysicsReference SetExternalForceIntProperty(EBounzelPhysicsAccessExternalForceResult& ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName, int32 Value);

	/** Get ExternalForceParameter float */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, ExpandEnumAsExecs = "ExecResult"))
	static float GetExternalForceFloatProperty(EBounzelPhysicsAccessExternalForceResult& ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName);
	/** Set ExternalForceParameter float */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, ExpandEnumAsExecs = "ExecResult"))
	static FBounzelPhysicsReference SetExternalForceFloatProperty(EBounzelPhysicsAccessExternalForceResult& ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName, float Value);

	/** Get ExternalForceParameter bool */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, ExpandEnumAsExecs = "ExecResult"))
	static bool GetExternalForceBoolProperty(EBounzelPhysicsAccessExternalForceResult& ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName);
	/** Set ExternalForceParameter bool */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, ExpandEnumAsExecs = "ExecResult"))
	static FBounzelPhysicsReference SetExternalForceBoolProperty(EBounzelPhysicsAccessExternalForceResult& ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName, bool Value);

	/** Get ExternalForceParameter Vector */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, ExpandEnumAsExecs = "ExecResult"))
	static FVector GetExternalForceVectorProperty(EBounzelPhysicsAccessExternalForceResult& ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName);
	// The force is found by its index and the property by its name when the call runs, so a
	// misspelt name or a stale index can't be caught when the graph compiles. Wire the NotValid
	// pin to notice it. An index also says nothing about which force it stands for once the list
	// of forces has changed.
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, ExpandEnumAsExecs = "ExecResult"))
	static FBounzelPhysicsReference SetExternalForceVectorProperty(EBounzelPhysicsAccessExternalForceResult& ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName, FVector Value);

	/** Get ExternalForceParameter Rotator */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, ExpandEnumAsExecs = "ExecResult"))
	static FRotator GetExternalForceRotatorProperty(EBounzelPhysicsAccessExternalForceResult& ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName);
	// Replaces the rotator as a whole. To turn only the yaw, read the current value with the
	// getter, change that one angle and write all three back. FRotator's constructor takes pitch,
	// yaw, roll in that order, so FRotator(0, 90, 0) is a quarter turn of yaw.
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, ExpandEnumAsExecs = "ExecResult"))
	static FBounzelPhysicsReference SetExternalForceRotatorProperty(EBounzelPhysicsAccessExternalForceResult&
																		ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName, FRotator Value);

	/** Get ExternalForceParameter Transform */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, ExpandEnumAsExecs = "ExecResult"))
	static FTransform GetExternalForceTransformProperty(EBounzelPhysicsAccessExternalForceResult& ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName);
	// Writes rotation, translation and scale together. A transform built from a location alone
	// carries an identity rotation and a scale of one, and these would replace whatever the
	// property held; begin with the value from the getter to keep the other parts.
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, ExpandEnumAsExecs = "ExecResult"))
	static FBounzelPhysicsReference SetExternalForceTransformProperty(EBounzelPhysicsAccessExternalForceResult&
																		  ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName, FTransform Value);

	/** Get ExternalForceParameter Wildcard */
	UFUNCTION(BlueprintCallable, CustomThunk, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, ExpandEnumAsExecs = "ExecResult", CustomStructureParam = "Value"))
	static void GetExternalForceWildcardProperty(EBounzelPhysicsAccessExternalForceResult& ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName, int32& Value);
	// CustomThunk stops the header tool from generating the function the Blueprint VM calls, so it
	// is declared by hand, and its name must be exec followed by the function's name. The thunk
	// has to take its parameters off the VM stack in the order they are declared above: result,
	// reference, index, name, value. Reordering them in the UFUNCTION means changing the thunk in
	// step. The int32 is only a placeholder, which CustomStructureParam turns into a pin of any
	// type.
	DECLARE_FUNCTION(execGetExternalForceWildcardProperty);

	/** Set ExternalForceParameter Wildcard */
	UFUNCTION(BlueprintCallable, CustomThunk, Category = "Bounzel Physics",
		meta = (BlueprintThreadSafe, ExpandEnumAsExecs = "ExecResult", CustomStructureParam = "Value"))
	static void SetExternalForceWildcardProperty(EBounzelPhysicsAccessExternalForceResult& ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName,
		const int32& Value);
	// The setter needs its own hand-declared thunk for the same reason. Its value is a const
	// reference, which makes the pin an input, while the getter's non-const reference makes an
	// output; dropping the const would turn the pin round.
	DECLARE_FUNCTION(execSetExternalForceWildcardProperty);

	// The wildcard pair's work on a value pin given by its property and value address (PinProperty null for an
	// unconnected pin): copies between the pin and the force's property of the same type.
	static void GetExternalForceWildcardPropertyGeneric(EBounzelPhysicsAccessExternalForceResult& ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName,
		const FProperty* PinProperty, void* PinValue);
	// Takes the value as const void* because it only reads the pin, whereas the getter writes
	// through its pointer. The address carries no type, so PinProperty must describe exactly the
	// value stored there: a mismatched pair would make the copy read the wrong bytes. Neither
	// function of this pair is a UFUNCTION, since reflection can't expose FProperty or void
	// pointers as parameters; that is why the thunks stand between Blueprint and them.
	static void SetExternalForceWildcardPropertyGeneric(EBounzelPhysicsAccessExternalForceResult& ExecResult,
		const FBounzelPhysicsReference& BounzelPhysics, int32 ExternalForceIndex, FName PropertyName,
		const FProperty* PinProperty, const void* PinValue);

	/** Get current alpha (input) from the first matched BounzelPhysics node in the component. */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static bool GetAlphaFromComponent(USkeletalMeshComponent* MeshComp, float& OutAlpha,
		const FGameplayTagContainer& FilterTags, bool bFilterExactMatch = false);

	/**
	 * Set alpha (input) to all BounzelPhysics nodes in the component (and linked/post-process instances).
	 * This is intended for AnimNotifyState usage.
	 */
	UFUNCTION(BlueprintCallable, Category = "Bounzel Physics", meta = (BlueprintThreadSafe))
	static bool SetAlphaToComponent(USkeletalMeshComponent* MeshComp, float Alpha,
		const FGameplayTagContainer& FilterTags, bool bFilterExactMatch = false);
};
