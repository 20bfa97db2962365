#pragma once

#include "CoreMinimal.h"
#include "Application/ActiveTimerHandle.h"
#include "Layout/Geometry.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "Types/ISlateMetaData.h"

class FChildren;
struct FSlateBaseNamedArgs;

enum class EInvalidateWidgetReason : uint8
{
	None = 0,
	Layout = 1 << 0,
	Paint = 1 << 1,
	Volatility = 1 << 2,
	ChildOrder = 1 << 3,
	RenderTransform = 1 << 4,
	Visibility = 1 << 5,
};

/**
 * The base of every widget. The headless tree keeps what a widget shows and how it reacts (visibility, enabled state,
 * tool tip, children, timers); it does no layout or painting, so every attribute is read when someone asks for it.
 */
class SLATECORE_API SWidget : public TSharedFromThis<SWidget>
{
public:
	SWidget();
	virtual ~SWidget();

	SWidget(const SWidget&) = delete;
	SWidget& operator=(const SWidget&) = delete;

	virtual FChildren* GetChildren() = 0;

	TSharedPtr<SWidget> GetParentWidget() const { return ParentWidgetPtr.Pin(); }
	bool IsParentValid() const { return ParentWidgetPtr.IsValid(); }
	void AssignParentWidget(TSharedPtr<SWidget> InParent);
	// Clears the parent link only when it still points at the expected parent (a widget may have moved since).
	bool ConditionallyDetatchParentWidget(SWidget* InExpectedParent);

	FName GetType() const { return TypeOfWidget; }
	virtual FString GetTypeAsString() const { return TypeOfWidget.ToString(); }
	FString GetReadableLocation() const;

	/** The first tag given through .Tag() or an FTagMetaData. */
	FName GetTag() const;

	EVisibility GetVisibility() const { return Visibility.Get(); }
	virtual void SetVisibility(TAttribute<EVisibility> InVisibility);

	/** This widget's own enabled state; a disabled ancestor disables it as well (see IsEnabledInHierarchy). */
	bool IsEnabled() const { return EnabledState.Get(); }
	virtual void SetEnabled(TAttribute<bool> InEnabledState);

	/** Stand-in: enabled here and in every ancestor, as Slate decides it while painting. */
	bool IsEnabledInHierarchy() const;
	/** Stand-in: visible here and in every ancestor. */
	bool IsVisibleInHierarchy() const;

	void SetToolTipText(const TAttribute<FText>& InToolTipText);
	void SetToolTipText(const FText& InToolTipText);
	/** Stand-in: the tool tip text as it reads now. */
	FText GetToolTipText() const { return ToolTipText.Get(FText::GetEmpty()); }

	template <typename MetaDataType>
	TSharedPtr<MetaDataType> GetMetaData() const
	{
		for (const TSharedRef<ISlateMetaData>& MetaDataEntry : MetaData)
		{
			if (MetaDataEntry->IsOfType<MetaDataType>())
			{
				return StaticCastSharedRef<MetaDataType>(MetaDataEntry);
			}
		}
		return TSharedPtr<MetaDataType>();
	}

	template <typename MetaDataType>
	TArray<TSharedRef<MetaDataType>> GetAllMetaData() const
	{
		TArray<TSharedRef<MetaDataType>> Found;
		for (const TSharedRef<ISlateMetaData>& MetaDataEntry : MetaData)
		{
			if (MetaDataEntry->IsOfType<MetaDataType>())
			{
				Found.Add(StaticCastSharedRef<MetaDataType>(MetaDataEntry));
			}
		}
		return Found;
	}

	template <typename MetaDataType>
	void AddMetadata(const TSharedRef<MetaDataType>& AddMe)
	{
		MetaData.Add(AddMe);
	}

	/** Runs TickFunction every TickPeriod seconds on the engine loop until it returns Stop or this widget is gone. */
	TSharedRef<FActiveTimerHandle> RegisterActiveTimer(float TickPeriod, FWidgetActiveTimerDelegate TickFunction);
	void UnRegisterActiveTimer(const TSharedRef<FActiveTimerHandle>& ActiveTimerHandle);
	bool HasRegisteredActiveTimers() const { return ActiveTimers.Num() > 0; }

	const FGeometry& GetCachedGeometry() const { return CachedGeometry; }
	const FGeometry& GetTickSpaceGeometry() const { return CachedGeometry; }
	const FGeometry& GetPaintSpaceGeometry() const { return CachedGeometry; }
	/** Stand-in: the headless tree does no layout, so a test gives a widget its arranged geometry. */
	void SetCachedGeometry(const FGeometry& InGeometry) { CachedGeometry = InGeometry; }

	void Invalidate(EInvalidateWidgetReason InvalidateReason);
	/** Stand-in: how often this widget asked to be repainted or laid out again. */
	int32 GetInvalidateCount() const { return InvalidateCount; }

	/** Called by SNew/SAssignNew before Construct: records the declaration and applies the common arguments. */
	void SWidgetConstruct(const FSlateBaseNamedArgs& NamedArgs);
	void SetDebugInfo(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine);

protected:
	TAttribute<EVisibility> Visibility;
	TAttribute<bool> EnabledState;
	TAttribute<FText> ToolTipText;

private:
	friend class FSlateApplicationBase;

	TWeakPtr<SWidget> ParentWidgetPtr;
	FName TypeOfWidget;
	FString CreatedInFile;
	int32 CreatedOnLine = 0;
	TArray<TSharedRef<ISlateMetaData>> MetaData;
	TArray<TSharedRef<FActiveTimerHandle>> ActiveTimers;
	FGeometry CachedGeometry;
	int32 InvalidateCount = 0;
};
