#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "VandelTransferTypes.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

class SBox;
class SVandelLoginWidget;
class SVandelPanel;

/**
 * The content of the plug-in's main tool window: the login form until a developer has logged in, then the packaging
 * panel framed by a top bar, two action rows and two thin progress lines. Its timer drives the packager and the
 * uploader while it is open; its actions report in the panel's status line.
 */
class SVandelWindow : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SVandelWindow)
		{
		}
	SLATE_END_ARGS()

	virtual ~SVandelWindow() override;

	void Construct(const FArguments& InArgs);

	void SwitchToLogin();
	void SwitchToPanel();

private:
	EActiveTimerReturnType OnTick(double CurrentTime, float DeltaTime);
	void OnTransferProgress(EVandelTransferType Type, const FString& Subject, float Fraction, const FString& Text);
	bool HasPakForChunk(const FString& ChunkId) const;

	// The rule terms of the action bar, read whenever Slate asks.
	FString GetSelectedChunkId() const;
	bool IsChunkSelected() const;
	bool DoesChunkFolderExist() const;
	bool DoesPakExist() const;
	static bool IsPackagingOrFailed();
	static bool HasPackagingFailed();

	TSharedRef<SWidget> MakeTopBar();
	TSharedRef<SWidget> MakeFirstActionRow();
	TSharedRef<SWidget> MakeSecondActionRow();
	TSharedRef<SWidget> MakePackageButton();
	TSharedRef<SWidget> MakePackagingStatusArea();
	TSharedRef<SWidget> MakePreviewButton();
	TSharedRef<SWidget> MakeScreenshotButton();
	TSharedRef<SWidget> MakeToolBoxButton();
	FReply OnLogoutClicked();

	// Settings dialog, editor restart and cache clearing.
	void OpenSettingsDialog();
	// Pak folder and pack-list shortcuts.
	FReply OnOpenFailedPakFolderClicked();
	FReply OnOpenPakFolderClicked();
	FReply OnOpenPackListClicked();
	// Icon tools.
	FReply OnOpenIconFolderClicked();
	FReply OnUploadIconsClicked();
	void OnIconUploadDone(bool bAnyOk, const FString& Message);
	// Tool box and channel mix.
	FReply OpenToolBox();
	FReply OnMixChannelsClicked();
	FReply OpenSaveManagerFromToolBox();
	// Preview play session.
	FReply OnPreviewClicked();
	// Backup and screenshot windows.
	void OpenBackupWindow();
	void OpenScreenshotWindow();
	FString TakeChunkForWindow() const;
	// Chunk dependency window.
	FReply OnDependencyCheckClicked();

	TSharedPtr<SBox> ContentBox;
	TSharedPtr<SVandelLoginWidget> LoginWidget;
	TSharedPtr<SVandelPanel> Panel;
	bool bPanelShown = false;
	static constexpr int32 NumProgressKinds = 3;
	/** Last fraction reported for the pak upload (0), the .uasset upload (1) and the .uasset download (2). */
	float TransferProgress[NumProgressKinds] = {0.0f, 0.0f, 0.0f};
	/** Platform time of the report that set the value of the same index. */
	double TransferProgressTime[NumProgressKinds] = {0.0, 0.0, 0.0};
};
