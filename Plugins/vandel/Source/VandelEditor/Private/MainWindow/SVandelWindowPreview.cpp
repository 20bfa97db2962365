// The preview play session: the selected chunk's character played with the plug-in's preview game mode.
#include "MainWindow/SVandelWindow.h"

#include "Editor.h"
#include "Engine/Blueprint.h"
#include "Engine/DataTable.h"
#include "GameFramework/GameModeBase.h"
#include "GameFramework/Pawn.h"
#include "Misc/MessageDialog.h"
#include "Misc/Paths.h"
#include "Panel/SVandelPanel.h"
#include "PlayInEditorDataTypes.h"
#include "UObject/UnrealType.h"
#include "VandelChunkTools.h"

namespace
{
	const TCHAR* const PreviewModePath = TEXT("/vandel/BluePrints/PreviewMode");

	/** The preview game mode's class: the Blueprint's generated class, else a class at the same path. */
	UClass* FindPreviewClass()
	{
		if (const UBlueprint* Blueprint = LoadObject<UBlueprint>(nullptr, PreviewModePath))
		{
			if (Blueprint->GeneratedClass)
			{
				return Blueprint->GeneratedClass;
			}
		}
		return LoadObject<UClass>(nullptr, PreviewModePath);
	}

	/** Hands the chunk's DataTable and id to the preview pawn's class defaults, which the preview content reads. */
	void WriteChunkIntoPreviewPawn(UClass* PreviewClass, const FString& ChunkId)
	{
		const AGameModeBase* GameMode = Cast<AGameModeBase>(PreviewClass->GetDefaultObject(true));
		UClass* PawnClass = GameMode ? GameMode->DefaultPawnClass.Get() : nullptr;
		if (!PawnClass || !PawnClass->IsChildOf(APawn::StaticClass()))
		{
			return;
		}
		UObject* PawnDefaults = PawnClass->GetDefaultObject(true);

		const FString TablePath =
			FPaths::Combine(FString::Printf(TEXT("/Game/%s/%s"), *FVandelChunkTools::ChunkCategory(ChunkId), *ChunkId),
				TEXT("DataTable"));
		UDataTable* DataTable = LoadObject<UDataTable>(nullptr, *TablePath);
		const FObjectProperty* TableProperty = FindFProperty<FObjectProperty>(PawnClass, TEXT("CharacterDataTable"));
		if (DataTable && TableProperty)
		{
			// A variable of another class would hold an object its Blueprint code does not expect.
			if (TableProperty->PropertyClass && DataTable->IsA(TableProperty->PropertyClass))
			{
				TableProperty->SetObjectPropertyValue_InContainer(PawnDefaults, DataTable);
			}
			else
			{
				UE_LOG(LogTemp, Warning,
					TEXT("[Vandel] 预览: PreviewPawn 的 CharacterDataTable 不是 DataTable 类型的变量, 跳过"));
			}
		}

		if (const FStrProperty* ChunkIdProperty = FindFProperty<FStrProperty>(PawnClass, TEXT("chunkid")))
		{
			ChunkIdProperty->SetPropertyValue_InContainer(PawnDefaults, ChunkId);
			UE_LOG(LogTemp, Display, TEXT("[Vandel] 预览: chunkid = %s 已写入 PreviewPawn"), *ChunkId);
		}
		else
		{
			UE_LOG(LogTemp, Warning, TEXT("[Vandel] 预览: PreviewPawn 上没有名为 chunkid 的字符串变量, 跳过"));
		}
	}
}

FReply SVandelWindow::OnPreviewClicked()
{
	UClass* PreviewClass = FindPreviewClass();
	if (!PreviewClass)
	{
		FMessageDialog::Open(EAppMsgType::Ok,
			FText::FromString(FString::Printf(TEXT("未找到预览游戏模式: %s"), PreviewModePath)));
		return FReply::Handled();
	}

	const FString ChunkId = Panel.IsValid() ? Panel->GetSelectedChunkId() : FString();
	if (!ChunkId.IsEmpty() && PreviewClass->IsChildOf(AGameModeBase::StaticClass()))
	{
		WriteChunkIntoPreviewPawn(PreviewClass, ChunkId);
	}

	FRequestPlaySessionParams Params;
	Params.GameModeOverride = PreviewClass;
	if (GEditor)
	{
		GEditor->RequestPlaySession(Params);
	}
	return FReply::Handled();
}
