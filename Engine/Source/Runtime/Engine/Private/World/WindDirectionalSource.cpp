/*
 * Creates the wind component as a default subobject and makes it the root.
 */
#include "Engine/WindDirectionalSource.h"

#include "Components/WindDirectionalSourceComponent.h"

AWindDirectionalSource::AWindDirectionalSource()
{
	Component = CreateDefaultSubobject<UWindDirectionalSourceComponent>(TEXT("WindDirectionalSourceComponent0"));
	RootComponent = Component.Get();
}
