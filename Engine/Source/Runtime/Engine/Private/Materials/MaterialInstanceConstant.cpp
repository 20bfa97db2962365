/*
 * Changing the parent is a plain pointer assignment with no further work.
 */
#include "Materials/MaterialInstanceConstant.h"

void UMaterialInstanceConstant::SetParentEditorOnly(UMaterialInterface* NewParent, bool RecacheShader)
{
	Parent = NewParent;
}
