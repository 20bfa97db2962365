/*
 * Builds each light actor around a single light component that is also its root. Point, spot and
 * rect lights hold that component in a typed member as well as in LightComponent, so both must
 * keep pointing to the same object.
 */
#include "Components/DirectionalLightComponent.h"
#include "Components/PointLightComponent.h"
#include "Components/RectLightComponent.h"
#include "Components/SkyLightComponent.h"
#include "Components/SpotLightComponent.h"
#include "Engine/DirectionalLight.h"
#include "Engine/PointLight.h"
#include "Engine/RectLight.h"
#include "Engine/SkyLight.h"
#include "Engine/SpotLight.h"

APointLight::APointLight()
{
	// Saved actors find their subobjects by this name, so changing it would lose their stored
	// component settings.
	PointLightComponent = CreateDefaultSubobject<UPointLightComponent>(TEXT("LightComponent0"));
	LightComponent = PointLightComponent.Get();
	RootComponent = LightComponent.Get();
}

ASpotLight::ASpotLight()
{
	SpotLightComponent = CreateDefaultSubobject<USpotLightComponent>(TEXT("LightComponent0"));
	LightComponent = SpotLightComponent.Get();
	RootComponent = LightComponent.Get();
}

ARectLight::ARectLight()
{
	RectLightComponent = CreateDefaultSubobject<URectLightComponent>(TEXT("LightComponent0"));
	LightComponent = RectLightComponent.Get();
	RootComponent = LightComponent.Get();
}

ADirectionalLight::ADirectionalLight()
{
	// No typed member here: LightComponent alone holds the directional component.
	LightComponent = CreateDefaultSubobject<UDirectionalLightComponent>(TEXT("LightComponent0"));
	RootComponent = LightComponent.Get();
}

ASkyLight::ASkyLight()
{
	LightComponent = CreateDefaultSubobject<USkyLightComponent>(TEXT("SkyLightComponent0"));
	RootComponent = LightComponent.Get();
}
