// The screenshot window's upload: the capture, and for a scene chunk its name and text, sent to the server.
#include "Shots/SVandelShotWindow.h"

#include "Shots/VandelShotClient.h"
#include "Shots/VandelShotStyle.h"
#include "VandelLogin.h"
#include "VandelSafeName.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SMultiLineEditableTextBox.h"

namespace
{
	/** A request's reply: whether it succeeded and the client's message. */
	using FShotReply = TOptional<TPair<bool, FString>>;

	/** What one click sent and what has come back of it; the status line waits for every reply. */
	struct FShotUploadReplies
	{
		bool bSendsPicture = false;
		bool bSendsSceneText = false;
		FShotReply Picture;
		FShotReply SceneText;

		bool IsComplete() const
		{
			return (!bSendsPicture || Picture.IsSet()) && (!bSendsSceneText || SceneText.IsSet());
		}

		bool HasFailure() const { return (Picture.IsSet() && !Picture->Key) || (SceneText.IsSet() && !SceneText->Key); }

		bool IsPictureSaved() const { return Picture.IsSet() && Picture->Key; }

		/** The failures first, each named when two parts were sent, then what was saved. */
		FString Describe(const FString& FileName, const FString& ChunkId) const
		{
			const bool bBoth = bSendsPicture && bSendsSceneText;
			TArray<FString> Failures;
			TArray<FString> Saved;
			if (IsPictureSaved())
			{
				Saved.Add(
					FString::Printf(TEXT("上传成功：%s\n服务器目录: /Patching/webData/pic/%s/"), *FileName, *ChunkId));
			}
			else if (Picture.IsSet())
			{
				Failures.Add(bBoth ? TEXT("图片未上传: ") + Picture->Value : Picture->Value);
			}
			if (SceneText.IsSet() && SceneText->Key)
			{
				Saved.Add(SceneText->Value);
			}
			else if (SceneText.IsSet())
			{
				Failures.Add(bBoth ? TEXT("名字与说明未保存: ") + SceneText->Value : SceneText->Value);
			}
			Failures.Append(Saved);
			return FString::Join(Failures, TEXT("\n"));
		}
	};
}

FReply SVandelShotWindow::OnUploadClicked()
{
	const FString Name = NameBox.IsValid() ? NameBox->GetText().ToString().TrimStartAndEnd() : FString();
	const FString FileName = MakeShotFileName();
	if (!CheckChunkId())
	{
		return FReply::Handled();
	}
	// The name becomes a file on the server: one plain file name, or nothing is sent.
	if (!FVandelSafeName::IsSafeFileName(FileName))
	{
		SetStatus(FString::Printf(TEXT("文件名不合法: %s"), *FileName), VandelShotStyle::Warning);
		return FReply::Handled();
	}
	if (!FVandelLogin::EnsureCookie())
	{
		SetStatus(TEXT("Cookie 未就绪，请重新登录"), VandelShotStyle::Error);
		return FReply::Handled();
	}
	const TSharedRef<FShotUploadReplies> Replies = MakeShared<FShotUploadReplies>();
	Replies->bSendsSceneText = IsSceneChunk();
	Replies->bSendsPicture = bHasPreview && !PngBytes.IsEmpty();
	if (!Replies->bSendsPicture && !Replies->bSendsSceneText)
	{
		SetStatus(TEXT("请先截屏，再上传。"), VandelShotStyle::Warning);
		return FReply::Handled();
	}

	// A scene's picture and its text are two requests: the status names every part that failed, whichever came last.
	const TWeakPtr<SVandelShotWindow> WeakWindow = SharedThis(this);
	const auto ShowWhenComplete = [WeakWindow, Replies, FileName]()
	{
		const TSharedPtr<SVandelShotWindow> Window = WeakWindow.Pin();
		if (!Window.IsValid() || !Replies->IsComplete())
		{
			return;
		}
		Window->SetStatus(Replies->Describe(FileName, Window->ChunkId),
			Replies->HasFailure() ? VandelShotStyle::Error : VandelShotStyle::Success);
		if (Replies->IsPictureSaved())
		{
			Window->RefreshServerImages();
		}
	};

	if (Replies->bSendsSceneText)
	{
		const FString Text = SceneDescBox.IsValid() ? SceneDescBox->GetText().ToString() : FString();
		FVandelShotClient::SetSceneInfo(FVandelLogin::GetSession().ServerUrl, FVandelLogin::GetCookieHeader(), ChunkId,
			Name.IsEmpty() ? ChunkId : Name, Text, [Replies, ShowWhenComplete](bool bOk, const FString& Message)
		{
			Replies->SceneText = TPair<bool, FString>(bOk, Message);
			ShowWhenComplete();
		});
	}
	if (Replies->bSendsPicture)
	{
		SetStatus(FString::Printf(TEXT("正在上传 %s ..."), *FileName), VandelShotStyle::Working);
		FVandelShotClient::UploadScreenshot(FVandelLogin::GetSession().ServerUrl, FVandelLogin::GetCookieHeader(),
			ChunkId, FileName, PngBytes, [Replies, ShowWhenComplete](bool bOk, const FString& Message)
		{
			Replies->Picture = TPair<bool, FString>(bOk, Message);
			ShowWhenComplete();
		});
	}
	return FReply::Handled();
}
