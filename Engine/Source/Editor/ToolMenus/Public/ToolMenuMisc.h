#pragma once

#include "CoreMinimal.h"
#include "Framework/Commands/UIAction.h"

enum class EToolMenuInsertType : uint8
{
	Default,
	Before,
	After,
	First,
};

/** Where a new section goes among the sections already there. */
struct FToolMenuInsert
{
	FToolMenuInsert() = default;
	FToolMenuInsert(FName InName, EToolMenuInsertType InPosition) : Name(InName), Position(InPosition) {}

	bool IsDefault() const { return Position == EToolMenuInsertType::Default; }

	FName Name;
	EToolMenuInsertType Position = EToolMenuInsertType::Default;
};

/** What an entry does: a UI action, or just the function to run. */
struct FToolUIActionChoice
{
	FToolUIActionChoice() = default;
	FToolUIActionChoice(const FUIAction& InAction) : Action(InAction) {}
	FToolUIActionChoice(const FExecuteAction& InExecuteAction) : Action(InExecuteAction) {}

	const FUIAction* GetUIAction() const { return &Action; }

private:
	FUIAction Action;
};
