@echo off
title Vandel 清理Zen缓存
echo [1/3] 等待编辑器退出...
set /a _N=30
:wait
tasklist /FI "IMAGENAME eq UnrealEditor.exe" 2>nul | find /I "UnrealEditor.exe" >nul
if errorlevel 1 goto zen_go
timeout /t 2 /nobreak >nul
set /a _N-=1
if %_N% gtr 0 ( echo    编辑器仍在运行, 继续等待... & goto wait )
:zen_go
echo [2/3] 停止 zenserver 并删除 Zen 数据...
taskkill /F /IM zenserver.exe >nul 2>&1
timeout /t 2 /nobreak >nul
rmdir /s /q "{LOCALAPPDATA}\UnrealEngine\Common\Zen\Data"
echo [3/3] 清理完成。编辑器未自动重开, 请需要时手动打开。
timeout /t 8 /nobreak >nul
