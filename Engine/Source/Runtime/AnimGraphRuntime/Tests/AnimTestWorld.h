// A game world with skeletal mesh actors for anim node tests.
#pragma once

#include "Animation/SkeletalMeshActor.h"
#include "Components/SkeletalMeshComponent.h"
#include "Engine/World.h"
#include "Testing/TestSkeletalMeshBuilder.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

class FAnimTestWorld : public testing::Test
{
protected:
	void SetUp() override { World = UWorld::CreateWorld(EWorldType::Game, false); }

	void TearDown() override
	{
		World->DestroyWorld(false);
		CollectGarbage(RF_NoFlags);
	}

	// root -> spine -> neck -> head, ten units apart along Z; LOD 1 drops the head.
	static USkeletalMesh* MakeChainMesh()
	{
		return FTestSkeletalMeshBuilder()
			.AddBone(TEXT("root"), NAME_None, FTransform::Identity)
			.AddChain(TEXT("bone"), TEXT("root"), 3, FVector(0.0, 0.0, 10.0))
			.AddSocket(TEXT("tip"), TEXT("bone_03"), FTransform(FVector(0.0, 0.0, 5.0)))
			.RemoveBonesAtLOD(1, {TEXT("bone_03")})
			.Build();
	}

	USkeletalMeshComponent* SpawnMeshActor(USkeletalMesh* Mesh, const FVector& Location = FVector::ZeroVector)
	{
		ASkeletalMeshActor* Actor = World->SpawnActor<ASkeletalMeshActor>(Location, FRotator::ZeroRotator);
		Actor->GetSkeletalMeshComponent()->SetSkeletalMesh(Mesh);
		return Actor->GetSkeletalMeshComponent();
	}

	UWorld* World = nullptr;
};
