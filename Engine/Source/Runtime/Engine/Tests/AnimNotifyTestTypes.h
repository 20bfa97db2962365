// Notifies for the anim notify tests.
#pragma once

#include "Animation/AnimNotifies/AnimNotify.h"
#include "Animation/AnimNotifies/AnimNotifyState.h"
#include "AnimNotifyTestTypes.generated.h"

// Gives the tests a notify that forwards to its base handler only when a mesh component is passed,
// and a notify state that inherits its handlers unchanged.
UCLASS()
class UAnimNotify_TestPing : public UAnimNotify
{
	GENERATED_BODY()

public:
	virtual void Notify(USkeletalMeshComponent* MeshComp, UAnimSequenceBase* Animation,
		const FAnimNotifyEventReference& EventReference) override
	{
		if (MeshComp)
		{
			Super::Notify(MeshComp, Animation, EventReference);
		}
	}
};

UCLASS()
class UAnimNotifyState_TestSpan : public UAnimNotifyState
{
	GENERATED_BODY()
};
