/*
 * Answers the asset path dialog from a script instead of showing a window. Answers and cancels are
 * queued beforehand, each ShowModal takes the oldest one, and every dialog shown is recorded
 * together with its default path and the answer it got. Both lists are static and shared by all
 * dialogs, so they carry over until Reset.
 */
#include "Dialogs/DlgPickAssetPath.h"

#include "Testing/DlgPickAssetPathScript.h"

namespace
{
	TArray<TOptional<FString>>& PendingAnswers()
	{
		static TArray<TOptional<FString>> Answers;
		return Answers;
	}

	TArray<FShownPickAssetPathDialog>& ShownDialogs()
	{
		static TArray<FShownPickAssetPathDialog> Shown;
		return Shown;
	}
}

void FDlgPickAssetPathScript::AddAnswer(const FString& FullAssetPath)
{
	PendingAnswers().Add(FullAssetPath);
}

void FDlgPickAssetPathScript::AddCancel()
{
	PendingAnswers().Add(TOptional<FString>());
}

TArray<FShownPickAssetPathDialog> FDlgPickAssetPathScript::GetShown()
{
	return ShownDialogs();
}

void FDlgPickAssetPathScript::Reset()
{
	PendingAnswers().Reset();
	ShownDialogs().Reset();
}

void SDlgPickAssetPath::Construct(const FArguments& InArgs)
{
	Title = InArgs._Title;
	const FString DefaultPath = InArgs._DefaultAssetPath.ToString();
	int32 LastSlash = INDEX_NONE;
	DefaultPath.FindLastChar(TCHAR('/'), LastSlash);
	// The last slash divides folder from name: "/Game/Maps/Arena" gives "/Game/Maps" and "Arena".
	// Without a slash the whole text becomes the name and the folder stays empty.
	AssetPath = FText::FromString(LastSlash == INDEX_NONE ? FString() : DefaultPath.Left(LastSlash));
	AssetName = FText::FromString(LastSlash == INDEX_NONE ? DefaultPath : DefaultPath.Mid(LastSlash + 1));
}

EAppReturnType::Type SDlgPickAssetPath::ShowModal()
{
	FShownPickAssetPathDialog Shown;
	Shown.Title = Title;
	Shown.DefaultAssetPath = GetFullAssetPath();
	TOptional<FString> Answer;
	// An empty queue leaves Answer unset, which counts as a cancel just as a queued cancel does.
	if (PendingAnswers().Num() > 0)
	{
		Answer = PendingAnswers()[0];
		PendingAnswers().RemoveAt(0);
	}
	Shown.ChosenPath = Answer;
	ShownDialogs().Add(Shown);
	if (!Answer.IsSet())
	{
		return EAppReturnType::Cancel;
	}
	// Runs the answer through the same split as the default path. The title is passed again
	// because Construct overwrites it.
	Construct(FArguments().Title(Title).DefaultAssetPath(FText::FromString(Answer.GetValue())));
	return EAppReturnType::Ok;
}

FText SDlgPickAssetPath::GetFullAssetPath()
{
	return FText::FromString(AssetPath.ToString() + TEXT("/") + AssetName.ToString());
}
