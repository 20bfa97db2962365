#include "VandelShotTestFixture.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Misc/Paths.h"
#include "VandelTestEnvironment.h"
#include "Shots/SVandelShotWindow.h"
#include "Styling/SlateBrush.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Layout/SBorder.h"
#include "Widgets/Layout/SBox.h"
#include "Widgets/Input/SCheckBox.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	using FRowCombo = SComboBox<TSharedPtr<FString>>;

	const FLinearColor SelectedCategoryColor(0.15f, 0.55f, 0.25f, 1.0f);
}

const TArray<FString> ShotCategories = {TEXT("脸"), TEXT("衣服"), TEXT("头发"), TEXT("饰品")};

FString GetShotPrefsPath()
{
	return FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache"), TEXT("shot_ui.txt"));
}

FVandelShotWindowUnderTest::FVandelShotWindowUnderTest(const FString& ChunkId, const FSimpleDelegate& OnOpenIconFolder,
	const FSimpleDelegate& OnUploadIcons)
	: FVandelHostWindow(TEXT("Screenshot window under test"),
		  SNew(SVandelShotWindow).ChunkId(ChunkId).OnOpenIconFolder(OnOpenIconFolder).OnUploadIcons(OnUploadIcons))
{
}

TSharedRef<SWidget> FVandelShotWindowUnderTest::GetShotStatusLine() const
{
	const TArray<TSharedRef<STextBlock>> Texts = FSlateTestDriver::FindAllOfType<STextBlock>(GetWindow());
	const int32 IconButton = Texts.IndexOfByPredicate(
		[](const TSharedRef<STextBlock>& Text) { return FSlateTestDriver::ReadText(Text) == TEXT("查看图标"); });
	return Texts[IconButton - 1];
}

FString FVandelShotWindowUnderTest::ReadStatus() const
{
	return FSlateTestDriver::ReadText(GetShotStatusLine());
}

FLinearColor FVandelShotWindowUnderTest::ReadStatusColor() const
{
	return FSlateTestDriver::ReadColor(GetShotStatusLine()).GetSpecifiedColor();
}

bool FVandelShotWindowUnderTest::WaitForStatus(const FString& Text) const
{
	return PumpUntil([this, &Text]() { return ReadStatus() == Text; });
}

FString FVandelShotWindowUnderTest::ReadSelectedCategory() const
{
	TArray<FString> Selected;
	for (const FString& Category : ShotCategories)
	{
		const TSharedPtr<SButton> Button = FindButton(Category);
		if (Button.IsValid()
			&& FSlateTestDriver::ReadColor(Button.ToSharedRef()).GetSpecifiedColor().Equals(SelectedCategoryColor))
		{
			Selected.Add(Category);
		}
	}
	return Selected.Num() == 1 ? Selected[0] : FString();
}

bool FVandelShotWindowUnderTest::ClickCategory(const FString& Category) const
{
	return Click(Category);
}

TSharedRef<SCheckBox> FVandelShotWindowUnderTest::GetPortraitBox() const
{
	return FSlateTestDriver::FindWithText<SCheckBox>(GetWindow(), TEXT("竖屏截图(9:16)")).ToSharedRef();
}

bool FVandelShotWindowUnderTest::IsPortrait() const
{
	return GetPortraitBox()->IsChecked();
}

bool FVandelShotWindowUnderTest::SetPortrait(bool bPortrait) const
{
	return FSlateTestDriver::SetChecked(GetPortraitBox(),
		bPortrait ? ECheckBoxState::Checked : ECheckBoxState::Unchecked);
}

FString FVandelShotWindowUnderTest::ReadFileName() const
{
	const TArray<TSharedRef<STextBlock>> Texts = FSlateTestDriver::FindAllOfType<STextBlock>(GetWindow());
	for (int32 Index = 0; Index + 1 < Texts.Num(); ++Index)
	{
		if (FSlateTestDriver::ReadText(Texts[Index]) == TEXT("文件名:"))
		{
			return FSlateTestDriver::ReadText(Texts[Index + 1]);
		}
	}
	return FString();
}

bool FVandelShotWindowUnderTest::TypeName(const FString& Name) const
{
	return FSlateTestDriver::Type(FSlateTestDriver::FindByType<SEditableTextBox>(GetWindow()).ToSharedRef(), Name);
}

bool FVandelShotWindowUnderTest::IsShown(const FString& Text) const
{
	const TSharedPtr<SWidget> Widget =
		FSlateTestDriver::FindFirst(GetWindow(), [&Text](const TSharedRef<SWidget>& Candidate)
	{ return FSlateTestDriver::GetOwnText(Candidate).ToString() == Text; });
	return Widget.IsValid() && FSlateTestDriver::CanInteract(Widget.ToSharedRef());
}

TSharedRef<SWidget> FVandelShotWindowUnderTest::GetSceneCombo() const
{
	return FSlateTestDriver::FindByType<FRowCombo>(GetWindow()).ToSharedRef();
}

TArray<FString> FVandelShotWindowUnderTest::ListSceneRows() const
{
	return FSlateTestDriver::ListItems(GetSceneCombo());
}

FString FVandelShotWindowUnderTest::ReadSceneRow() const
{
	return FSlateTestDriver::ReadText(GetSceneCombo());
}

bool FVandelShotWindowUnderTest::PickSceneRow(const FString& Row) const
{
	return FSlateTestDriver::PickItem(GetSceneCombo(), Row);
}

FIntPoint FVandelShotWindowUnderTest::ReadPreviewSize() const
{
	const FVector2D Size = FSlateTestDriver::FindByType<SImage>(GetWindow())->GetImage()->GetImageSize();
	return FIntPoint(FMath::RoundToInt(Size.X), FMath::RoundToInt(Size.Y));
}

const UObject* FVandelShotWindowUnderTest::ReadPreviewResource() const
{
	return FSlateTestDriver::FindByType<SImage>(GetWindow())->GetImage()->GetResourceObject();
}

TArray<FString> FVandelShotWindowUnderTest::ReadServerRows() const
{
	// A row's name button is the one whose tooltip offers to preview what it shows.
	TArray<FString> Rows;
	for (const TSharedRef<SButton>& Button : FSlateTestDriver::FindAllOfType<SButton>(GetWindow()))
	{
		const FString Name = FSlateTestDriver::ReadText(Button);
		if (FSlateTestDriver::FindWithToolTip<SButton>(GetWindow(), TEXT("预览 ") + Name).Get() == &Button.Get())
		{
			Rows.Add(Name);
		}
	}
	return Rows;
}

int32 FVandelShotWindowUnderTest::CountServerRowSeparators() const
{
	const FLinearColor SeparatorColor(1.0f, 1.0f, 1.0f, 0.08f);
	return FSlateTestDriver::FindAll(GetWindow(), [&SeparatorColor](const TSharedRef<SWidget>& Candidate)
	{
		return dynamic_cast<SBorder*>(&Candidate.Get()) != nullptr
			&& FSlateTestDriver::ReadColor(Candidate).GetSpecifiedColor().Equals(SeparatorColor);
	}).Num();
}

TSharedPtr<SWidget> FVandelShotWindowUnderTest::FindByToolTip(const FString& ToolTip) const
{
	return FSlateTestDriver::FindWithToolTip<SButton>(GetWindow(), ToolTip);
}

bool FVandelShotWindowUnderTest::ClickByToolTip(const FString& ToolTip) const
{
	const TSharedPtr<SWidget> Button = FindByToolTip(ToolTip);
	return Button.IsValid() && FSlateTestDriver::Click(Button.ToSharedRef());
}

FLinearColor FVandelShotWindowUnderTest::ReadRowNameColor(const FString& FileName) const
{
	const TSharedPtr<SWidget> Name = FSlateTestDriver::FindWithText<STextBlock>(GetWindow(), FileName);
	return Name.IsValid() ? FSlateTestDriver::ReadColor(Name.ToSharedRef()).GetSpecifiedColor() : FLinearColor::Black;
}

#endif
