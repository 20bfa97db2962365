/*
 * Exercises style sets, the application style and notifications through their public calls. The
 * style tests register a set, look it up by name and compare what comes back with the default
 * brush, which marks a missing entry. The notification test moves the clock by hand, so expiry
 * needs no real waiting.
 */
#include "Brushes/SlateImageBrush.h"
#include "Framework/Notifications/NotificationManager.h"
#include "SlateTestFixture.h"
#include "Styling/AppStyle.h"
#include "Styling/CoreStyle.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "Textures/SlateIcon.h"

class FStyleTest : public FSlateTest
{
};

TEST_F(FStyleTest, AStyleSetHandsOutItsBrushesByNameOnceRegistered)
{
	FSlateStyleSet Style(FName(TEXT("ToolStyle")));
	Style.SetContentRoot(TEXT("/plugins/tool/Resources"));
	Style.Set(FName(TEXT("ToolIcon")),
		new FSlateImageBrush(Style.RootToContentDir(TEXT("Icon128"), TEXT(".png")), FVector2D(20.0, 20.0),
			FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)));

	const FSlateIcon Icon(FName(TEXT("ToolStyle")), FName(TEXT("ToolIcon")));
	// The icon holds names and resolves them on lookup, so it can be built before its style set is
	// registered.
	EXPECT_EQ(Icon.GetStyleSet(), nullptr);
	FSlateStyleRegistry::RegisterSlateStyle(Style);
	ASSERT_EQ(FSlateStyleRegistry::FindSlateStyle(FName(TEXT("ToolStyle"))), &Style);
	FSlateStyleSet SameName(FName(TEXT("ToolStyle")));
	FSlateStyleRegistry::RegisterSlateStyle(SameName);
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(FName(TEXT("ToolStyle"))), &Style) << "a name is registered once";

	const FSlateBrush* Brush = Icon.GetIcon();
	// The content root, a slash, the relative path and the extension join into this name.
	EXPECT_EQ(Brush->GetResourceName(), FName(TEXT("/plugins/tool/Resources/Icon128.png")));
	EXPECT_EQ(Brush->GetImageSize(), FVector2D(20.0, 20.0));
	EXPECT_EQ(Style.GetBrush(FName(TEXT("Missing"))), Style.GetDefaultBrush());
	// The registry hands back the address of this local set, so the set has to leave the registry
	// before it goes out of scope.
	EXPECT_TRUE(FSlateStyleRegistry::UnRegisterSlateStyle(Style));
}

TEST_F(FStyleTest, TheApplicationStyleHasTheBrushesColoursAndStylesToolsUse)
{
	const TCHAR* const Brushes[] = {TEXT("ToolPanel.GroupBorder"), TEXT("WhiteBrush"), TEXT("Icons.Window"),
		TEXT("ClassIcon.DataTable")};
	for (const TCHAR* Name : Brushes)
	{
		EXPECT_NE(FAppStyle::GetBrush(FName(Name)), FAppStyle::Get().GetDefaultBrush()) << ToUtf8(Name);
	}
	// Unknown names both give the same fallback colour, so the pair would compare equal if neither
	// were defined.
	EXPECT_NE(FAppStyle::GetSlateColor(FName(TEXT("Colors.AccentGreen"))),
		FAppStyle::GetSlateColor(FName(TEXT("Colors.AccentRed"))));
	EXPECT_TRUE(FAppStyle::Get().HasWidgetStyle<FButtonStyle>(FName(TEXT("NoBorder"))));
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(FAppStyle::GetAppStyleSetName()), &FAppStyle::Get());

	const FSlateFontInfo Bold = FCoreStyle::GetDefaultFontStyle(FName(TEXT("Bold")), 12.0f);
	EXPECT_EQ(Bold.TypefaceFontName, FName(TEXT("Bold")));
	EXPECT_EQ(Bold.Size, 12.0f);
}

TEST_F(FStyleTest, NotificationsAreRecordedAndFireAndForgetOnesFadeOnTime)
{
	// The manager is shared, so records left by earlier activity would upset the count of one
	// below.
	FSlateNotificationManager::Get().ResetNotifications();
	int32 Opened = 0;
	FNotificationInfo Info(FText::FromString(TEXT("Exported asset")));
	Info.ExpireDuration = 5.0f;
	Info.HyperlinkText = FText::FromString(TEXT("Open Created Asset"));
	Info.Hyperlink = FSimpleDelegate::CreateLambda([&Opened]() { ++Opened; });
	const TSharedPtr<SNotificationItem> Item = FSlateNotificationManager::Get().AddNotification(Info);
	Item->SetCompletionState(SNotificationItem::CS_Success);

	ASSERT_EQ(FSlateNotificationManager::Get().GetNotifications().Num(), 1);
	const TSharedRef<SNotificationItem>& Shown = FSlateNotificationManager::Get().GetNotifications()[0];
	EXPECT_TRUE(Shown->GetText().ToString().Equals(TEXT("Exported asset")));
	EXPECT_TRUE(Shown->GetHyperlinkText().ToString().Equals(TEXT("Open Created Asset")));
	EXPECT_EQ(Shown->GetCompletionState(), SNotificationItem::CS_Success);
	EXPECT_TRUE(Shown->ClickHyperlink());
	EXPECT_EQ(Opened, 1);

	// At 5 seconds the item has reached its expiry but not finished fading; at 6 seconds the fade
	// is over.
	Driver.AdvanceTime(5.0);
	EXPECT_FALSE(Shown->IsFadedOut());
	Driver.AdvanceTime(1.0);
	EXPECT_TRUE(Shown->IsFadedOut());
	FSlateNotificationManager::Get().ResetNotifications();
}
