// What the sync, status, backup and plug-in content tests share: recorded job callbacks, a scripted file-selection
// handler and chunk files in the test project.
#pragma once

#include "CoreMinimal.h"
#include "VandelUploader.h"

#if WITH_DEV_AUTOMATION_TESTS

struct FVandelProgressReport
{
	EVandelTransferType Type;
	FString Subject;
	float Fraction;
	FString Text;
};

/** Everything one job reported, in order. */
struct FVandelJobRecord
{
	int32 DoneCalls = 0;
	bool bOk = false;
	FString Subject;
	FString Message;
	TArray<FVandelProgressReport> Progress;
	/** Progress reports that came after the done callback. */
	int32 ProgressAfterDone = 0;

	bool IsDone() const { return DoneCalls > 0; }
};

/** The two callbacks of a job, recording into one shared record. */
struct FVandelJobCallbacks
{
	TSharedRef<FVandelJobRecord> Record = MakeShared<FVandelJobRecord>();
	FOnVandelTransferDone OnDone;
	FOnVandelTransferProgress OnProgress;

	FVandelJobCallbacks();
};

/** Runs frames until the job has called back; false when it did not within the bound. */
bool PumpUntilDone(const TSharedRef<FVandelJobRecord>& Record);

/** Starts a job with fresh callbacks and runs frames until it has called back. */
TSharedRef<FVandelJobRecord> RunJob(TFunctionRef<void(const FVandelJobCallbacks&)> Start);

/** One call of the file-selection handler. */
struct FVandelSelectionCall
{
	EVandelTransferType Type;
	TArray<FString> Files;
	FString ChunkId;
	TArray<double> ServerTimes;
	TArray<double> LocalTimes;
	TArray<bool> Checked;
	bool bRemoveExtras = true;
	bool bWholeChunk = false;
};

/**
 * Registers a file-selection handler while it lives (unregisters at the end). It records each call; when an answer is
 * set it gives it from inside the handler, otherwise the test answers later with SubmitSelection.
 */
class FVandelSelectionScript
{
public:
	FVandelSelectionScript();
	~FVandelSelectionScript();

	FVandelSelectionScript(const FVandelSelectionScript&) = delete;
	FVandelSelectionScript& operator=(const FVandelSelectionScript&) = delete;

	void AnswerInside(const TArray<bool>& Checked, bool bRemoveExtras);
	void AnswerLater();
	const TArray<FVandelSelectionCall>& GetCalls() const { return Calls; }

private:
	TArray<FVandelSelectionCall> Calls;
	TOptional<TPair<TArray<bool>, bool>> Answer;
};

/** The full path of a file in the chunk's content folder. */
FString GetChunkFilePath(const FString& ChunkId, const FString& RelativePath);
/** Writes Content (UTF-8) into the chunk's folder; a positive UnixTime sets its modification time. Returns the full path. */
FString WriteChunkFile(const FString& ChunkId, const FString& RelativePath, const FString& Content,
	double UnixTime = 0.0);
/** Writes Content (UTF-8) at Path with the modification time UnixTime (when positive). */
void WriteFileAt(const FString& Path, const FString& Content, double UnixTime = 0.0);
/** The file's text; unset when it is missing. */
TOptional<FString> ReadFileText(const FString& Path);
TArray<uint8> ToUtf8(const FString& Text);
/** Lower-case MD5 of Text's UTF-8 bytes. */
FString Md5OfText(const FString& Text);
/** A server list reply: "files" with one object per entry, each the members given as JSON text. */
FString MakeFileListJson(const TArray<FString>& EntriesJson);
/** A well-formed list reply with an empty "files" that is longer than any list reply the editor reads. */
FString OversizeListReply();
/** A list reply whose Member holds arrays nested a few hundred thousand levels deep. */
FString DeeplyNestedListReply(const TCHAR* Member = TEXT("files"));
/** The strings sorted without case, for comparing lists whose order is the file system's. */
TArray<FString> SortedWithoutCase(TArray<FString> Strings);

#endif
