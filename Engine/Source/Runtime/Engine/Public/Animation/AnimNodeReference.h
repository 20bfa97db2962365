#pragma once

#include "CoreMinimal.h"
#include "Animation/AnimNodeBase.h"
#include "EngineLogs.h"
#include "Templates/Function.h"
#include "UObject/Class.h"
#include "AnimNodeReference.generated.h"

class UAnimInstance;

UENUM(BlueprintType)
enum class EAnimNodeReferenceConversionResult : uint8
{
	Failed = 0,
	Succeeded = 1,
};

/** A handle to a node of an anim instance, as Blueprints pass nodes around. */
USTRUCT(BlueprintType)
struct ENGINE_API FAnimNodeReference
{
	GENERATED_BODY()

	FAnimNodeReference() = default;
	// The node held by the Index-th node property of the instance's class; nothing when there is no such node.
	FAnimNodeReference(UAnimInstance* InAnimInstance, int32 InIndex);

	template <typename FNodeType>
	FNodeType* GetAnimNodePtr() const
	{
		return AnimNode && AnimNodeStruct && AnimNodeStruct->IsChildOf(FNodeType::StaticStruct())
			? static_cast<FNodeType*>(AnimNode)
			: nullptr;
	}

	template <typename FNodeType>
	FNodeType& GetAnimNode() const
	{
		FNodeType* Node = GetAnimNodePtr<FNodeType>();
		check(Node);
		return *Node;
	}

	/**
	 * Calls InFunction with the node when this handle holds a node of FNodeType (or derived); otherwise logs one
	 * warning naming InContext and does nothing.
	 */
	template <typename FNodeType>
	void CallAnimNodeFunction(const TCHAR* InContext, TFunctionRef<void(FNodeType&)> InFunction) const
	{
		if (FNodeType* Node = GetAnimNodePtr<FNodeType>())
		{
			InFunction(*Node);
			return;
		}
		UE_LOG(LogAnimation, Warning, TEXT("%s called on an invalid context or with an invalid type"), InContext);
	}

	/**
	 * A handle of the derived type ReferenceType (which names its node type as FInternalNodeType) when this handle's
	 * struct is that node type or derived from it; the node itself may be null. Never logs.
	 */
	template <typename ReferenceType>
	static ReferenceType ConvertToType(const FAnimNodeReference& InReference,
		EAnimNodeReferenceConversionResult& OutResult)
	{
		using FNodeType = typename ReferenceType::FInternalNodeType;
		ReferenceType Result;
		OutResult = EAnimNodeReferenceConversionResult::Failed;
		if (InReference.AnimNodeStruct && InReference.AnimNodeStruct->IsChildOf(FNodeType::StaticStruct()))
		{
			Result.AnimNode = InReference.AnimNode;
			Result.AnimNodeStruct = InReference.AnimNodeStruct;
			OutResult = EAnimNodeReferenceConversionResult::Succeeded;
		}
		return Result;
	}

	FAnimNode_Base* GetAnimNodeBase() const { return AnimNode; }
	UScriptStruct* GetAnimNodeStruct() const { return AnimNodeStruct; }

protected:
	FAnimNode_Base* AnimNode = nullptr;
	UScriptStruct* AnimNodeStruct = nullptr;
};
