#pragma once

#include "CoreTypes.h"

#include <atomic>

class FOutputDeviceRedirector;
class ITransaction;

// Frames the engine loop has completed. A plain value, as in the engine: only the game thread moves it, at the start
// of a frame, before that frame's animation work is handed to worker threads (which read it) and after the last
// frame's work has been waited for.
extern CORE_API uint64 GFrameCounter;
extern CORE_API bool GIsEditor;
extern CORE_API bool GIsAutomationTesting;
extern CORE_API FOutputDeviceRedirector* GLog;
// The transaction that Modify records objects into while the editor has one open; null otherwise.
extern CORE_API ITransaction* GUndo;
// True while an undo or redo is writing recorded states back into objects.
extern CORE_API bool GIsTransacting;

// The game thread is the thread that loaded Core (the host's main thread).
CORE_API bool IsInGameThread();
