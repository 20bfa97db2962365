/*
 * Stores a camera's sensor and lens settings, deriving the aspect ratio from the sensor size.
 */
#include "CineCameraComponent.h"

#include "Modules/ModuleManager.h"

void UCineCameraComponent::SetFilmback(const FCameraFilmbackSettings& NewFilmback)
{
	Filmback = NewFilmback;
	// Avoids dividing by zero; otherwise the ratio stays as the caller passed it.
	if (Filmback.SensorHeight > 0.f)
	{
		Filmback.SensorAspectRatio = Filmback.SensorWidth / Filmback.SensorHeight;
	}
}

void UCineCameraComponent::SetCurrentFocalLength(float InFocalLength)
{
	CurrentFocalLength = InFocalLength;
}

IMPLEMENT_MODULE(FDefaultModuleImpl, CinematicCamera)
