// Properties made from pin types: the members of user-defined structs and the variables of Blueprints.
#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphPin.h"

class UStruct;

namespace UE::Engine::Private
{
	/** One member as authored: its property name, the name its author typed, its pin type and default value text. */
	struct FAuthoredMember
	{
		FName Name;
		FString AuthoredName;
		FName Category;
		FName SubCategory;
		UObject* SubCategoryObject = nullptr;
		EPinContainerType ContainerType = EPinContainerType::None;
		FString DefaultValue;
	};

	/**
	 * Adds a property per member to Owner, of its pin type (string, name, int, int64, real, byte, enum, struct, and
	 * arrays of them); a member of another type is left out with a warning.
	 */
	void AddMemberProperties(UStruct* Owner, const TArray<FAuthoredMember>& Members);

	/** Sets the members' default values, from their text forms, in Container (a default instance or object). */
	void ImportDefaultValues(const UStruct* Owner, void* Container, const TArray<FAuthoredMember>& Members);
}
