/*
 * Passes a notify's forces on to the physics nodes of a mesh and, in the editor, reports entries
 * left empty. AddForces is the run-time path and ends in UBounzelPhysicsLibrary. ValidateForces is
 * the editor path: it walks the list and calls ReportAssetWarning for an entry without a force.
 * Both leave the notify's own array unchanged.
 */
#include "AnimNotifies/BounzelPhysicsNotifyHelpers.h"

#include "Animation/AnimSequenceBase.h"
#include "BounzelPhysicsLibrary.h"
#include "Logging/MessageLog.h"
#include "Misc/UObjectToken.h"

namespace BounzelPhysicsNotify
{
	void AddForces(USkeletalMeshComponent* MeshComp, const TArray<FInstancedStruct>& Forces, UObject* Owner,
		const FGameplayTagContainer& FilterTags, bool bFilterExactMatch, bool bIsOneShot)
	{
		// Copying an FInstancedStruct copies the struct inside it, so changes to Copies do not
		// reach Forces.
		TArray<FInstancedStruct> Copies = Forces;
		UBounzelPhysicsLibrary::AddExternalForcesToComponent(MeshComp, Copies, Owner, FilterTags, bFilterExactMatch,
			bIsOneShot);
	}

#if WITH_EDITOR
	void ReportAssetWarning(const UAnimSequenceBase& Asset, const FText& Message)
	{
		// The path is inserted untranslated: "No force in {0}" for /Game/Run.Run becomes "No force
		// in /Game/Run.Run".
		const FText Text = FText::Format(Message, FText::AsCultureInvariant(Asset.GetPathName()));
		FMessageLog AssetCheck(TEXT("AssetCheck"));
		AssetCheck.Warning()->AddToken(FUObjectToken::Create(&Asset))->AddToken(FTextToken::Create(Text));
		// The log entry is written either way; only the pop-up depends on GIsEditor.
		if (GIsEditor)
		{
			AssetCheck.Notify(Text, EMessageSeverity::Warning, true);
		}
	}

	void ValidateForces(UObject* ContainingAsset, const TArray<FInstancedStruct>& Forces, const FText& Message)
	{
		// Cast gives null for a null asset as well as for one of another class, so both end
		// without a warning.
		const UAnimSequenceBase* Animation = Cast<UAnimSequenceBase>(ContainingAsset);
		if (!Animation)
		{
			return;
		}
		for (const FInstancedStruct& Force : Forces)
		{
			if (!Force.IsValid())
			{
				// The text names the asset but not the index: a list with two empty entries gives
				// two equal warnings.
				ReportAssetWarning(*Animation, Message);
			}
		}
	}
#endif
}
