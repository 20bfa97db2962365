// Opens a block of Windows SDK includes. Nothing clashes with the engine's names here, so there is nothing to do.
