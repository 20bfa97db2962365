/*
 * Ties an animation instance to the skeletal mesh component that is its outer and drives the proxy
 * that holds its working data. InitializeAnimation and UpdateAnimation refresh the proxy before
 * they call the native hooks, so a hook sees current data. Curve values are kept by name in a map.
 */
#include "Animation/AnimInstance.h"

#include "Components/SkeletalMeshComponent.h"
#include "Engine/SkeletalMesh.h"
#include "GameFramework/Actor.h"
#include "GameFramework/Pawn.h"

UAnimInstance::UAnimInstance() = default;

UAnimInstance::~UAnimInstance() = default;

FAnimInstanceProxy* UAnimInstance::CreateAnimInstanceProxy()
{
	return new FAnimInstanceProxy(this);
}

FAnimInstanceProxy& UAnimInstance::GetProxy()
{
	// A call before InitializeAnimation is allowed: it gets a proxy that knows its instance but
	// has no component yet.
	if (!Proxy)
	{
		Proxy.Reset(CreateAnimInstanceProxy());
	}
	return *Proxy;
}

USkeletalMeshComponent* UAnimInstance::GetSkelMeshComponent() const
{
	// The cast gives null when the outer is some other object, which is why the methods built on
	// this one test for null.
	return Cast<USkeletalMeshComponent>(GetOuter());
}

AActor* UAnimInstance::GetOwningActor() const
{
	const USkeletalMeshComponent* Component = GetSkelMeshComponent();
	return Component ? Component->GetOwner() : nullptr;
}

APawn* UAnimInstance::TryGetPawnOwner() const
{
	return Cast<APawn>(GetOwningActor());
}

UWorld* UAnimInstance::GetWorld() const
{
	const USkeletalMeshComponent* Component = GetSkelMeshComponent();
	return Component ? Component->GetWorld() : nullptr;
}

void UAnimInstance::InitializeAnimation(bool bInDeferRootNodeInitialization)
{
	const USkeletalMeshComponent* Component = GetSkelMeshComponent();
	const USkeletalMesh* Mesh = Component ? Component->GetSkeletalMeshAsset() : nullptr;
	CurrentSkeleton = Mesh ? Mesh->GetSkeleton() : nullptr;
	GetProxy().Initialize(this);
	NativeInitializeAnimation();
}

void UAnimInstance::UpdateAnimation(float DeltaSeconds, bool bNeedsValidRootMotion, bool bInIsBeingAnimated)
{
	GetProxy().PreUpdate(this, DeltaSeconds);
	NativeUpdateAnimation(DeltaSeconds);
}

void UAnimInstance::UninitializeAnimation()
{
	GetProxy().Uninitialize(this);
}

float UAnimInstance::GetCurveValue(FName CurveName) const
{
	float Value = 0.f;
	GetCurveValue(CurveName, Value);
	return Value;
}

// OutValue stays untouched when the curve is missing; both the returning overload and
// GetCurveValueWithDefault rely on that.
bool UAnimInstance::GetCurveValue(FName CurveName, float& OutValue) const
{
	const float* Found = CurveValues.Find(CurveName);
	if (Found)
	{
		OutValue = *Found;
	}
	return Found != nullptr;
}

bool UAnimInstance::GetCurveValueWithDefault(FName CurveName, float DefaultValue, float& OutValue)
{
	// With a default of 0.5 and no such curve, OutValue ends as 0.5 and the result is false.
	OutValue = DefaultValue;
	return GetCurveValue(CurveName, OutValue);
}

void UAnimInstance::AddCurveValue(const FName& CurveName, float Value)
{
	// A repeated name replaces the stored value; nothing is summed.
	CurveValues.FindOrAdd(CurveName) = Value;
}
