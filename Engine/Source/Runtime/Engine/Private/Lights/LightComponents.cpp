/*
 * Sets constructor defaults for lights, such as shadows on and colour temperature off.
 */
#include "Components/DirectionalLightComponent.h"
#include "Components/LightComponent.h"
#include "Components/LightComponentBase.h"
#include "Components/PointLightComponent.h"

ULightComponentBase::ULightComponentBase() : bTransmission(false), CastShadows(true)
{
}

ULightComponent::ULightComponent() : bUseTemperature(false)
{
}

UPointLightComponent::UPointLightComponent() : bUseInverseSquaredFalloff(true)
{
}

UDirectionalLightComponent::UDirectionalLightComponent()
{
	// Runs after the base constructors and so replaces the intensity they leave.
	Intensity = 10.0f;
}
