/*
 * Implements the table of collision responses, one byte for each of 32 channels, and defines the
 * shared rule sets for attaching and detaching. The setters report whether they changed anything.
 */
#include "Engine/EngineTypes.h"

// A table made without arguments blocks on every channel.
FCollisionResponseContainer::FCollisionResponseContainer() : FCollisionResponseContainer(ECR_Block)
{
}

FCollisionResponseContainer::FCollisionResponseContainer(ECollisionResponse DefaultResponse)
{
	SetAllChannels(DefaultResponse);
}

bool FCollisionResponseContainer::SetResponse(ECollisionChannel Channel, ECollisionResponse NewResponse)
{
	// The comparison has to precede the write, or the change would go unnoticed. Channel indexes
	// the array directly and must be below 32.
	const bool bChanged = EnumArray[Channel] != NewResponse;
	EnumArray[Channel] = static_cast<uint8>(NewResponse);
	return bChanged;
}

bool FCollisionResponseContainer::SetAllChannels(ECollisionResponse NewResponse)
{
	bool bChanged = false;
	for (uint8& Response : EnumArray)
	{
		// The accumulated flag remembers a difference on any channel while the loop still writes
		// them all.
		bChanged |= Response != NewResponse;
		Response = static_cast<uint8>(NewResponse);
	}
	return bChanged;
}

FCollisionResponseContainer FCollisionResponseContainer::CreateMinContainer(const FCollisionResponseContainer& A,
	const FCollisionResponseContainer& B)
{
	FCollisionResponseContainer Result;
	for (int32 Channel = 0; Channel < 32; ++Channel)
	{
		// Responses rise from ignore through overlap to block, so the minimum is the weaker one:
		// block against overlap gives overlap.
		Result.EnumArray[Channel] = FMath::Min(A.EnumArray[Channel], B.EnumArray[Channel]);
	}
	return Result;
}

bool FCollisionResponseContainer::operator==(const FCollisionResponseContainer& Other) const
{
	for (int32 Channel = 0; Channel < 32; ++Channel)
	{
		if (EnumArray[Channel] != Other.EnumArray[Channel])
		{
			return false;
		}
	}
	return true;
}

const FCollisionResponseContainer& FCollisionResponseContainer::GetDefaultResponseContainer()
{
	// Created on first use and then shared by reference.
	static const FCollisionResponseContainer Default;
	return Default;
}

FAttachmentTransformRules FAttachmentTransformRules::KeepRelativeTransform(EAttachmentRule::KeepRelative, false);
FAttachmentTransformRules FAttachmentTransformRules::KeepWorldTransform(EAttachmentRule::KeepWorld, false);
// Location and rotation snap to the target, while scale keeps its world value.
FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetNotIncludingScale(EAttachmentRule::SnapToTarget,
	EAttachmentRule::SnapToTarget, EAttachmentRule::KeepWorld, false);
FAttachmentTransformRules FAttachmentTransformRules::SnapToTargetIncludingScale(EAttachmentRule::SnapToTarget, false);

FDetachmentTransformRules FDetachmentTransformRules::KeepRelativeTransform(EDetachmentRule::KeepRelative, true);
FDetachmentTransformRules FDetachmentTransformRules::KeepWorldTransform(EDetachmentRule::KeepWorld, true);
