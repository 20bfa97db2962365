/*
 * Overrides the physics alpha of a mesh component during a notify window and puts the earlier
 * value back afterwards. NotifyBegin stores the current alpha in SavedAlphas before applying the
 * resolved one, NotifyTick applies it again, and NotifyEnd restores the stored value. With an
 * alpha of 0.8 and a constant of 0.2, the component goes from 0.8 to 0.2 and back to 0.8.
 */
#include "AnimNotifies/AnimNotifyState_BounzelPhysicsSetAlpha.h"

#include "AnimNotifies/BounzelPhysicsNotifyHelpers.h"
#include "Animation/AnimInstance.h"
#include "Animation/AnimSequenceBase.h"
#include "BounzelPhysicsLibrary.h"
#include "Components/SkeletalMeshComponent.h"

UAnimNotifyState_BounzelPhysicsSetAlpha::UAnimNotifyState_BounzelPhysicsSetAlpha()
{
#if WITH_EDITORONLY_DATA
	NotifyColor = FColor(80, 200, 255, 255);
#endif
}

FString UAnimNotifyState_BounzelPhysicsSetAlpha::GetNotifyName_Implementation() const
{
	return TEXT("BZ: Set Alpha");
}

float UAnimNotifyState_BounzelPhysicsSetAlpha::ResolveAlpha(USkeletalMeshComponent* MeshComp,
	UAnimSequenceBase* Animation) const
{
	// The default stands when the curve cannot be read: no component, no curve name or no anim
	// instance.
	float Alpha = Source == EBounzelPhysicsSetAlphaSource::Constant ? ConstantAlpha : DefaultAlphaIfNoCurve;
	if (Source != EBounzelPhysicsSetAlphaSource::Constant && MeshComp && !CurveName.IsNone())
	{
		if (UAnimInstance* AnimInstance = MeshComp->GetAnimInstance())
		{
			AnimInstance->GetCurveValueWithDefault(CurveName, DefaultAlphaIfNoCurve, Alpha);
		}
	}
	return FMath::Max(FMath::Min(Alpha, 1.0f), 0.0f);
}

void UAnimNotifyState_BounzelPhysicsSetAlpha::NotifyBegin(USkeletalMeshComponent* MeshComp,
	UAnimSequenceBase* Animation, float TotalDuration, const FAnimNotifyEventReference& EventReference)
{
	if (!MeshComp)
	{
		return;
	}
	// Saved per component: two meshes in the same window must each get their own alpha back.
	for (auto It = SavedAlphas.CreateIterator(); It; ++It)
	{
		// Keys are weak, so entries of destroyed components are dropped here; removing through the
		// iterator keeps the loop valid.
		if (!It->Key.IsValid())
		{
			It.RemoveCurrent();
		}
	}
	float SavedAlpha = 0.0f;
	// Must run before the alpha is set below, or the override itself would be saved as the value
	// to restore.
	if (UBounzelPhysicsLibrary::GetAlphaFromComponent(MeshComp, SavedAlpha, FilterTags, bFilterExactMatch))
	{
		SavedAlphas.Add(MeshComp, SavedAlpha);
	}
	else
	{
		// No alpha was read, so a value left from an earlier window must not be restored at the
		// end.
		SavedAlphas.Remove(MeshComp);
	}
	UBounzelPhysicsLibrary::SetAlphaToComponent(MeshComp, ResolveAlpha(MeshComp, Animation), FilterTags,
		bFilterExactMatch);
	Super::NotifyBegin(MeshComp, Animation, TotalDuration, EventReference);
}

void UAnimNotifyState_BounzelPhysicsSetAlpha::NotifyTick(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
	float FrameDeltaTime, const FAnimNotifyEventReference& EventReference)
{
	if (!MeshComp)
	{
		return;
	}
	// Re-applied on every tick so that a curve is followed frame by frame.
	UBounzelPhysicsLibrary::SetAlphaToComponent(MeshComp, ResolveAlpha(MeshComp, Animation), FilterTags,
		bFilterExactMatch);
	Super::NotifyTick(MeshComp, Animation, FrameDeltaTime, EventReference);
}

void UAnimNotifyState_BounzelPhysicsSetAlpha::NotifyEnd(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
	const FAnimNotifyEventReference& EventReference)
{
	if (!MeshComp)
	{
		return;
	}
	float SavedAlpha = 0.0f;
	// Taking the entry out of the map means one saved value is restored only once; without an
	// entry, the alpha is left as it is.
	if (SavedAlphas.RemoveAndCopyValue(MeshComp, SavedAlpha))
	{
		UBounzelPhysicsLibrary::SetAlphaToComponent(MeshComp, SavedAlpha, FilterTags, bFilterExactMatch);
	}
	Super::NotifyEnd(MeshComp, Animation, EventReference);
}

#if WITH_EDITOR
void UAnimNotifyState_BounzelPhysicsSetAlpha::ValidateAssociatedAssets()
{
	const UAnimSequenceBase* Animation = Cast<UAnimSequenceBase>(GetContainingAsset());
	// An empty name matters only for the Curve source, since a constant alpha never reads it.
	if (Animation && Source == EBounzelPhysicsSetAlphaSource::Curve && CurveName.IsNone())
	{
		BounzelPhysicsNotify::ReportAssetWarning(*Animation,
			NSLOCTEXT("AnimNotify", "BounzelPhysicsSetAlpha_CurveNameEmpty",
				" AnimNotifyState(BounzelPhysics_SetAlpha) CurveName is empty in {0}"));
	}
}
#endif
