/*
 * Builds the built-in style set once, on first use, and registers it under its name. It supplies
 * the brushes, colours, fonts and widget styles that the application style falls back to. Later
 * calls return the same instance.
 */
#include "Styling/CoreStyle.h"

#include "Brushes/SlateColorBrush.h"
#include "Brushes/SlateImageBrush.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "Styling/SlateTypes.h"

namespace
{
	// The named brushes that editor tools take from the application style.
	const TCHAR* const IconBrushNames[] = {
		TEXT("ToolPanel.GroupBorder"),
		TEXT("ToolPanel.DarkGroupBorder"),
		TEXT("Border"),
		TEXT("Icons.Window"),
		TEXT("Icons.Tools"),
		TEXT("Icons.Settings"),
		TEXT("Icons.Filter"),
		TEXT("Icons.Toolbar.Import"),
		TEXT("Icons.BrowseContent"),
		TEXT("ClassIcon.DataTable"),
		TEXT("ClassIcon.Material"),
		TEXT("ClassIcon.SkeletalMesh"),
		TEXT("ClassIcon.Texture2D"),
		TEXT("ContentBrowser.AssetTreeFolderClosed"),
	};

	TUniquePtr<FSlateStyleSet> CreateCoreStyle()
	{
		TUniquePtr<FSlateStyleSet> Style = MakeUnique<FSlateStyleSet>(FName(TEXT("CoreStyle")));
		Style->Set(FName(TEXT("WhiteBrush")), new FSlateColorBrush(FLinearColor(1.0f, 1.0f, 1.0f, 1.0f)));
		Style->Set(FName(TEXT("NoBorder")), new FSlateColorBrush(FLinearColor(0.0f, 0.0f, 0.0f, 0.0f)));
		for (const TCHAR* BrushName : IconBrushNames)
		{
			// The brush's own name doubles as its resource name, and each icon is 16 by 16.
			Style->Set(FName(BrushName), new FSlateImageBrush(FName(BrushName), FVector2D(16.0, 16.0)));
		}

		Style->Set(FName(TEXT("Colors.AccentGreen")), FSlateColor(FLinearColor(0.1f, 0.6f, 0.2f, 1.0f)));
		Style->Set(FName(TEXT("Colors.AccentRed")), FSlateColor(FLinearColor(0.8f, 0.1f, 0.1f, 1.0f)));
		Style->Set(FName(TEXT("Colors.Foreground")), FSlateColor(FLinearColor(0.75f, 0.75f, 0.75f, 1.0f)));

		// This builds the font directly without calling FCoreStyle::Get, which matters because the
		// static instance is still being initialised here.
		const FSlateFontInfo NormalFont = FCoreStyle::GetDefaultFontStyle(FName(TEXT("Regular")), 10.0f);
		Style->Set(FName(TEXT("NormalFont")), NormalFont);
		Style->Set(FName(TEXT("NormalText")),
			FTextBlockStyle().SetFont(NormalFont).SetColorAndOpacity(FSlateColor::UseForeground()));

		// Top and bottom padding add up to 4 in both states (2 + 2 and 3 + 1), so pressing moves
		// the content down by 1 without resizing the button.
		Style->Set(FName(TEXT("Button")),
			FButtonStyle()
				.SetNormalPadding(FMargin(2.0f, 2.0f, 2.0f, 2.0f))
				.SetPressedPadding(FMargin(2.0f, 3.0f, 2.0f, 1.0f)));
		FSlateBrush NoDraw;
		NoDraw.DrawAs = ESlateBrushDrawType::NoDrawType;
		// Brushes and widget styles are looked up in separate maps, so this does not replace the
		// brush of the same name.
		Style->Set(FName(TEXT("NoBorder")), FButtonStyle().SetNormal(NoDraw).SetHovered(NoDraw).SetPressed(NoDraw));
		return Style;
	}

	const FSlateStyleSet& GetCoreStyleSet()
	{
		static const TUniquePtr<FSlateStyleSet> Instance = []()
		{
			TUniquePtr<FSlateStyleSet> Style = CreateCoreStyle();
			// The registry refers to the set itself, and returning the unique pointer moves only
			// ownership, so the registered address stays valid.
			FSlateStyleRegistry::RegisterSlateStyle(*Style);
			return Style;
		}();
		return *Instance;
	}
}

const ISlateStyle& FCoreStyle::Get()
{
	return GetCoreStyleSet();
}

FSlateFontInfo FCoreStyle::GetDefaultFontStyle(const FName InTypefaceFontName, const float InSize)
{
	return FSlateFontInfo(InTypefaceFontName, InSize);
}
