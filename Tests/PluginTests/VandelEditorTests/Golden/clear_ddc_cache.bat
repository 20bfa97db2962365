@echo off
set "ZEN_ACTIVE=0"
tasklist /FI "IMAGENAME eq zenserver.exe" 2>nul | find /I "zenserver.exe" >nul
if not errorlevel 1 set "ZEN_ACTIVE=1"
title Vandel 清理DDC缓存
echo ============================================
echo  Vandel DDC 清理  (本窗口会显示删除进度)
echo ============================================
echo [1/6] 等待编辑器退出(避免占用 DDC)...
set /a _N=30
:wait
tasklist /FI "IMAGENAME eq UnrealEditor.exe" 2>nul | find /I "UnrealEditor.exe" >nul
if errorlevel 1 goto editor_gone
timeout /t 2 /nobreak >nul
set /a _N-=1
if %_N% gtr 0 ( echo    编辑器仍在运行, 继续等待^(%_N% 次剩余^)... & goto wait )
echo [警告] 等待超时, 仍继续删除(被占用的文件会跳过)
:editor_gone
echo [2/6] 删除上次 cook 产物 (Saved/Cooked)...
rmdir /s /q "{SAVED}\Cooked"
echo [3/6] 删除 Saved/DerivedDataCache...
rmdir /s /q "{SAVED}\DerivedDataCache"
echo [4/6] 删除本工程文件 DDC (^<项目^>/DerivedDataCache)...
rmdir /s /q "{PROJECT_DIR}\DerivedDataCache"
echo [5/6] 删除旧版残留文件 DDC...
for /d %%D in ("{LOCALAPPDATA}\UnrealEngine\*") do rmdir /s /q "%%D\DerivedDataCache"
rmdir /s /q "{LOCALAPPDATA}\UnrealEngine\DerivedDataCache"
echo [6/7] 校验删除结果...
timeout /t 2 /nobreak >nul
if exist "{PROJECT_DIR}\DerivedDataCache\*" (echo   [X] 工程DDC 仍有内容!) else (echo   [OK] 工程DDC 已清空)
rmdir /s /q "{PROJECT_DIR}\DerivedDataCache" 2>nul
if exist "{SAVED}\Cooked\*" (echo   [X] Saved/Cooked 仍有内容!) else (echo   [OK] Saved/Cooked 已清空)
rmdir /s /q "{SAVED}\Cooked" 2>nul
if exist "{SAVED}\DerivedDataCache\*" (echo   [X] Saved/DDC 仍有内容!) else (echo   [OK] Saved/DDC 已清空)
rmdir /s /q "{SAVED}\DerivedDataCache" 2>nul
echo [7/7] 清理完成(空目录已尝试移除, 不影响 cook)。编辑器未自动重开, 请需要时手动打开。
echo.
echo 本窗口 8 秒后自动关闭...
timeout /t 8 /nobreak >nul
