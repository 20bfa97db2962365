// The transform widget's modes and coordinate systems.
#pragma once

#include "CoreMinimal.h"

namespace UE::Widget
{
	enum EWidgetMode
	{
		WM_None = -1,
		WM_Translate,
		WM_TranslateRotateZ,
		WM_2D,
		WM_Rotate,
		WM_Scale,
		WM_Max,
	};
}

enum ECoordSystem
{
	COORD_None = -1,
	COORD_World,
	COORD_Local,
	COORD_Parent,
	COORD_Explicit,
	COORD_Max,
};
