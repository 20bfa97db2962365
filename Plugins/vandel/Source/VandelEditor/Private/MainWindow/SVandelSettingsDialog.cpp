/*
 * Builds the modal settings dialog and carries out its actions. OK stores the two folder paths
 * through the panel's static functions, while each maintenance button asks for confirmation,
 * writes a batch file, closes the dialog and queues the editor's quit. The batch file is written
 * before anything is changed or closed, so a failed write leaves the project and the editor as
 * they were. The configuration action also edits the project's ini files between writing and
 * starting its script, and puts them back from their backups when the second of its two steps
 * fails. Handlers reach the dialog only through a weak pointer.
 */
#include "MainWindow/SVandelSettingsDialog.h"

#include "Engine/Engine.h"
#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "MainWindow/SVandelWindow.h"
#include "MainWindow/VandelEditorBatch.h"
#include "VandelFileReplace.h"
#include "MainWindow/VandelRenderConfig.h"
#include "Misc/MessageDialog.h"
#include "Misc/Paths.h"
#include "Panel/SVandelPanel.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

// The action bar file defines the same localization namespace, so a text key must not be used with
// different texts in the two files.
#define LOCTEXT_NAMESPACE "SVandelWindow"

namespace VandelSettingsDialog
{
	namespace
	{
		// Any answer other than Yes counts as a refusal, so a caller goes on only after an
		// explicit consent.
		bool Confirm(const TCHAR* Question)
		{
			return FMessageDialog::Open(EAppMsgType::YesNo, FText::FromString(Question)) == EAppReturnType::Yes;
		}

		// Blocks until the user has acknowledged the message; callers rely on this to have it read
		// before the dialog closes or the editor quits.
		void Inform(const FString& Message)
		{
			FMessageDialog::Open(EAppMsgType::Ok, FText::FromString(Message));
		}

		void CloseDialog(const TWeakPtr<SWindow>& Dialog)
		{
			// The pin fails once the window is gone, and the call then does nothing.
			if (const TSharedPtr<SWindow> Window = Dialog.Pin())
			{
				// Slate destroys the window later, not inside this call, so a click handler of one
				// of the window's own buttons can still return normally.
				Window->RequestDestroyWindow();
			}
		}

		/**
		 * Starts the written batch file, closes the dialog and queues the editor's quit. When the command processor
		 * does not start, the editor stays, with a message.
		 */
		void StartAndQuit(const TWeakPtr<SWindow>& Dialog, const TCHAR* BatchFile)
		{
			// Starting comes before closing and quitting: once the editor is on its way out there
			// would be no place left to report a failure.
			if (!VandelEditorBatch::StartBatch(BatchFile))
			{
				Inform(FString::Printf(TEXT("无法启动 cmd.exe 运行 %s，编辑器未关闭。"),
					*VandelEditorBatch::GetBatchPath(BatchFile)));
				// The dialog also stays open here, so the user can press the button again.
				return;
			}
			CloseDialog(Dialog);
			if (GEngine)
			{
				// A deferred command runs on a later engine tick, which lets the click handler and
				// the modal loop unwind before the editor begins to shut down.
				GEngine->DeferredCommands.Add(TEXT("QUIT_EDITOR"));
			}
		}

		/** Composes and writes one batch file; false when it could not be written safely. */
		bool WriteBatch(const TCHAR* BatchFile, const TOptional<TArray<FString>>& Lines)
		{
			// An unset Lines means that no script could be composed. The test must stay first,
			// because dereferencing an unset optional asserts.
			return Lines.IsSet() && VandelEditorBatch::WriteBatch(BatchFile, *Lines);
		}

		/** The project's ini files that the configuration action changes, kept as ".bak" before its first change. */
		struct FProjectIniBackups
		{
			// Holds only files that Take has copied in this run, so Restore does not put back an
			// old ".bak" left by an earlier run.
			TArray<FString> Files;

			/** False, with the file that failed, when an existing file could not be copied. */
			bool Take(FString& OutFailed)
			{
				// Stops at the first copy that fails. If DefaultEngine.ini was copied and
				// DefaultGame.ini was not, the result is false with DefaultGame.ini in OutFailed,
				// and neither ini file has been changed yet.
				for (const TCHAR* const Name : {TEXT("DefaultEngine.ini"), TEXT("DefaultGame.ini")})
				{
					const FString File = FPaths::Combine(FPaths::ProjectConfigDir(), Name);
					if (!FPaths::FileExists(File))
					{
						// A project need not have both files; a missing one is no failure and gets
						// no backup.
						continue;
					}
					// The first argument is the file that is written and the second the one it is
					// copied from; Restore passes the same pair the other way round.
					if (!VandelFileReplace::ReplaceWithCopy(File + TEXT(".bak"), File))
					{
						OutFailed = File;
						return false;
					}
					// Added only after the copy succeeded, since Restore takes each entry as proof
					// that its backup exists.
					Files.Add(File);
				}
				return true;
			}

			/** Puts every file back from its backup; one line per file that stays changed, naming its backup. */
			FString Restore() const
			{
				FString Unrestored;
				// Goes on after a failure, so one locked file does not keep the other from being
				// restored. An empty result means that each file in the list was put back.
				for (const FString& File : Files)
				{
					if (!VandelFileReplace::ReplaceWithCopy(File, File + TEXT(".bak")))
					{
						Unrestored += FString::Printf(TEXT("\n  %s (原文件备份: %s.bak)"), *File, *File);
					}
				}
				return Unrestored;
			}
		};

		/** Applies the client shader settings and the renderer template; false, after a message, when it did not. */
		bool ApplyProjectConfiguration()
		{
			// The order is backup, shader settings, renderer template. The backups have to exist
			// before the first write, because Restore is the way back when the last step fails.
			FProjectIniBackups Backups;
			FString FailedBackup;
			if (!Backups.Take(FailedBackup))
			{
				Inform(FString::Printf(TEXT("备份 %s 失败。\n配置未修改, 编辑器未重启。"), *FailedBackup));
				return false;
			}
			FString ShaderMessage;
			// ShaderMessage carries the reason when this fails and the summary when it succeeds;
			// the success text further down starts with it.
			if (!ApplyClientShaderSettings(ShaderMessage))
			{
				Inform(ShaderMessage + TEXT("\n\n配置未修改, 编辑器未重启。"));
				return false;
			}
			int32 Updated = 0;
			int32 Added = 0;
			if (!FVandelRenderConfig::ApplyTemplateToProject(Updated, Added, false))
			{
				// The shader settings alone would leave the project half configured.
				const FString Unrestored = Backups.Restore();
				// The outcome depends on what Restore could put back: an empty list reports an
				// unchanged configuration, otherwise the files that still hold changes are named
				// with their backups for a manual copy.
				const FString Outcome = Unrestored.IsEmpty()
					? FString(TEXT("配置未修改, 编辑器未重启。"))
					: TEXT("以下文件已被修改且未能恢复:") + Unrestored + TEXT("\n编辑器未重启。");
				Inform(FString::Printf(TEXT("渲染参数写入失败:\n  模板 %s\n  配置 %s\n\n%s"),
					*FVandelRenderConfig::GetTemplatePath(), *FVandelRenderConfig::GetProjectConfigPath(), *Outcome));
				return false;
			}
			// Shown before the caller starts the restart, while the editor can still display the
			// counts of updated and added entries.
			Inform(FString::
					Printf(TEXT(
							   "%s\n\n渲染参数已写入 DefaultEngine.ini: 更新 %d 项, 新增 %d 项 (原文件已备份为 .bak)."),
						*ShaderMessage, Updated, Added));
			return true;
		}

		// Runs confirmation, restart script, configuration and restart in that order, and each
		// step is reached only when the one before it succeeded.
		FReply OnConfigAllClicked(TWeakPtr<SWindow> Dialog)
		{
			if (!Confirm(TEXT(
					"将应用两项配置：\n  1) 客户端着色器配置模板(含 OIT，保证全局着色器与材质着色器 ID 一致)；\n  2) "
					"模板渲染参数写入 <项目>/Config/DefaultEngine.ini(自动备份 "
					".bak)。\n\n着色器/渲染配置修改后需要重启编辑器才生效。\n确认后将：写入配置 → 关闭编辑器 → "
					"自动重新打开编辑器。\n\n继续？")))
			{
				return FReply::Handled();
			}
			// The restart script is written first: a project it cannot restart is not reconfigured.
			if (!WriteBatch(VandelEditorBatch::RestartEditorFile, VandelEditorBatch::ComposeRestartEditor()))
			{
				Inform(TEXT("写入重启脚本失败，配置未修改。"));
				return FReply::Handled();
			}
			// On false the user has already been told why; the dialog stays open and the script
			// written above is not started.
			if (ApplyProjectConfiguration())
			{
				StartAndQuit(Dialog, VandelEditorBatch::RestartEditorFile);
			}
			return FReply::Handled();
		}

		// Deletes nothing itself. It writes the clearing script and hands over to it, because the
		// running editor keeps files in these folders open.
		FReply OnClearDdcClicked(TWeakPtr<SWindow> Dialog)
		{
			if (!Confirm(
					TEXT("清理 DDC + Cooked 需要先关闭编辑器（否则文件被编辑器占用删不干净）。\n\n确认后将：\n  1) "
						 "关闭编辑器；\n  2) 删除：\n     - <项目>/Saved/Cooked (上次 cook 产物)\n     - "
						 "<项目>/DerivedDataCache (本工程实际使用的文件 DDC)\n     - "
						 "%LOCALAPPDATA%/UnrealEngine/<版本>/DerivedDataCache (旧文件 DDC)\n\n"
						 "Zen 公共缓存不在此清理(用单独的\"清理Zen\"按钮)。\n\n"
						 "清理后编辑器保持关闭(需用时自行打开)。下次打包会全部重编译着色器等(明显变慢一次)，\n"
						 "能消除旧缓存/旧 cook 结果导致的异常与两台打包不一致问题。\n\n继续？")))
			{
				return FReply::Handled();
			}
			// A script that could not be composed and one that could not be written end here
			// alike, with the editor still running and the dialog open.
			if (!WriteBatch(VandelEditorBatch::ClearDdcCacheFile, VandelEditorBatch::ComposeClearDdcCache()))
			{
				Inform(TEXT("写入清理脚本失败，请手动关闭编辑器后删除缓存。"));
				return FReply::Handled();
			}
			StartAndQuit(Dialog, VandelEditorBatch::ClearDdcCacheFile);
			return FReply::Handled();
		}

		// Follows the same steps as the DDC action with its own batch file, so either cache can be
		// cleared without the other.
		FReply OnClearZenClicked(TWeakPtr<SWindow> Dialog)
		{
			if (!Confirm(TEXT(
					"清理 Zen 公共缓存(Common/Zen/Data)？\n\n体积很大(可能 15G+)，仅在本机 cook 确实走 "
					"Zen、且出现半透明/着色器异常时才需要。\n会先停止 zenserver "
					"再删除；之后首次 cook 会重新生成(明显变慢)。清理后编辑器保持关闭(需用时自行打开)。\n\n继续？")))
			{
				return FReply::Handled();
			}
			if (!WriteBatch(VandelEditorBatch::ClearZenCacheFile, VandelEditorBatch::ComposeClearZenCache()))
			{
				Inform(TEXT("写入清理脚本失败。"));
				return FReply::Handled();
			}
			StartAndQuit(Dialog, VandelEditorBatch::ClearZenCacheFile);
			return FReply::Handled();
		}

		// Both boxes are bound into the delegate, so the texts are read at the click and not when
		// the dialog is built.
		FReply OnOkClicked(TWeakPtr<SWindow> Dialog, TSharedRef<SEditableTextBox> ClientPathBox,
			TSharedRef<SEditableTextBox> AssetPathBox)
		{
			// A folder that was not saved keeps the dialog open with what the user typed, to try again.
			if (!SVandelPanel::SaveClientPath(ClientPathBox->GetText().ToString().TrimStartAndEnd()))
			{
				Inform(TEXT("保存失败: <项目>/vandelcache/clientpath.txt\n客户端地址未修改。"));
				return FReply::Handled();
			}
			// The client folder is already stored at this point. A failure here leaves it stored,
			// and the next OK saves both values again.
			if (!SVandelPanel::SaveAssetPath(AssetPathBox->GetText().ToString().TrimStartAndEnd()))
			{
				Inform(TEXT("保存失败: <项目>/vandelcache/assetpath.txt\n源文件地址未修改。"));
				return FReply::Handled();
			}
			CloseDialog(Dialog);
			return FReply::Handled();
		}

		FReply OnCancelClicked(TWeakPtr<SWindow> Dialog)
		{
			// Typed paths are dropped, as nothing is stored before OK.
			CloseDialog(Dialog);
			return FReply::Handled();
		}

		TSharedRef<SWidget> MakeLabel(const FText& Text)
		{
			// clang-format off
			return SNew(STextBlock)
				.Text(Text)
				.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 12));
			// clang-format on
		}

		// Sets no width: the caller's slots each fill with weight 1, which gives the three
		// maintenance buttons equal shares of the row.
		TSharedRef<SWidget> MakeMaintenanceButton(const FText& Label, const FText& ToolTip, FOnClicked OnClicked)
		{
			// clang-format off
			return SNew(SButton)
				.ContentPadding(FMargin(12.0f, 5.0f, 12.0f, 5.0f))
				.ToolTipText(ToolTip)
				.OnClicked(MoveTemp(OnClicked))
				[
					SNew(STextBlock)
					.Text(Label)
				];
			// clang-format on
		}

		TSharedRef<SWidget> MakeCloseButton(const FText& Label, FOnClicked OnClicked)
		{
			// clang-format off
			return SNew(SButton)
				.ContentPadding(FMargin(18.0f, 5.0f, 18.0f, 5.0f))
				.HAlign(HAlign_Center)
				.OnClicked(MoveTemp(OnClicked))
				[
					SNew(STextBlock)
					.Text(Label)
				];
			// clang-format on
		}
	}

	void Show(const TSharedRef<const SWidget>& Parent)
	{
		// clang-format off
		const TSharedRef<SWindow> Dialog = SNew(SWindow)
			.Title(LOCTEXT("SettingsTitle", "Vandel 插件设置"))
			.ClientSize(FVector2D(460.0, 270.0))
			.SizingRule(ESizingRule::FixedSize)
			.SupportsMaximize(false)
			.SupportsMinimize(false);
		// The handlers hold the window weakly: the window holds them.
		const TWeakPtr<SWindow> WeakDialog = Dialog;
		// The boxes are created ahead of the layout because the same two instances are placed in
		// it and bound to the OK handler.
		const TSharedRef<SEditableTextBox> ClientPathBox = SNew(SEditableTextBox)
			.Text(FText::FromString(SVandelPanel::LoadClientPath()))
			.HintText(LOCTEXT("ClientPathHint", "如 F:\\version\\v1.15\\Windows"));
		const TSharedRef<SEditableTextBox> AssetPathBox = SNew(SEditableTextBox)
			.Text(FText::FromString(SVandelPanel::LoadAssetPath()))
			.HintText(LOCTEXT("AssetPathHint", "输入角色资产源文件夹路径"));

		// The content is set after construction, since the button delegates need WeakDialog, which
		// exists only once the window does.
		Dialog->SetContent(
			SNew(SBorder)
			.BorderImage(FAppStyle::GetBrush(TEXT("ToolPanel.GroupBorder")))
			.Padding(FMargin(20.0f, 16.0f, 20.0f, 16.0f))
			[
				SNew(SVerticalBox)
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0.0f, 0.0f, 0.0f, 6.0f)
				[
					MakeLabel(LOCTEXT("ClientPathLabel", "客户端地址:"))
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0.0f, 0.0f, 0.0f, 14.0f)
				[
					ClientPathBox
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0.0f, 0.0f, 0.0f, 6.0f)
				[
					MakeLabel(LOCTEXT("AssetPathLabel", "源文件地址:"))
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0.0f, 0.0f, 0.0f, 16.0f)
				[
					AssetPathBox
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.Padding(0.0f, 0.0f, 0.0f, 16.0f)
				[
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot()
					.FillWidth(1.0f)
					.Padding(0.0f, 0.0f, 8.0f, 0.0f)
					[
						MakeMaintenanceButton(LOCTEXT("ConfigAllBtn", "配置着色器"),
							LOCTEXT("ConfigAllTip", "一键配置“着色器 + 渲染”，写入后需重启编辑器生效(会自动重启)。\n着色器配置来自插件本地模板；渲染参数写入 DefaultEngine.ini 并备份 .bak。"),
							FOnClicked::CreateStatic(&OnConfigAllClicked, WeakDialog))
					]
					+ SHorizontalBox::Slot()
					.FillWidth(1.0f)
					[
						MakeMaintenanceButton(LOCTEXT("ClearDdcBtn", "清理DDC"),
							LOCTEXT("ClearDdcTip", "清理 DDC + Cooked：删除 <项目>/Saved/Cooked(上次cook产物)、<项目>/DerivedDataCache(本工程实际用的文件 DDC) 等。\n用途：改了母材质/透明材质、或换过引擎后打包仍用旧结果/两台不一致时，清一次强制重新生成。\n注意：不含 Zen(公共缓存大, 用单独的\"清理Zen缓存\"按钮)；清理后下次打包会明显变慢。"),
							FOnClicked::CreateStatic(&OnClearDdcClicked, WeakDialog))
					]
					+ SHorizontalBox::Slot()
					.FillWidth(1.0f)
					.Padding(8.0f, 0.0f, 0.0f, 0.0f)
					[
						MakeMaintenanceButton(LOCTEXT("ClearZenBtn", "清理Zen"),
							LOCTEXT("ClearZenTip", "单独清理 Zen 公共缓存(Common/Zen/Data, 体积大, 一般不需要)。"),
							FOnClicked::CreateStatic(&OnClearZenClicked, WeakDialog))
					]
				]
				+ SVerticalBox::Slot()
				.AutoHeight()
				.HAlign(HAlign_Right)
				[
					SNew(SHorizontalBox)
					+ SHorizontalBox::Slot()
					.AutoWidth()
					.Padding(0.0f, 0.0f, 8.0f, 0.0f)
					[
						MakeCloseButton(LOCTEXT("SettingsOK", "确定"),
							FOnClicked::CreateStatic(&OnOkClicked, WeakDialog, ClientPathBox, AssetPathBox))
					]
					+ SHorizontalBox::Slot()
					.AutoWidth()
					[
						MakeCloseButton(LOCTEXT("SettingsCancel", "取消"), FOnClicked::CreateStatic(&OnCancelClicked, WeakDialog))
					]
				]
			]);
		// clang-format on
		FSlateApplication::Get().AddModalWindow(Dialog, Parent);
	}
}

void SVandelWindow::OpenSettingsDialog()
{
	// SharedThis requires that a shared pointer already owns this widget. The call returns only
	// after the dialog has closed.
	VandelSettingsDialog::Show(SharedThis(this));
}

#undef LOCTEXT_NAMESPACE
