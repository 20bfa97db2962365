#pragma once

// The editor's shell around the plug-ins: the editor engine, the Slate application, the menu system and the main frame.
void StartEditorShell();
void CreateMainFrame();
void ShutdownEditorShell();
