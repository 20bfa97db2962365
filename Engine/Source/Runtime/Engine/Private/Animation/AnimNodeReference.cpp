/*
 * Resolves an index in the class's list of node properties to the node's address inside an
 * instance, together with its struct type.
 */
#include "Animation/AnimNodeReference.h"

#include "Animation/AnimClassInterface.h"
#include "Animation/AnimInstance.h"
#include "UObject/UnrealType.h"

FAnimNodeReference::FAnimNodeReference(UAnimInstance* InAnimInstance, int32 InIndex)
{
	const IAnimClassInterface* AnimClass =
		InAnimInstance ? IAnimClassInterface::GetFromClass(InAnimInstance->GetClass()) : nullptr;
	// A null instance, a class without the interface or an index out of range leaves the members
	// at their defaults.
	if (!AnimClass || !AnimClass->GetAnimNodeProperties().IsValidIndex(InIndex))
	{
		return;
	}
	const FStructProperty* Property = AnimClass->GetAnimNodeProperties()[InIndex];
	AnimNode = Property->ContainerPtrToValuePtr<FAnimNode_Base>(InAnimInstance);
	AnimNodeStruct = Property->Struct;
}
