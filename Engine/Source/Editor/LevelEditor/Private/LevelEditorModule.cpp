/*
 * Tracks open level viewports and builds each one with its client and engine viewport.
 * FLevelEditorViewports::Open creates the widget, configures its client and adds it to the
 * module's list. That list holds weak pointers, so whoever opened a viewport decides how long it
 * lives.
 */
#include "LevelEditor.h"

#include "Modules/ModuleManager.h"
#include "SLevelViewport.h"
#include "Testing/LevelEditorViewports.h"
#include "UnrealClient.h"

TSharedPtr<SLevelViewport> FLevelEditorModule::GetFirstActiveLevelViewport()
{
	for (const TWeakPtr<SLevelViewport>& Viewport : Viewports)
	{
		// Pin yields null for a destroyed viewport, so expired entries are skipped and may stay in
		// the list.
		if (const TSharedPtr<SLevelViewport> Open = Viewport.Pin())
		{
			return Open;
		}
	}
	return nullptr;
}

TSharedPtr<IAssetViewport> FLevelEditorModule::GetFirstActiveViewport()
{
	return GetFirstActiveLevelViewport();
}

void SLevelViewport::Construct(const FArguments& InArgs)
{
	// Must come first: the base class sets up Client, which is dereferenced below.
	SEditorViewport::Construct(SEditorViewport::FArguments());
	ActiveViewport = MakeShared<FViewport>(nullptr);
	// The client gets a raw pointer; ActiveViewport keeps the ownership.
	Client->Viewport = ActiveViewport.Get();
}

FViewport* SLevelViewport::GetActiveViewport()
{
	return ActiveViewport.Get();
}

FLevelEditorViewportClient& SLevelViewport::GetLevelViewportClient() const
{
	// The unchecked cast holds because MakeEditorViewportClient creates exactly this client type.
	return static_cast<FLevelEditorViewportClient&>(*Client);
}

TSharedRef<FEditorViewportClient> SLevelViewport::MakeEditorViewportClient()
{
	return MakeShared<FLevelEditorViewportClient>();
}

TSharedRef<SLevelViewport> FLevelEditorViewports::Open(ELevelViewportType ViewportType, const FVector& Location)
{
	const TSharedRef<SLevelViewport> Viewport = SNew(SLevelViewport);
	FLevelEditorViewportClient& Client = Viewport->GetLevelViewportClient();
	Client.SetViewportType(ViewportType);
	Client.SetViewLocation(Location);
	// Stored weakly, so a caller that drops the returned reference closes the viewport.
	FModuleManager::LoadModuleChecked<FLevelEditorModule>(TEXT("LevelEditor")).Viewports.Add(Viewport);
	return Viewport;
}

void FLevelEditorViewports::CloseAll()
{
	// Checked first so that cleaning up does not load the module.
	if (FModuleManager::Get().IsModuleLoaded(TEXT("LevelEditor")))
	{
		FModuleManager::GetModuleChecked<FLevelEditorModule>(TEXT("LevelEditor")).Viewports.Empty();
	}
}

IMPLEMENT_MODULE(FLevelEditorModule, LevelEditor)
