// Refused: too few arguments to function
// CollectGarbage's KeepFlags has no default.
#include "CoreMinimal.h"
#include "UObject/UObjectGlobals.h"

void CollectWithoutFlags()
{
	CollectGarbage();
}
