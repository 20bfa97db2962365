/*
 * Keeps three independent settings: the collision mode, the object's own channel and its response
 * to each channel. The setters only store what they are given, so changing one setting leaves the
 * other two as they were.
 */
#pragma once

#include "CoreMinimal.h"
#include "Engine/EngineTypes.h"
#include "BodyInstance.generated.h"

/** The collision settings of a primitive: whether it collides, as what, and how it answers each channel. */
USTRUCT(BlueprintType)
struct ENGINE_API FBodyInstance
{
	GENERATED_BODY()

	ECollisionEnabled::Type GetCollisionEnabled() const { return CollisionEnabled; }
	void SetCollisionEnabled(ECollisionEnabled::Type NewType) { CollisionEnabled = NewType; }
	ECollisionChannel GetObjectType() const { return ObjectType; }
	void SetObjectType(ECollisionChannel Channel) { ObjectType = Channel; }

	ECollisionResponse GetResponseToChannel(ECollisionChannel Channel) const
	{
		return ResponseToChannels.GetResponse(Channel);
	}
	/* Refers to the member itself, so later Set calls show through it and it must not outlive this
	   struct. */
	const FCollisionResponseContainer& GetResponseToChannels() const { return ResponseToChannels; }
	void SetResponseToChannel(ECollisionChannel Channel, ECollisionResponse NewResponse)
	{
		ResponseToChannels.SetResponse(Channel, NewResponse);
	}
	/* Overwrites the response of each channel, so call it before SetResponseToChannel when setting
	   up exceptions; the other order loses them. */
	void SetResponseToAllChannels(ECollisionResponse NewResponse) { ResponseToChannels.SetAllChannels(NewResponse); }
	void SetResponseToChannels(const FCollisionResponseContainer& NewResponses) { ResponseToChannels = NewResponses; }

private:
	UPROPERTY(EditAnywhere, Category = Custom)
	TEnumAsByte<ECollisionEnabled::Type> CollisionEnabled = ECollisionEnabled::QueryAndPhysics;

	UPROPERTY(EditAnywhere, Category = Custom)
	TEnumAsByte<ECollisionChannel> ObjectType = ECC_WorldStatic;

	UPROPERTY(EditAnywhere, Category = Custom)
	FCollisionResponseContainer ResponseToChannels;
};
