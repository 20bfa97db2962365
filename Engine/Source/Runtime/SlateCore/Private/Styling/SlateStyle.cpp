/*
 * Stores style values by name, with a separate map for each kind, and hands them out with a
 * fallback when a name is unknown. Most getters join the property name and an optional specifier
 * into one key, search their map, and log a warning before returning the fallback. Because the
 * maps are separate, one name can hold a brush, a colour and a font at once. Setting a name again
 * replaces the earlier value of that kind.
 */
#include "Styling/SlateStyle.h"

#include "SlateGlobals.h"

namespace
{
	// Missing colours, margins and fonts are shown in a colour nobody picks on purpose.
	const FLinearColor MissingColor(1.0f, 0.0f, 1.0f, 1.0f);
	// GetMargin returns a reference, so its fallback has to outlive the call.
	const FMargin MissingMargin(0.0f);

	FName DefaultBrushName()
	{
		return FName(TEXT("Default"));
	}
}

const FSlateBrush* ISlateStyle::GetNoBrush()
{
	// One static brush serves all callers, so its address can be kept and compared.
	static const FSlateBrush NoBrush = []()
	{
		FSlateBrush Brush;
		Brush.DrawAs = ESlateBrushDrawType::NoDrawType;
		Brush.SetResourceName(FName(TEXT("NoBrush")));
		return Brush;
	}();
	return &NoBrush;
}

FName ISlateStyle::Join(FName First, const ANSICHAR* Second)
{
	if (Second == nullptr || *Second == '\0')
	{
		return First;
	}
	// No separator is added, so the specifier brings its own: "Button" with ".Hovered" gives
	// "Button.Hovered".
	return FName(First.ToString() + FString(Second));
}

FSlateStyleSet::FSlateStyleSet(const FName& InStyleSetName)
	: StyleSetName(InStyleSetName), DefaultBrushResource(MakeShared<FSlateBrush>())
{
	DefaultBrushResource->SetResourceName(DefaultBrushName());
}

FSlateStyleSet::~FSlateStyleSet() = default;

FString FSlateStyleSet::RootToContentDir(const FString& RelativePath, const TCHAR* Extension) const
{
	// With the root "/a", "Icon" and ".png" give "/a/Icon.png". A null extension adds nothing.
	return (ContentRootDir / RelativePath) + (Extension ? Extension : TEXT(""));
}

FString FSlateStyleSet::RootToCoreContentDir(const FString& RelativePath, const TCHAR* Extension) const
{
	return (CoreContentRootDir / RelativePath) + (Extension ? Extension : TEXT(""));
}

void FSlateStyleSet::Set(FName PropertyName, FSlateBrush* InBrush)
{
	check(InBrush != nullptr);
	// The set takes ownership here, so the brush must come from new and have no other owner.
	// Replacing a name releases the old brush, and pointers obtained from GetBrush for it must not
	// be used afterwards.
	BrushResources.Add(PropertyName, TSharedRef<FSlateBrush>(InBrush));
}

void FSlateStyleSet::Set(FName PropertyName, const FLinearColor& InColor)
{
	ColorValues.Add(PropertyName, InColor);
}

void FSlateStyleSet::Set(FName PropertyName, const FSlateColor& InColor)
{
	SlateColorValues.Add(PropertyName, InColor);
}

void FSlateStyleSet::Set(FName PropertyName, const FSlateFontInfo& InFontInfo)
{
	FontInfoResources.Add(PropertyName, InFontInfo);
}

void FSlateStyleSet::Set(FName PropertyName, const FMargin& InMargin)
{
	MarginValues.Add(PropertyName, InMargin);
}

void FSlateStyleSet::Set(FName PropertyName, float InFloat)
{
	FloatValues.Add(PropertyName, InFloat);
}

void FSlateStyleSet::Set(FName PropertyName, const FVector2D& InVector)
{
	VectorValues.Add(PropertyName, InVector);
}

// Does not return null for an unknown name: the caller gets the default brush, and the log names
// the joined key.
const FSlateBrush* FSlateStyleSet::GetBrush(const FName PropertyName, const ANSICHAR* Specifier) const
{
	const FName Name = Join(PropertyName, Specifier);
	if (const TSharedRef<FSlateBrush>* Found = BrushResources.Find(Name))
	{
		return &Found->Get();
	}
	LogMissingResource(TEXT("brush"), Name);
	return GetDefaultBrush();
}

const FSlateBrush* FSlateStyleSet::GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier,
	const FSlateBrush* const InDefaultBrush) const
{
	const TSharedRef<FSlateBrush>* Found = BrushResources.Find(Join(PropertyName, Specifier));
	// A missing brush is an expected outcome here, so nothing is logged and the caller's default,
	// which may be null, is returned.
	return Found ? &Found->Get() : InDefaultBrush;
}

const FLinearColor& FSlateStyleSet::GetColor(const FName PropertyName, const ANSICHAR* Specifier) const
{
	const FName Name = Join(PropertyName, Specifier);
	// Only plain linear colours are searched; a colour stored as FSlateColor under this name is
	// not found here.
	if (const FLinearColor* Found = ColorValues.Find(Name))
	{
		return *Found;
	}
	LogMissingResource(TEXT("color"), Name);
	return MissingColor;
}

const FSlateColor FSlateStyleSet::GetSlateColor(const FName PropertyName, const ANSICHAR* Specifier) const
{
	const FName Name = Join(PropertyName, Specifier);
	if (const FSlateColor* Found = SlateColorValues.Find(Name))
	{
		return *Found;
	}
	// A plain linear colour also satisfies this lookup, but an FSlateColor stored under the same
	// name wins because it is searched first.
	if (const FLinearColor* Found = ColorValues.Find(Name))
	{
		return FSlateColor(*Found);
	}
	LogMissingResource(TEXT("slate color"), Name);
	return FSlateColor(MissingColor);
}

const FSlateFontInfo FSlateStyleSet::GetFontStyle(const FName PropertyName, const ANSICHAR* Specifier) const
{
	const FName Name = Join(PropertyName, Specifier);
	if (const FSlateFontInfo* Found = FontInfoResources.Find(Name))
	{
		return *Found;
	}
	LogMissingResource(TEXT("font"), Name);
	return FSlateFontInfo();
}

const FMargin& FSlateStyleSet::GetMargin(const FName PropertyName, const ANSICHAR* Specifier) const
{
	const FName Name = Join(PropertyName, Specifier);
	if (const FMargin* Found = MarginValues.Find(Name))
	{
		return *Found;
	}
	LogMissingResource(TEXT("margin"), Name);
	return MissingMargin;
}

float FSlateStyleSet::GetFloat(const FName PropertyName, const ANSICHAR* Specifier) const
{
	const FName Name = Join(PropertyName, Specifier);
	if (const float* Found = FloatValues.Find(Name))
	{
		return *Found;
	}
	LogMissingResource(TEXT("float"), Name);
	// Zero is also a valid stored value, so only the log tells a missing float from a real one.
	return 0.0f;
}

FVector2D FSlateStyleSet::GetVector(const FName PropertyName, const ANSICHAR* Specifier) const
{
	const FName Name = Join(PropertyName, Specifier);
	if (const FVector2D* Found = VectorValues.Find(Name))
	{
		return *Found;
	}
	LogMissingResource(TEXT("vector"), Name);
	return FVector2D(0.0, 0.0);
}

const FSlateWidgetStyle* FSlateStyleSet::GetWidgetStyleInternal(const FName DesiredTypeName, const FName StyleName,
	bool bWarnIfNotFound) const
{
	const TSharedRef<FSlateWidgetStyle>* Found = WidgetStyleValues.Find(StyleName);
	// The stored type name must match the requested one, because the caller receives a base
	// pointer. A style of another type under this name counts as missing.
	if (Found && (*Found)->GetTypeName() == DesiredTypeName)
	{
		return &Found->Get();
	}
	// Callers that only test for a style can pass false and get null without a warning.
	if (bWarnIfNotFound)
	{
		LogMissingResource(*DesiredTypeName.ToString(), StyleName);
	}
	return nullptr;
}

void FSlateStyleSet::LogMissingResource(const TCHAR* Kind, FName PropertyName) const
{
	// Naming the style set shows which one was searched, since several can be registered at once.
	UE_LOG(LogSlateStyle, Warning, TEXT("Unable to find %s '%s' in style set '%s'"), Kind, *PropertyName.ToString(),
		*StyleSetName.ToString());
}
