/*
 * Collects the class's animation node properties on first request and then serves the cached list,
 * with a lock guarding the check and the fill.
 */
#include "Animation/AnimBlueprintGeneratedClass.h"

#include "Animation/AnimNodeBase.h"
#include "Misc/ScopeLock.h"
#include "UObject/UnrealType.h"

const TArray<FStructProperty*>& UAnimBlueprintGeneratedClass::GetAnimNodeProperties() const
{
	FScopeLock Lock(&AnimNodePropertiesLock);
	if (!AnimNodeProperties.IsSet())
	{
		TArray<FStructProperty*> Properties;
		// The iterator also visits superclasses by default, so inherited nodes are included.
		for (TFieldIterator<FStructProperty> It(this); It; ++It)
		{
			if (It->Struct && It->Struct->IsChildOf(FAnimNode_Base::StaticStruct()))
			{
				Properties.Add(*It);
			}
		}
		AnimNodeProperties = MoveTemp(Properties);
	}
	return AnimNodeProperties.GetValue();
}
