// Engine, AnimGraphRuntime and DeveloperSettings symbols the plug-ins use, in the engine's form.
#include "EngineApiShape.h"

#include "CoreMinimal.h"
#include "Animation/AnimClassInterface.h"
#include "Animation/AnimInstance.h"
#include "Animation/AnimInstanceProxy.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/AnimNotifies/AnimNotify.h"
#include "Animation/AnimNotifies/AnimNotifyState.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"
#include "Components/ActorComponent.h"
#include "Components/MeshComponent.h"
#include "Components/SceneComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/DeveloperSettings.h"
#include "GameFramework/Actor.h"
#include "Interfaces/Interface_BoneReferenceSkeletonProvider.h"
#include "Kismet/GameplayStatics.h"
#include "Subsystems/WorldSubsystem.h"

namespace
{
	// Curves are read on the anim instance; the component has no curve getter.
	template <typename ComponentType>
	concept THasCurveGetter = requires(ComponentType& Component, FName Name, float Default, float& Out) {
		// The call is only tested for validity and never runs. The return type is left open, so a
		// getter with these arguments would match whatever it returns.
		Component.GetCurveValue(Name, Default, Out);
	};
	// The test goes through a template on purpose: there an invalid call makes the concept false,
	// while the same expression written directly on the class would be a compile error.
	static_assert(!THasCurveGetter<USkeletalMeshComponent>, "USkeletalMeshComponent has no GetCurveValue");
	// The default goes before the output argument. This getter is not const while the next one is,
	// so through a const anim instance only the form without a default can be called.
	UE_API_SHAPE(bool (UAnimInstance::*)(FName, float, float&), &UAnimInstance::GetCurveValueWithDefault);
	UE_API_SHAPE(bool (UAnimInstance::*)(FName, float&) const, &UAnimInstance::GetCurveValue);
	// A const component still hands out a mutable instance. The pointer is null while the
	// component has no anim instance, so callers test it first.
	UE_API_SHAPE(UAnimInstance* (USkeletalMeshComponent::*)() const, &USkeletalMeshComponent::GetAnimInstance);

	// The capsule alone of the debug shapes takes no depth priority.
	UE_API_SHAPE(void (FAnimInstanceProxy::*)(const FVector&, float, float, const FRotator&, const FColor&, bool, float,
					 float),
		&FAnimInstanceProxy::AnimDrawDebugCapsule);
	// The int32 between radius and colour is the number of segments. A float passed there would
	// convert without an error, so the order matters.
	UE_API_SHAPE(void (FAnimInstanceProxy::*)(const FVector&, float, int32, const FColor&, bool, float, float,
					 ESceneDepthPriorityGroup),
		&FAnimInstanceProxy::AnimDrawDebugSphere);
	UE_API_SHAPE(void (FAnimInstanceProxy::*)(const FVector&, const FVector&, const FColor&, bool, float, float,
					 ESceneDepthPriorityGroup),
		&FAnimInstanceProxy::AnimDrawDebugLine);
	// The float after the two end points is the arrow head's size, which the line above does not
	// take; the rest of the two lists is the same.
	UE_API_SHAPE(void (FAnimInstanceProxy::*)(const FVector&, const FVector&, float, const FColor&, bool, float, float,
					 ESceneDepthPriorityGroup),
		&FAnimInstanceProxy::AnimDrawDebugDirectionalArrow);
	UE_API_SHAPE(void (FAnimInstanceProxy::*)(const FTransform&, float, const FColor&, bool, float, float,
					 ESceneDepthPriorityGroup),
		&FAnimInstanceProxy::AnimDrawDebugPlane);
	// The message takes a text scale last and has neither a persistence flag nor a lifetime.
	UE_API_SHAPE(void (FAnimInstanceProxy::*)(const FString&, const FVector&, const FColor&, float),
		&FAnimInstanceProxy::AnimDrawDebugInWorldMessage);

	// The reference is to the actor's own set, so copy it before a loop that adds or destroys
	// components.
	UE_API_SHAPE(const TSet<UActorComponent*>& (AActor::*)() const, &AActor::GetComponents);
#if WITH_EDITOR
	// Actor labels exist only in editor builds, so without the guard these two checks would break
	// other builds.
	UE_API_SHAPE(const FString& (AActor::*)(bool) const, &AActor::GetActorLabel);
	UE_API_SHAPE(void (AActor::*)(const FString&, bool), &AActor::SetActorLabel);
#endif
	// The asset comes back as a plain UObject, so a caller that wants a sequence or montage has to
	// cast and allow for null.
	UE_API_SHAPE(UObject* (UAnimNotify::*)() const, &UAnimNotify::GetContainingAsset);
	UE_API_SHAPE(UObject* (UAnimNotifyState::*)() const, &UAnimNotifyState::GetContainingAsset);
	UE_API_SHAPE(void (UMeshComponent::*)(UMaterialInterface*), &UMeshComponent::SetOverlayMaterial);
	// The result is null for a class that is not an anim class.
	UE_API_SHAPE(IAnimClassInterface* (*)(const UClass*), &IAnimClassInterface::GetFromClass);
	// These are property descriptions and not nodes: to reach a node, a property has to be applied
	// to an anim instance of that class.
	UE_API_SHAPE(const TArray<FStructProperty*>& (IAnimClassInterface::*)() const,
		&IAnimClassInterface::GetAnimNodeProperties);

	// The save file's path is the engine's own business.
	template <typename StaticsType>
	concept THasSaveGamePath = requires(const FString& SlotName) { StaticsType::GetSaveGamePath(SlotName); };
	// The concept writes the call on the type itself, so only a static function that accepts an
	// FString would make it true and fail this line.
	static_assert(!THasSaveGamePath<UGameplayStatics>, "UGameplayStatics has no GetSaveGamePath");

	// The virtuals the plug-ins override.
	UE_API_SHAPE_VIRTUAL(UActorComponent, void BeginPlay());
	// The word enum in front of ELevelTick only says what kind of name follows and does not change
	// the parameter's type.
	UE_API_SHAPE_VIRTUAL(UActorComponent,
		void TickComponent(float DeltaTime, enum ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction));
	// An override does not inherit the base's default argument, so it has to repeat the default if
	// callers use the derived type without an argument.
	UE_API_SHAPE_VIRTUAL(UActorComponent, void DestroyComponent(bool bPromoteChildren));
	// The context may be null, so an override tests it before use and passes it on to the parent.
	UE_API_SHAPE_VIRTUAL(UActorComponent, void CreateRenderState_Concurrent(FRegisterComponentContext* Context));
	UE_API_SHAPE_VIRTUAL(USceneComponent, void PostEditComponentMove(bool bFinished));
	UE_API_SHAPE_VIRTUAL(UDeveloperSettings, FName GetCategoryName() const);
	// The struct made by the macro is never instantiated, so these checks hold even where the base
	// is abstract.
	UE_API_SHAPE_VIRTUAL(UTickableWorldSubsystem, void Tick(float DeltaTime));
	UE_API_SHAPE_VIRTUAL(UTickableWorldSubsystem, bool IsTickable() const);
	UE_API_SHAPE_VIRTUAL(UTickableWorldSubsystem, bool IsTickableInEditor() const);
	UE_API_SHAPE_VIRTUAL(UTickableWorldSubsystem, TStatId GetStatId() const);
	// A virtual declared further up the hierarchy can be overridden too, so the check names the
	// class that the plug-ins derive from.
	UE_API_SHAPE_VIRTUAL(UTickableWorldSubsystem, void Deinitialize());
	// The bool is a reference through which the provider tells its caller whether a missing
	// skeleton counts as an error.
	UE_API_SHAPE_VIRTUAL(IBoneReferenceSkeletonProvider,
		USkeleton* GetSkeleton(bool& bInvalidSkeletonIsError, const IPropertyHandle* PropertyHandle));

	// GetNotifyName is a blueprint native event: callers use the plain name, and C++ overrides the
	// _Implementation form.
	UE_API_SHAPE_VIRTUAL(UAnimNotify, FString GetNotifyName_Implementation() const);
	// The event reference is part of the signature. An override that leaves it out would not
	// override this function.
	UE_API_SHAPE_VIRTUAL(UAnimNotify,
		void Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
			const FAnimNotifyEventReference& EventReference));
	UE_API_SHAPE_VIRTUAL(UAnimNotify, void ValidateAssociatedAssets());
	UE_API_SHAPE_VIRTUAL(UAnimNotifyState, FString GetNotifyName_Implementation() const);
	UE_API_SHAPE_VIRTUAL(UAnimNotifyState,
		void NotifyBegin(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation, float TotalDuration,
			const FAnimNotifyEventReference& EventReference));
	// Begin and tick have the same parameter types, and their floats differ in meaning: the whole
	// length of the state there, the time since the last tick here. The end call has no float.
	UE_API_SHAPE_VIRTUAL(UAnimNotifyState,
		void NotifyTick(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation, float FrameDeltaTime,
			const FAnimNotifyEventReference& EventReference));
	UE_API_SHAPE_VIRTUAL(UAnimNotifyState,
		void NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
			const FAnimNotifyEventReference& EventReference));
	UE_API_SHAPE_VIRTUAL(UAnimNotifyState, void ValidateAssociatedAssets());

	// This can run on a worker thread, so an override keeps to the proxy in the context and leaves
	// game objects alone.
	UE_API_SHAPE_VIRTUAL(FAnimNode_Base, void Initialize_AnyThread(const FAnimationInitializeContext& Context));
	UE_API_SHAPE_VIRTUAL(FAnimNode_Base, void CacheBones_AnyThread(const FAnimationCacheBonesContext& Context));
	UE_API_SHAPE_VIRTUAL(FAnimNode_Base, void GatherDebugData(FNodeDebugData& DebugData));
	// In the engine a node answers true here to have ResetDynamics called on it.
	UE_API_SHAPE_VIRTUAL(FAnimNode_Base, bool NeedsDynamicReset() const);
	UE_API_SHAPE_VIRTUAL(FAnimNode_Base, void ResetDynamics(ETeleportType InTeleportType));
	UE_API_SHAPE_VIRTUAL(FAnimNode_Base, bool NeedsOnInitializeAnimInstance() const);
	// Both pointers are to const, so a node can read from the proxy and the instance here but not
	// change them.
	UE_API_SHAPE_VIRTUAL(FAnimNode_Base,
		void OnInitializeAnimInstance(const FAnimInstanceProxy* InProxy, const UAnimInstance* InAnimInstance));
	// PreUpdate is skipped unless this returns true. It runs on the game thread before the update,
	// which makes it the place to copy world data that the worker thread will need.
	UE_API_SHAPE_VIRTUAL(FAnimNode_Base, bool HasPreUpdate() const);
	UE_API_SHAPE_VIRTUAL(FAnimNode_Base, void PreUpdate(const UAnimInstance* InAnimInstance));
	// The base's Update_AnyThread works out the alpha first and calls this only when the control
	// has weight and is valid to evaluate.
	UE_API_SHAPE_VIRTUAL(FAnimNode_SkeletalControlBase, void UpdateInternal(const FAnimationUpdateContext& Context));
	// The output transforms are in component space and have to be sorted by bone index, parents
	// before children, because the base blends them into the pose in that order.
	UE_API_SHAPE_VIRTUAL(FAnimNode_SkeletalControlBase,
		void EvaluateSkeletalControl_AnyThread(FComponentSpacePoseContext& Output,
			TArray<FBoneTransform>& OutBoneTransforms));
	UE_API_SHAPE_VIRTUAL(FAnimNode_SkeletalControlBase,
		bool IsValidToEvaluate(const USkeleton* Skeleton, const FBoneContainer& RequiredBones));
	// Bone references are resolved against the given container and have to be resolved again when
	// the required bones change, as with another level of detail.
	UE_API_SHAPE_VIRTUAL(FAnimNode_SkeletalControlBase,
		void InitializeBoneReferences(const FBoneContainer& RequiredBones));
}
