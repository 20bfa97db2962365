// The panel's chunk status row, asset sync with its file selection and plug-in content row: filled by their own work.
#include "Panel/SVandelPanel.h"

#include "UObject/ObjectSaveContext.h"
#include "Widgets/SNullWidget.h"

void SVandelPanel::CheckSelectedChunkStatus()
{
}

FReply SVandelPanel::OnUploadPendingClicked()
{
	// Handled stops the click from being routed on to parent widgets.
	return FReply::Handled();
}

FReply SVandelPanel::OnDownloadPendingClicked()
{
	return FReply::Handled();
}

void SVandelPanel::OnPackageSaved(const FString& PackageFileName, UPackage* Package, FObjectPostSaveContext Context)
{
}

FReply SVandelPanel::OnUploadUAssetClicked()
{
	return FReply::Handled();
}

FReply SVandelPanel::OnDownloadUAssetClicked()
{
	return FReply::Handled();
}

// Checked and bRemoveExtras are references that nothing here writes, so the caller finds both as
// it passed them in.
void SVandelPanel::OnSelectTransferFiles(EVandelTransferType Type, const TArray<FString>& Files, const FString& ChunkId,
	const TArray<double>& ServerTimes, const TArray<double>& LocalTimes, TArray<bool>& Checked, bool& bRemoveExtras,
	bool bWholeChunk)
{
}

TSharedRef<SWidget> SVandelPanel::BuildPluginContentWidget()
{
	// The null widget is one shared instance that draws nothing and takes up no space; returning
	// it gives the caller a valid reference to put in a slot, which a TSharedRef requires.
	return SNullWidget::NullWidget;
}

void SVandelPanel::RefreshPluginContentState()
{
}

void SVandelPanel::ApplyPluginContentResult(int32 FilesToDownload, int32 ManifestFileCount)
{
}

FReply SVandelPanel::OnDownloadPluginContentClicked()
{
	return FReply::Handled();
}

FReply SVandelPanel::OnBrowsePluginContentClicked()
{
	return FReply::Handled();
}
