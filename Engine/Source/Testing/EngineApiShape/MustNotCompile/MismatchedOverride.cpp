// Refused: marked .override., but does not override
// An override of an older form of an engine virtual names no virtual of the engine's class.
#include "CoreMinimal.h"
#include "Animation/AnimNotifies/AnimNotify.h"

class UOldFormNotify : public UAnimNotify
{
	virtual void Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation) override;
};
