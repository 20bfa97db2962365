// Refused: .DWORD. does not name a type
// The Windows SDK's <dpapi.h> needs the Windows types of <windows.h>, which Windows/WindowsHWrapper.h brings.
#include "CoreMinimal.h"
#include "Windows/AllowWindowsPlatformTypes.h"
#include <dpapi.h>
#include "Windows/HideWindowsPlatformTypes.h"
