/*
 * Stores style resources by name in a separate map for each kind of value, so one name can stand
 * for a brush, a colour and a margin at once. Code fills the set through the Set overloads, where
 * the argument's type picks the kind, and reads it back through the ISlateStyle getters. Brushes
 * and widget styles are held by shared reference because they are polymorphic, while the other
 * kinds are stored as values in their maps. The content roots are kept beside the maps for
 * building resource paths.
 */
#pragma once

#include "CoreMinimal.h"
#include "Styling/ISlateStyle.h"

#include <type_traits>

/** A style set filled by code: Set() adds resources by name, the getters find them. */
class SLATECORE_API FSlateStyleSet : public ISlateStyle
{
public:
	explicit FSlateStyleSet(const FName& InStyleSetName);
	virtual ~FSlateStyleSet() override;

	virtual const FName& GetStyleSetName() const override { return StyleSetName; }

	/* Set the root before building paths with RootToContentDir; a path string already built does
	   not change when the root does. */
	void SetContentRoot(const FString& InContentRootDir) { ContentRootDir = InContentRootDir; }
	void SetCoreContentRoot(const FString& InCoreContentRootDir) { CoreContentRootDir = InCoreContentRootDir; }
	const FString& GetContentRootDir() const { return ContentRootDir; }
	FString RootToContentDir(const FString& RelativePath, const TCHAR* Extension = nullptr) const;
	FString RootToContentDir(const TCHAR* RelativePath, const TCHAR* Extension = nullptr) const
	{
		return RootToContentDir(FString(RelativePath), Extension);
	}
	FString RootToContentDir(const ANSICHAR* RelativePath, const TCHAR* Extension = nullptr) const
	{
		return RootToContentDir(FString(RelativePath), Extension);
	}
	FString RootToCoreContentDir(const FString& RelativePath, const TCHAR* Extension = nullptr) const;

	/** Takes ownership of the brush. */
	void Set(FName PropertyName, FSlateBrush* InBrush);
	/* An FLinearColor argument matches this overload exactly, so it is not converted to
	   FSlateColor, although that conversion exists. */
	void Set(FName PropertyName, const FLinearColor& InColor);
	void Set(FName PropertyName, const FSlateColor& InColor);
	void Set(FName PropertyName, const FSlateFontInfo& InFontInfo);
	void Set(FName PropertyName, const FMargin& InMargin);
	void Set(FName PropertyName, float InFloat);
	void Set(FName PropertyName, const FVector2D& InVector);

	/* The constraint keeps this template to widget styles. Without it, a type that needs a
	   conversion, such as an int meant for the float overload, would match the template better. */
	template <typename DefinitionType>
		requires std::is_base_of_v<FSlateWidgetStyle, DefinitionType>
	void Set(FName PropertyName, const DefinitionType& InStyleDefinition)
	{
		/* Stores a copy made with its full derived type, so later edits to the caller's object
		   have no effect here. Adding a name again replaces the earlier style and drops the map's
		   reference to it. */
		WidgetStyleValues.Add(PropertyName, MakeShared<DefinitionType>(InStyleDefinition));
	}

	virtual const FSlateBrush* GetBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const override;
	virtual const FSlateBrush* GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr,
		const FSlateBrush* const DefaultBrush = GetNoBrush()) const override;
	/* Points into an object this set owns, so the pointer is valid only while the set lives. */
	virtual const FSlateBrush* GetDefaultBrush() const override { return &DefaultBrushResource.Get(); }
	virtual const FLinearColor& GetColor(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const override;
	virtual const FSlateColor GetSlateColor(const FName PropertyName,
		const ANSICHAR* Specifier = nullptr) const override;
	virtual const FSlateFontInfo GetFontStyle(const FName PropertyName,
		const ANSICHAR* Specifier = nullptr) const override;
	virtual const FMargin& GetMargin(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const override;
	virtual float GetFloat(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const override;
	virtual FVector2D GetVector(const FName PropertyName, const ANSICHAR* Specifier = nullptr) const override;

protected:
	virtual const FSlateWidgetStyle* GetWidgetStyleInternal(const FName DesiredTypeName, const FName StyleName,
		bool bWarnIfNotFound) const override;

private:
	void LogMissingResource(const TCHAR* Kind, FName PropertyName) const;

	FName StyleSetName;
	FString ContentRootDir;
	FString CoreContentRootDir;
	/* A shared reference cannot be null, so the constructor has to supply this brush and
	   GetDefaultBrush needs no check. */
	TSharedRef<FSlateBrush> DefaultBrushResource;
	TMap<FName, TSharedRef<FSlateBrush>> BrushResources;
	TMap<FName, FLinearColor> ColorValues;
	TMap<FName, FSlateColor> SlateColorValues;
	TMap<FName, FSlateFontInfo> FontInfoResources;
	TMap<FName, FMargin> MarginValues;
	TMap<FName, float> FloatValues;
	TMap<FName, FVector2D> VectorValues;
	TMap<FName, TSharedRef<FSlateWidgetStyle>> WidgetStyleValues;
};
