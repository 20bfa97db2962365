// Anim notify base classes: names, containing assets and the base handlers.
#include "AnimNotifyTestTypes.h"
#include "Testing/StandInAnimNotifyCalls.h"
#include "Animation/AnimSequence.h"
#include "Components/SkeletalMeshComponent.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

// Drives one notify and one notify state through their names, containing assets and handlers. The
// notify is created inside the sequence and the state is not, which decides the asset each
// reports. The handlers are then called directly, and counters kept per object show how many calls
// got as far as the base class.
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
	// With no mesh the override returns before Super, so the base count stays 0; the next call
	// passes a mesh and raises it to 1.
	Ping->Notify(nullptr, Sequence, FAnimNotifyEventReference());
	EXPECT_EQ(FStandInAnimNotifyCalls::GetNumBaseNotifyCalls(*Ping), 0);
	Ping->Notify(Mesh, Sequence, FAnimNotifyEventReference(Sequence));
	EXPECT_EQ(FStandInAnimNotifyCalls::GetNumBaseNotifyCalls(*Ping), 1);

	Span->NotifyBegin(Mesh, Sequence, 1.f, FAnimNotifyEventReference());
	Span->NotifyTick(Mesh, Sequence, 0.1f, FAnimNotifyEventReference());
	Span->NotifyTick(Mesh, Sequence, 0.1f, FAnimNotifyEventReference());
	Span->NotifyEnd(Mesh, Sequence, FAnimNotifyEventReference());
	EXPECT_EQ(FStandInAnimNotifyCalls::GetNumBaseBeginCalls(*Span), 1);
	EXPECT_EQ(FStandInAnimNotifyCalls::GetNumBaseTickCalls(*Span), 2);
	EXPECT_EQ(FStandInAnimNotifyCalls::GetNumBaseEndCalls(*Span), 1);
}
