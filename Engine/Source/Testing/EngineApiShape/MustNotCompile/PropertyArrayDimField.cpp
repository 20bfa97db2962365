// Refused: .ArrayDim. is private within this context
// A property's static array size is read through GetArrayDim: the field is the engine's own.
#include "CoreMinimal.h"
#include "UObject/UnrealType.h"

int32 CountElements(const FProperty& Property)
{
	return Property.ArrayDim;
}
