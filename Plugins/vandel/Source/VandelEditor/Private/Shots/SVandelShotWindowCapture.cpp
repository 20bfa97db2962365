// The screenshot window's capture of the active viewport.
#include "Shots/SVandelShotWindow.h"

bool SVandelShotWindow::CaptureScreenshot()
{
	return false;
}
