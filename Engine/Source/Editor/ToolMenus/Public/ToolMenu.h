#pragma once

#include "CoreMinimal.h"
#include "Framework/MultiBox/MultiBoxDefs.h"
#include "ToolMenuSection.h"
#include "UObject/Object.h"
#include "ToolMenu.generated.h"

/** A menu or tool bar: its sections in order. */
UCLASS()
class TOOLMENUS_API UToolMenu : public UObject
{
	GENERATED_BODY()

public:
	/** The section of that name, added (with its label and position) when there is none; an existing one keeps its place. */
	FToolMenuSection& AddSection(const FName SectionName, const TAttribute<FText>& InLabel = TAttribute<FText>(),
		const FToolMenuInsert InPosition = FToolMenuInsert());
	FToolMenuSection* FindSection(const FName SectionName);
	FToolMenuSection& FindOrAddSection(const FName SectionName);
	FToolMenuSection& FindOrAddSection(const FName SectionName, const TAttribute<FText>& InLabel,
		const FToolMenuInsert InPosition = FToolMenuInsert());
	void RemoveSection(const FName SectionName);

	/** Adds the entry to the section of that name, which is added when there is none. */
	FToolMenuEntry& AddMenuEntry(const FName SectionName, const FToolMenuEntry& Args);

	FName GetMenuName() const { return MenuName; }
	bool IsRegistered() const { return bRegistered; }

	FName MenuName;
	FName MenuParent;
	EMultiBoxType MenuType = EMultiBoxType::Menu;
	TArray<FToolMenuSection> Sections;

private:
	friend class UToolMenus;

	int32 IndexForNewSection(const FToolMenuInsert& InPosition) const;

	bool bRegistered = false;
};
