#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SCompoundWidget.h"
#include "Widgets/Text/STextBlock.h"

/** A request in flight: it answers whoever bound its completion, later. */
struct FPendingRequest
{
	FSimpleDelegate OnComplete;
};

/** A panel that starts a request from its button and shows the reply, as tool windows do. */
class SRequestPanel : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SRequestPanel)
		{
		}
		SLATE_ARGUMENT(FPendingRequest*, Request)
	SLATE_END_ARGS()

	void Construct(const FArguments& InArgs)
	{
		Request = InArgs._Request;
		// clang-format off
		ChildSlot
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot().AutoHeight()
			[
				SAssignNew(Status, STextBlock).Text(FText::FromString(TEXT("idle")))
			]
			+ SVerticalBox::Slot().AutoHeight()
			[
				SNew(SButton).Text(FText::FromString(TEXT("Send"))).OnClicked(this, &SRequestPanel::OnSendClicked)
			]
		];
		// clang-format on
	}

	FReply OnSendClicked()
	{
		Status->SetText(FText::FromString(TEXT("sending")));
		Request->OnComplete = FSimpleDelegate::CreateSP(this, &SRequestPanel::OnReply);
		return FReply::Handled();
	}

	void OnReply()
	{
		++Replies;
		Status->SetText(FText::FromString(TEXT("done")));
	}

	FPendingRequest* Request = nullptr;
	TSharedPtr<STextBlock> Status;
	int32 Replies = 0;
};
