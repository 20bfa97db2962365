#pragma once

#include "CoreMinimal.h"
#include "MaterialTypes.h"
#include "Materials/MaterialRenderProxy.h"
