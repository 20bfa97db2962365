// The screenshot window's file names: a scene chunk's pictures are named after the rows of its DataTable, any other
// chunk's after its category and a free name.
#include "Shots/SVandelShotWindow.h"

#include "Engine/DataTable.h"
#include "Shots/VandelShotStyle.h"
#include "Styling/CoreStyle.h"
#include "VandelChunkTools.h"
#include "VandelSafeName.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Text/STextBlock.h"

bool SVandelShotWindow::IsSceneChunk() const
{
	return ChunkId.StartsWith(TEXT("2"), ESearchCase::IgnoreCase)
		|| ChunkId.StartsWith(TEXT("5"), ESearchCase::IgnoreCase);
}

void SVandelShotWindow::LoadSceneRows()
{
	SceneRows.Reset();
	SelectedSceneRow.Reset();
	if (!IsSceneChunk())
	{
		return;
	}
	// The id becomes a package path; one that is no plain id names no table of this chunk.
	if (!FVandelSafeName::IsSafeChunkId(ChunkId))
	{
		UE_LOG(LogTemp, Warning, TEXT("[Vandel] 场景行名: Chunk ID 不合法: %s"), *ChunkId);
		return;
	}
	// The table's object path: its package and the asset in it, which the engine's load functions expect.
	const FString Path = FVandelChunkTools::ChunkContentPath(ChunkId) + TEXT("/DataTable.DataTable");
	const UDataTable* const Table = LoadObject<UDataTable>(nullptr, *Path);
	if (!Table)
	{
		UE_LOG(LogTemp, Warning, TEXT("[Vandel] 场景行名: 找不到 %s"), *Path);
		return;
	}
	TArray<FName> Names = Table->GetRowNames();
	Names.Sort([](const FName& A, const FName& B) { return A.Compare(B) < 0; });
	for (const FName& Name : Names)
	{
		SceneRows.Add(MakeShared<FString>(Name.ToString()));
	}
	if (!SceneRows.IsEmpty())
	{
		SelectedSceneRow = *SceneRows[0];
	}
	UE_LOG(LogTemp, Display, TEXT("[Vandel] 场景 %s 有 %d 行"), *ChunkId, SceneRows.Num());
}

FString SVandelShotWindow::MakeShotFileName() const
{
	if (IsSceneChunk())
	{
		return (SelectedSceneRow.IsEmpty() ? FString(TEXT("未选择行")) : SelectedSceneRow) + TEXT(".png");
	}
	const FString Name = NameBox.IsValid() ? NameBox->GetText().ToString().TrimStartAndEnd() : FString();
	FString FileName = ChunkId + TEXT("-") + CurrentCategory;
	if (!Name.IsEmpty())
	{
		FileName += TEXT("-") + Name;
	}
	return FileName + TEXT(".png");
}

void SVandelShotWindow::UpdateFilenamePreview()
{
	if (FileNamePreview.IsValid())
	{
		FileNamePreview->SetText(FText::FromString(MakeShotFileName()));
	}
}

void SVandelShotWindow::OnNameChanged(const FText& Text)
{
	UpdateFilenamePreview();
}

void SVandelShotWindow::OnSceneRowSelected(TSharedPtr<FString> Row, ESelectInfo::Type SelectInfo)
{
	SelectedSceneRow = Row.IsValid() ? *Row : FString();
	UpdateFilenamePreview();
	SetStatus(FString::Printf(TEXT("已选行 \"%s\" —— 现在点\"截屏\"再\"上传服务器\""), *SelectedSceneRow),
		VandelShotStyle::Working);
}

TSharedRef<SWidget> SVandelShotWindow::MakeSceneRowWidget(TSharedPtr<FString> Row) const
{
	// clang-format off
	return SNew(STextBlock)
		.Text(FText::FromString(Row.IsValid() ? *Row : FString()))
		.Font(FCoreStyle::GetDefaultFontStyle(TEXT("Regular"), 12));
	// clang-format on
}

FText SVandelShotWindow::GetSceneRowText() const
{
	return FText::FromString(SelectedSceneRow.IsEmpty() ? FString(TEXT("(该 DataTable 没有行)")) : SelectedSceneRow);
}
