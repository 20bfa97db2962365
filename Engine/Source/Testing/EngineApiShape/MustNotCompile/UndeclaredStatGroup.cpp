// Refused: FStatGroup_STATGROUP_NoSuchGroup
// With stats on, the engine refuses a stat of a group that no header declared.
#include "CoreMinimal.h"
#include "Stats/Stats.h"

DECLARE_CYCLE_STAT_EXTERN(TEXT("Orphan"), STAT_Orphan, STATGROUP_NoSuchGroup, );
