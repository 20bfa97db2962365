/*
 * Defines process-wide engine state and the test for running on the game thread.
 */
#include "CoreGlobals.h"
#include "Misc/OutputDevice.h"

#include <thread>

uint64 GFrameCounter = 0;
bool GIsEditor = true;
bool GIsAutomationTesting = false;
FOutputDeviceRedirector* GLog = FOutputDeviceRedirector::Get();
ITransaction* GUndo = nullptr;
bool GIsTransacting = false;

namespace
{
	// Captured during static initialisation, so the thread that runs the initialisers counts as
	// the game thread.
	const std::thread::id GGameThreadId = std::this_thread::get_id();
}

bool IsInGameThread()
{
	return std::this_thread::get_id() == GGameThreadId;
}
