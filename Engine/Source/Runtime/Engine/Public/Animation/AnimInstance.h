#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimInstanceProxy.h"
#include "Templates/UniquePtr.h"
#include "UObject/Object.h"
#include "AnimInstance.generated.h"

class AActor;
class APawn;
class USkeletalMeshComponent;
class USkeleton;

/**
 * Animates a skeletal mesh component (its outer). Anim-graph nodes live in it as reflected struct properties; its
 * proxy is what they see while the frame is updated and evaluated.
 */
UCLASS(Transient, Blueprintable, BlueprintType)
class ENGINE_API UAnimInstance : public UObject
{
	GENERATED_BODY()

public:
	UAnimInstance();
	virtual ~UAnimInstance() override;

	UPROPERTY(Transient)
	TObjectPtr<USkeleton> CurrentSkeleton = nullptr;

	USkeletalMeshComponent* GetSkelMeshComponent() const;
	USkeletalMeshComponent* GetOwningComponent() const { return GetSkelMeshComponent(); }
	AActor* GetOwningActor() const;
	APawn* TryGetPawnOwner() const;
	virtual UWorld* GetWorld() const override;

	// Game thread: binds the proxy to the component, then runs NativeInitializeAnimation.
	void InitializeAnimation(bool bInDeferRootNodeInitialization = false);
	// Game thread: the per-frame part before nodes update (proxy capture, NativeUpdateAnimation).
	void UpdateAnimation(float DeltaSeconds, bool bNeedsValidRootMotion, bool bInIsBeingAnimated = true);
	void UninitializeAnimation();

	virtual void NativeInitializeAnimation() {}
	virtual void NativeUpdateAnimation(float DeltaSeconds) {}
	virtual void NativeBeginPlay() {}

	template <typename T = FAnimInstanceProxy>
	T& GetProxyOnGameThread()
	{
		return static_cast<T&>(GetProxy());
	}
	template <typename T = FAnimInstanceProxy>
	const T& GetProxyOnGameThread() const
	{
		return static_cast<const T&>(const_cast<UAnimInstance*>(this)->GetProxy());
	}
	template <typename T = FAnimInstanceProxy>
	T& GetProxyOnAnyThread()
	{
		return static_cast<T&>(GetProxy());
	}
	template <typename T = FAnimInstanceProxy>
	const T& GetProxyOnAnyThread() const
	{
		return static_cast<const T&>(const_cast<UAnimInstance*>(this)->GetProxy());
	}
	const FBoneContainer& GetRequiredBones() const { return GetProxyOnAnyThread().GetRequiredBones(); }

	// Curve values set for the current frame.
	float GetCurveValue(FName CurveName) const;
	bool GetCurveValue(FName CurveName, float& OutValue) const;
	bool GetCurveValueWithDefault(FName CurveName, float DefaultValue, float& OutValue);
	void AddCurveValue(const FName& CurveName, float Value);

protected:
	// Subclasses with their own proxy type create it here.
	virtual FAnimInstanceProxy* CreateAnimInstanceProxy();

private:
	FAnimInstanceProxy& GetProxy();

	TUniquePtr<FAnimInstanceProxy> Proxy;
	TMap<FName, float> CurveValues;
};
