#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "VandelSaveClient.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/SCompoundWidget.h"

class SHorizontalBox;
class STextBlock;
class SVerticalBox;
class SWindow;

/**
 * The save manager: the .sav files of one category side by side, in a local save folder (the project's or the
 * installed game client's) and on the server under a scope (public, or the chunk's). Local files are uploaded, server
 * files downloaded or deleted; one plain status line reports each outcome.
 */
class SVandelSaveWindow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SVandelSaveWindow)
		{
		}
		SLATE_ARGUMENT(FString, ChunkId)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs);

	/** Opens the one standalone save manager of this editor, or brings it to the front when it is open already. */
	static void OpenStandaloneWindow(const FString& ChunkId);

private:
	using FOptionPtr = TSharedPtr<FString>;

	static constexpr const TCHAR* NoLauncherFolderText = TEXT("未设置 LOCALAPPDATA，无法定位启动器存档目录");

	static FString CategoryLabel(const FString& Key);
	static FString ScopeLabel(const FString& ScopeId);

	/** The selected location's save folder; empty when the location cannot be found on this machine. */
	FString LocalRoot() const;
	FString CurrentScopeId() const;
	/** The folder of a category in the selected location; empty when the location cannot be found. */
	FString CategoryDir(const FString& Key) const;

	TSharedRef<SWidget> MakeCategoryBar();
	TSharedRef<SWidget> MakeListPanel(const FText& Title, const FLinearColor& TitleColor,
		const FLinearColor& Background, const TSharedRef<SWidget>& Selector, const TSharedRef<SVerticalBox>& Rows);
	TSharedRef<SWidget> MakeLocationCombo();
	TSharedRef<SWidget> MakeScopeCombo();

	void RefreshLocal();
	void RefreshServer();
	void RebuildLocal();
	void RebuildRemote();

	FReply OnUploadClicked(int32 Index);
	FReply OnDownloadClicked(int32 Index);
	FReply OnDeleteClicked(int32 Index);
	/** Sends one local file to Scope and UploadCategory: those of the click, kept for the questions that follow it. */
	void DoUpload(const FString& LocalPath, const FString& RemoteName, bool bOverwrite, int32 RenameAttempt,
		const FString& Scope, const FString& UploadCategory);
	void OpenCaptureWindow();
	void SetStatus(const FString& Text);

	FString ServerUrl;
	FString ChunkId;
	FString Category = TEXT("light");
	bool bLauncher = false;
	TArray<FString> LocalFiles;
	TArray<FVandelSaveFile> RemoteFiles;
	FString Status;
	TSharedPtr<SVerticalBox> LocalBox;
	TSharedPtr<SVerticalBox> RemoteBox;
	TSharedPtr<STextBlock> StatusText;
	TSharedPtr<SComboBox<FOptionPtr>> ScopeCombo;
	TSharedPtr<SComboBox<FOptionPtr>> LocationCombo;
	TSharedPtr<SHorizontalBox> CategoryBar;
	TArray<FOptionPtr> ScopeOptions;
	TArray<FOptionPtr> LocationOptions;

	/** The scope and category that RemoteFiles was listed for: the row actions act there, whatever is selected now. */
	FString RemoteScope;
	FString RemoteCategory;
	/** Counts server list requests; only the reply to the latest one is shown. */
	int32 ServerListSerial = 0;

	static TWeakPtr<SWindow> StandaloneWindow;
};
