// Anim classes' node properties, node handles, and a node driven inside its anim instance.
#include "AnimGraphTestTypes.h"
#include "AnimTestWorld.h"
#include "Animation/AnimClassInterface.h"
#include "Testing/AnimNodeTestRunner.h"
#include "Testing/TestAnimBlueprintClass.h"
#include "UObject/UnrealType.h"

class AnimNodeReferenceTest : public FAnimTestWorld
{
};

TEST_F(AnimNodeReferenceTest, HandlesReachTheNodesOfTheInstanceInGraphOrder)
{
	EXPECT_EQ(IAnimClassInterface::GetFromClass(UAnimInstance::StaticClass()), nullptr);
	EXPECT_EQ(IAnimClassInterface::GetFromClass(AActor::StaticClass()), nullptr);
	// Only the class a Blueprint compiles to knows its graph's nodes.
	EXPECT_EQ(IAnimClassInterface::GetFromClass(UTestAnimInstance::StaticClass()), nullptr);
	UClass* const BlueprintClass = FTestAnimBlueprintClass::Get(UTestAnimInstance::StaticClass());
	const IAnimClassInterface* AnimClass = IAnimClassInterface::GetFromClass(BlueprintClass);
	ASSERT_NE(AnimClass, nullptr);
	ASSERT_EQ(AnimClass->GetAnimNodeProperties().Num(), 2);
	EXPECT_EQ(AnimClass->GetAnimNodeProperties()[0]->GetFName(), FName(TEXT("First")));

	USkeletalMeshComponent* Component = SpawnMeshActor(MakeChainMesh());
	Component->SetAnimInstanceClass(BlueprintClass);
	UTestAnimInstance* Instance = Cast<UTestAnimInstance>(Component->GetAnimInstance());
	ASSERT_NE(Instance, nullptr);
	EXPECT_EQ(Instance->GetSkelMeshComponent(), Component);

	const FAnimNodeReference Handle(Instance, 1);
	EXPECT_EQ(Handle.GetAnimNodePtr<FAnimNode_TestLift>(), &Instance->Second);
	EXPECT_EQ(Handle.GetAnimNodePtr<FAnimNode_SkeletalControlBase>(), &Instance->Second);
	int32 NumCalls = 0;
	Handle.CallAnimNodeFunction<FAnimNode_TestLift>(TEXT("SetSpeed"), [&NumCalls](FAnimNode_TestLift& Node)
	{
		Node.Speed = 3.f;
		++NumCalls;
	});
	EXPECT_EQ(Instance->Second.Speed, 3.f);

	// A handle to nothing calls nothing (it logs a warning naming the context instead).
	const FAnimNodeReference Nothing(Instance, 2);
	Nothing.CallAnimNodeFunction<FAnimNode_TestLift>(TEXT("SetSpeed"),
		[&NumCalls](FAnimNode_TestLift&) { ++NumCalls; });
	EXPECT_EQ(NumCalls, 1);

	EAnimNodeReferenceConversionResult Result = EAnimNodeReferenceConversionResult::Failed;
	const FTestLiftReference Typed = FAnimNodeReference::ConvertToType<FTestLiftReference>(Handle, Result);
	EXPECT_EQ(Result, EAnimNodeReferenceConversionResult::Succeeded);
	EXPECT_EQ(Typed.GetAnimNodePtr<FAnimNode_TestLift>(), &Instance->Second);
	FAnimNodeReference::ConvertToType<FTestLiftReference>(Nothing, Result);
	EXPECT_EQ(Result, EAnimNodeReferenceConversionResult::Failed);
}

TEST_F(AnimNodeReferenceTest, ANodeInsideTheAnimInstanceIsDrivenThere)
{
	USkeletalMeshComponent* Component = SpawnMeshActor(MakeChainMesh());
	Component->SetAnimInstanceClass(UTestAnimInstance::StaticClass());
	UTestAnimInstance* Instance = Cast<UTestAnimInstance>(Component->GetAnimInstance());
	Instance->First.Bone.BoneName = TEXT("bone_01");
	FAnimNodeTestRunner Runner(World);
	const int32 Index = Runner.AddNode(Component, Instance->First);
	EXPECT_EQ(Runner.GetAnimInstance(Index), Instance);
	Runner.Initialize();
	Runner.RunFrames(2, 0.5f, EAnimNodeTestThreading::WorkerThreads);
	EXPECT_EQ(Instance->First.NumEvaluations, 2);
	EXPECT_TRUE(Component->GetBoneLocation(TEXT("bone_01")).Equals(FVector(0.0, 0.0, 20.0)));
}
