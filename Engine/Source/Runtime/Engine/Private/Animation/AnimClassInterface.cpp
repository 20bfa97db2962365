/*
 * Gets a class's animation interface by cross-cast, or null if it has none.
 */
#include "Animation/AnimClassInterface.h"

#include "UObject/Class.h"

IAnimClassInterface* IAnimClassInterface::GetFromClass(const UClass* InClass)
{
	return dynamic_cast<IAnimClassInterface*>(const_cast<UClass*>(InClass));
}
