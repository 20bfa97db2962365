#pragma once

// Not part of the engine: scripts the answers of FMessageDialog and records what it showed, for tests.

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "GenericPlatform/GenericPlatformMisc.h"
#include "Internationalization/Text.h"

#include <initializer_list>

struct FShownMessageDialog
{
	EAppMsgType::Type Type = EAppMsgType::Ok;
	FText Message;
	/** As the caller passed it; empty when it gave none. */
	FText Title;
	EAppReturnType::Type Answer = EAppReturnType::Ok;
	/** False when the dialog was answered with the default because no answer was queued. */
	bool bScripted = false;
};

struct CORE_API FMessageDialogScript
{
	/** Queues the answer to the next dialog that shows; answers are used in the order queued. */
	static void AddAnswer(EAppReturnType::Type Answer);
	/**
	 * In strict mode a dialog that finds no queued answer is unexpected: it is still answered with the default, but it
	 * is counted and logged as an error (which fails an automation test).
	 */
	static void SetStrict(bool bStrict);

	/** Every dialog shown since the last Reset, oldest first. */
	static TArray<FShownMessageDialog> GetShown();
	static int32 GetNumUnexpected();
	static int32 GetNumPendingAnswers();

	/** Forgets answers, record and count, and leaves strict mode. */
	static void Reset();
};

/** The dialog script of one test: starts from nothing with the given answers (strict unless told otherwise), resets at the end. */
class FScopedMessageDialogScript
{
public:
	explicit FScopedMessageDialogScript(std::initializer_list<EAppReturnType::Type> Answers = {}, bool bStrict = true)
	{
		FMessageDialogScript::Reset();
		FMessageDialogScript::SetStrict(bStrict);
		for (const EAppReturnType::Type Answer : Answers)
		{
			FMessageDialogScript::AddAnswer(Answer);
		}
	}
	~FScopedMessageDialogScript() { FMessageDialogScript::Reset(); }

	FScopedMessageDialogScript(const FScopedMessageDialogScript&) = delete;
	FScopedMessageDialogScript& operator=(const FScopedMessageDialogScript&) = delete;
};
