/*
 * Runs transfer jobs to their end and records what they report, so that tests can check the
 * outcome afterwards. RunJob hands fresh callbacks to a job and pumps frames until the done
 * callback has written into the shared record. FVandelSelectionScript stands in for the
 * file-selection handler, and the remaining functions write files with exact times and build
 * server replies.
 */
#include "VandelTestTransfers.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "VandelTestEnvironment.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/SecureHash.h"

FVandelJobCallbacks::FVandelJobCallbacks()
{
	// The callbacks hold the record and not this object, so they stay valid when the struct is
	// copied or gone before the job ends.
	const TSharedRef<FVandelJobRecord> Shared = Record;
	OnDone = FOnVandelTransferDone::CreateLambda([Shared](bool bOk, const FString& Subject, const FString& Message)
	{
		++Shared->DoneCalls;
		Shared->bOk = bOk;
		Shared->Subject = Subject;
		Shared->Message = Message;
	});
	OnProgress = FOnVandelTransferProgress::CreateLambda(
		[Shared](EVandelTransferType Type, const FString& Subject, float Fraction, const FString& Text)
	{
		Shared->Progress.Add({Type, Subject, Fraction, Text});
		Shared->ProgressAfterDone += Shared->DoneCalls > 0 ? 1 : 0;
	});
}

bool PumpUntilDone(const TSharedRef<FVandelJobRecord>& Record)
{
	return PumpUntil([&Record]() { return Record->IsDone(); });
}

// The record comes back even when the wait ran out, so callers should check IsDone.
TSharedRef<FVandelJobRecord> RunJob(TFunctionRef<void(const FVandelJobCallbacks&)> Start)
{
	const FVandelJobCallbacks Callbacks;
	Start(Callbacks);
	PumpUntilDone(Callbacks.Record);
	return Callbacks.Record;
}

FVandelSelectionScript::FVandelSelectionScript()
{
	// Captures this, so the script must stay in place while registered; hence it cannot be copied.
	FVandelUploader::SetSelectFilesDelegate(FOnVandelSelectFiles::CreateLambda(
		[this](EVandelTransferType Type, const TArray<FString>& Files, const FString& ChunkId,
			const TArray<double>& ServerTimes, const TArray<double>& LocalTimes, TArray<bool>& Checked,
			bool& bRemoveExtras, bool bWholeChunk)
	{
		// Recorded before answering, so the call shows the ticks and the flag as they were
		// offered.
		Calls.Add({Type, Files, ChunkId, ServerTimes, LocalTimes, Checked, bRemoveExtras, bWholeChunk});
		if (Answer.IsSet())
		{
			FVandelUploader::SubmitSelection(Answer->Key, Answer->Value);
		}
	}));
}

FVandelSelectionScript::~FVandelSelectionScript()
{
	// Unregistered before cancelling, so that no transfer can call into a script that is being
	// destroyed.
	FVandelUploader::SetSelectFilesDelegate(FOnVandelSelectFiles());
	FVandelUploader::CancelAllTransfers();
}

void FVandelSelectionScript::AnswerInside(const TArray<bool>& Checked, bool bRemoveExtras)
{
	Answer = TPair<TArray<bool>, bool>(Checked, bRemoveExtras);
}

void FVandelSelectionScript::AnswerLater()
{
	Answer.Reset();
}

FString GetChunkFilePath(const FString& ChunkId, const FString& RelativePath)
{
	const FString Category = ChunkId.StartsWith(TEXT("6")) ? TEXT("pet") : TEXT("MetaHumans");
	return FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::ProjectContentDir()), Category, ChunkId,
		RelativePath);
}

FString WriteChunkFile(const FString& ChunkId, const FString& RelativePath, const FString& Content, double UnixTime)
{
	const FString Path = GetChunkFilePath(ChunkId, RelativePath);
	WriteFileAt(Path, Content, UnixTime);
	return Path;
}

void WriteFileAt(const FString& Path, const FString& Content, double UnixTime)
{
	// Without a byte-order mark the file holds exactly the bytes of ToUtf8, so Md5OfText matches
	// it.
	FFileHelper::SaveStringToFile(Content, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
	if (UnixTime > 0.0)
	{
		const int64 Seconds = static_cast<int64>(UnixTime);
		// Adding 0.5 rounds to the nearest tick: a fraction of 0.25 gives 2,500,000 ticks.
		const int64 Ticks = static_cast<int64>((UnixTime - Seconds) * ETimespan::TicksPerSecond + 0.5);
		IFileManager::Get().SetTimeStamp(*Path, FDateTime::FromUnixTimestamp(Seconds) + FTimespan(Ticks));
	}
}

TOptional<FString> ReadFileText(const FString& Path)
{
	FString Text;
	if (!FFileHelper::LoadFileToString(Text, *Path))
	{
		return {};
	}
	return Text;
}

TArray<uint8> ToUtf8(const FString& Text)
{
	const FTCHARToUTF8 Utf8(*Text, Text.Len());
	return TArray<uint8>(reinterpret_cast<const uint8*>(Utf8.Get()), Utf8.Length());
}

FString Md5OfText(const FString& Text)
{
	const TArray<uint8> Bytes = ToUtf8(Text);
	return FMD5::HashBytes(Bytes.GetData(), Bytes.Num());
}

FString MakeFileListJson(const TArray<FString>& EntriesJson)
{
	return TEXT("{\"files\": [")
		+ FString::JoinBy(EntriesJson, TEXT(", "), [](const FString& Entry) { return TEXT("{") + Entry + TEXT("}"); })
		+ TEXT("]}");
}

FString OversizeListReply()
{
	return TEXT("{\"files\": [], \"padding\": \"") + FString::ChrN(5 * 1024 * 1024, TEXT('x')) + TEXT("\"}");
}

FString DeeplyNestedListReply(const TCHAR* Member)
{
	// Every bracket is closed, so only the depth is unusual; a Depth of 3 would give {"files":
	// [[[]]]}.
	constexpr int32 Depth = 300000;
	return FString::Printf(TEXT("{\"%s\": "), Member) + FString::ChrN(Depth, TEXT('['))
		+ FString::ChrN(Depth, TEXT(']')) + TEXT("}");
}

TArray<FString> SortedWithoutCase(TArray<FString> Strings)
{
	Strings.Sort([](const FString& A, const FString& B) { return A.Compare(B, ESearchCase::IgnoreCase) < 0; });
	return Strings;
}

#endif
