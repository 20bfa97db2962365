// Anim notify base classes: names, containing assets and the base handlers.
#include "AnimNotifyTestTypes.h"
#include "Animation/AnimSequence.h"
#include "Components/SkeletalMeshComponent.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

TEST(AnimNotifyTest, NamesContainingAssetsAndBaseHandlers)
{
	UAnimSequence* Sequence = NewObject<UAnimSequence>();
	UAnimNotify_TestPing* Ping = NewObject<UAnimNotify_TestPing>(Sequence);
	UAnimNotifyState_TestSpan* Span = NewObject<UAnimNotifyState_TestSpan>();
	EXPECT_EQ(Ping->GetNotifyName(), TEXT("TestPing"));
	EXPECT_EQ(Span->GetNotifyName(), TEXT("TestSpan"));
	EXPECT_EQ(Ping->GetContainingAsset(), Sequence);
	EXPECT_EQ(Span->GetContainingAsset(), nullptr);

	USkeletalMeshComponent* Mesh = NewObject<USkeletalMeshComponent>();
	Ping->Notify(nullptr, Sequence, FAnimNotifyEventReference());
	EXPECT_EQ(Ping->StandInNumBaseNotifyCalls, 0);
	Ping->Notify(Mesh, Sequence, FAnimNotifyEventReference(Sequence));
	EXPECT_EQ(Ping->StandInNumBaseNotifyCalls, 1);

	Span->NotifyBegin(Mesh, Sequence, 1.f, FAnimNotifyEventReference());
	Span->NotifyTick(Mesh, Sequence, 0.1f, FAnimNotifyEventReference());
	Span->NotifyTick(Mesh, Sequence, 0.1f, FAnimNotifyEventReference());
	Span->NotifyEnd(Mesh, Sequence, FAnimNotifyEventReference());
	EXPECT_EQ(Span->StandInNumBaseBeginCalls, 1);
	EXPECT_EQ(Span->StandInNumBaseTickCalls, 2);
	EXPECT_EQ(Span->StandInNumBaseEndCalls, 1);
}
