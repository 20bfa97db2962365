@echo off
:wait
tasklist /FI "IMAGENAME eq UnrealEditor.exe" 2>nul | find /I "UnrealEditor.exe" >nul
if not errorlevel 1 ( timeout /t 2 /nobreak >nul & goto wait )
start "" "{EDITOR}" "{PROJECT}"
