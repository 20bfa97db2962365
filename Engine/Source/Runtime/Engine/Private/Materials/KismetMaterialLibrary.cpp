/*
 * Creates dynamic material instances and chooses the object that owns them.
 */
#include "Kismet/KismetMaterialLibrary.h"

#include "Materials/MaterialInstanceDynamic.h"
#include "UObject/Package.h"

UMaterialInstanceDynamic* UKismetMaterialLibrary::CreateDynamicMaterialInstance(UObject* WorldContextObject,
	UMaterialInterface* Parent, FName OptionalName, EMIDCreationFlags CreationFlags)
{
	if (!Parent)
	{
		return nullptr;
	}
	// The transient package owns the instance when the flag asks for it, or when there is no
	// context object.
	UObject* Outer = EnumHasAnyFlags(CreationFlags, EMIDCreationFlags::Transient) || !WorldContextObject
		? static_cast<UObject*>(GetTransientPackage())
		: WorldContextObject;
	return UMaterialInstanceDynamic::Create(Parent, Outer, OptionalName);
}
