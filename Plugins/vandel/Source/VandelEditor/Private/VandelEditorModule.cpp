/*
 * Hooks the plug-in's windows into the editor's Window menu and play tool bar, and takes those
 * hooks out again at shut-down. Start-up only registers callbacks: the menu entries are added when
 * the tool-menu system calls back, and the tool-bar button is added by that callback or by the
 * main frame's creation event, whichever first finds the tool bar. The entries' actions hold a raw
 * pointer to the module, so they are tagged with it as owner and removed before it goes.
 */
#include "VandelEditorModule.h"

#include "Brushes/SlateImageBrush.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "Interfaces/IMainFrameModule.h"
#include "MainWindow/VandelEditorWindows.h"
#include "MainWindow/VandelPluginResources.h"
#include "Modules/ModuleManager.h"
#include "Styling/AppStyle.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "ToolMenus.h"
#include "VandelChunkTools.h"
#include "VandelPackager.h"
#include "VandelUploader.h"

#define LOCTEXT_NAMESPACE "FVandelEditorModule"

namespace
{
	const FName MainFrameModuleName(TEXT("MainFrame"));
	const FName WindowMenuName(TEXT("LevelEditor.MainMenu.Window"));
	const FName PlayToolBarName(TEXT("LevelEditor.LevelEditorToolBar.PlayToolBar"));
	const FName ToolBarSectionName(TEXT("Vandel"));
	const FName ToolbarStyleSetName(TEXT("VandelToolbarStyle"));
	const FName ToolbarIconName(TEXT("VandelIcon"));

	/** Puts every chunk label back to AlwaysCook when a packaging job still runs as the module goes. */
	void RestoreCookScopeOfRunningJob()
	{
		if (!FVandelPackager::IsPackaging())
		{
			return;
		}
		// The job's done callback, which would put the other chunks' labels back, is code of this module.
		FVandelPackager::ReleaseDoneCallback();
		FString RestoreLog;
		if (!FVandelChunkTools::SetCookScope(FVandelPackager::GetCurrentChunkId(), true, RestoreLog))
		{
			UE_LOG(LogTemp, Error, TEXT("[Vandel] %s"), *RestoreLog);
		}
	}
}

FVandelEditorModule::FVandelEditorModule() : Windows(MakeShared<FVandelEditorWindows>())
{
}

void FVandelEditorModule::StartupModule()
{
	UToolMenus::RegisterStartupCallback(
		FSimpleMulticastDelegate::FDelegate::CreateRaw(this, &FVandelEditorModule::RegisterMenus));
	// The main frame is used only when it is already loaded, so LoadModuleChecked just returns it
	// here. Otherwise the handle stays invalid and ShutdownModule has nothing to remove.
	if (FModuleManager::Get().IsModuleLoaded(MainFrameModuleName))
	{
		IMainFrameModule& MainFrame = FModuleManager::LoadModuleChecked<IMainFrameModule>(MainFrameModuleName);
		MainFrameCreatedHandle =
			MainFrame.OnMainFrameCreationFinished().AddRaw(this, &FVandelEditorModule::AddToolbarButton);
	}
}

void FVandelEditorModule::ShutdownModule()
{
	// The handle is valid only when start-up subscribed. The main frame may also have been
	// unloaded before this module, and GetModuleChecked would then assert.
	if (MainFrameCreatedHandle.IsValid() && FModuleManager::Get().IsModuleLoaded(MainFrameModuleName))
	{
		FModuleManager::GetModuleChecked<IMainFrameModule>(MainFrameModuleName)
			.OnMainFrameCreationFinished()
			.Remove(MainFrameCreatedHandle);
		MainFrameCreatedHandle.Reset();
	}
	UToolMenus::UnRegisterStartupCallback(this);
	if (FModuleManager::Get().IsModuleLoaded(TEXT("ToolMenus")) && UToolMenus::IsToolMenuUIEnabled())
	{
		// Finds the menu entries and the button by the owner that FToolMenuOwnerScoped set while
		// they were added. Left in place, they would call into a destroyed module when clicked.
		UToolMenus::UnregisterOwner(this);
	}
	Windows->CloseAll();
	// The packaging panel's file-selection handler is code of this module, which is about to go.
	FVandelUploader::SetSelectFilesDelegate(FOnVandelSelectFiles());
	RestoreCookScopeOfRunningJob();
}

void FVandelEditorModule::RegisterMenus()
{
	FToolMenuOwnerScoped OwnerScoped(this);
	if (UToolMenu* WindowMenu = UToolMenus::Get()->FindMenu(WindowMenuName))
	{
		FToolMenuSection& Section =
			WindowMenu->FindOrAddSection(TEXT("VandelSection"), LOCTEXT("VandelSectionLabel", "Vandel"));
		Section.AddMenuEntry(TEXT("OpenVandel"), LOCTEXT("OpenVandelLabel", "Vandel"),
			LOCTEXT("OpenVandelTooltip", "打开 Vandel 工具窗口（打包上传 / 资源库）"), FSlateIcon(),
			FUIAction(FExecuteAction::CreateRaw(this, &FVandelEditorModule::OpenMainWindow)));
		Section.AddMenuEntry(TEXT("OpenVandelSaves"), LOCTEXT("OpenVandelSavesLabel", "Vandel 存档管理"),
			LOCTEXT("OpenVandelSavesTooltip", "存档管理：左本地 / 右服务器（公共存档 / 角色 chunk），可上传/下载/删除"),
			FSlateIcon(), FUIAction(FExecuteAction::CreateRaw(this, &FVandelEditorModule::OpenSaveWindow)));
	}
	// The tool bar may not exist yet when the menus are registered; the main frame's creation
	// event then adds the button later.
	if (UToolMenus::Get()->FindMenu(PlayToolBarName))
	{
		AddToolbarButton(nullptr, false);
	}
}

void FVandelEditorModule::AddToolbarButton(TSharedPtr<SWindow> RootWindow, bool bIsRunningStartupDialog)
{
	UToolMenus* ToolMenus = UToolMenus::TryGet();
	UToolMenu* PlayToolBar = ToolMenus ? ToolMenus->FindMenu(PlayToolBarName) : nullptr;
	// Both the menu callback and the main frame's event can get here, so the section doubles as
	// the mark that the button exists and the second call returns. A missing tool bar leaves no
	// mark, so a later call can still add the button.
	if (!UToolMenus::IsToolMenuUIEnabled() || !PlayToolBar || PlayToolBar->FindSection(ToolBarSectionName))
	{
		return;
	}
	FToolMenuOwnerScoped OwnerScoped(this);
	FToolMenuSection& Section = PlayToolBar->AddSection(ToolBarSectionName, FText::GetEmpty());

	// The style set is tried once per editor session, also when that try failed.
	static const bool bStyleRegistered = RegisterToolbarStyle();
	// When the icon file is missing, the button is still added, with the editor's own window icon.
	const FSlateIcon Icon = bStyleRegistered ? FSlateIcon(ToolbarStyleSetName, ToolbarIconName)
											 : FSlateIcon(FAppStyle::GetAppStyleSetName(), TEXT("Icons.Window"));
	Section.AddEntry(FToolMenuEntry::InitToolBarButton(TEXT("OpenVandel"),
		FUIAction(FExecuteAction::CreateRaw(this, &FVandelEditorModule::OpenMainWindow)),
		LOCTEXT("VandelToolbarLabel", "Vandel"),
		LOCTEXT("VandelToolbarTooltip", "打开 Vandel 工具窗口（打包上传 / 资源库）"), Icon));
}

bool FVandelEditorModule::RegisterToolbarStyle()
{
	const FString IconPath = GetPluginResourcePath(VandelIconFileName);
	if (!IFileManager::Get().FileExists(*IconPath))
	{
		return false;
	}
	// Registered for the rest of the editor session, so the set is never released.
	FSlateStyleSet* const Style = new FSlateStyleSet(ToolbarStyleSetName);
	// The image resource is named by the file path, and the brush below is built with the same
	// path, so both refer to one resource.
	FSlateApplication::Get().GetRenderer()->GenerateDynamicImageResource(FName(*IconPath));
	Style->Set(ToolbarIconName, new FSlateImageBrush(IconPath, VandelIconSize, FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)));
	FSlateStyleRegistry::RegisterSlateStyle(*Style);
	return true;
}

void FVandelEditorModule::OpenMainWindow()
{
	Windows->OpenMainWindow();
}

void FVandelEditorModule::OpenSaveWindow()
{
	Windows->OpenSaveWindow();
}

#undef LOCTEXT_NAMESPACE

IMPLEMENT_MODULE(FVandelEditorModule, VandelEditor)
