#include "Saves/SVandelSaveWindow.h"

void SVandelSaveWindow::Construct(const FArguments& InArgs)
{
	ChunkId = InArgs._ChunkId;
}
