/*
 * Answers message dialogs without showing them: each one takes the next scripted answer or else a
 * default, and is then recorded and logged. The Open overloads fill in a missing default answer or
 * title and end in the four-argument one. FMessageDialogScript queues answers and reads the record
 * through the same global state, guarded by its mutex. Answers go to dialogs in the order they
 * were added, so they must be queued before the dialogs open.
 */
#include "Misc/MessageDialog.h"
#include "Misc/MessageDialogScript.h"
#include "Logging/LogMacros.h"

#include <deque>
#include <mutex>

namespace
{
	struct FDialogScriptState
	{
		std::mutex Mutex;
		std::deque<EAppReturnType::Type> Answers;
		TArray<FShownMessageDialog> Shown;
		int32 NumUnexpected = 0;
		// When set, a dialog that finds no scripted answer is counted and logged as an error, but
		// it still gets its default answer.
		bool bStrict = false;
	};

	FDialogScriptState DialogScript;

	// The answer of an unattended dialog: the choice that declines or cancels.
	EAppReturnType::Type GetDefaultAnswer(EAppMsgType::Type MessageType)
	{
		switch (MessageType)
		{
		case EAppMsgType::Ok:
			return EAppReturnType::Ok;
		case EAppMsgType::YesNo:
		case EAppMsgType::YesNoYesAllNoAll:
		case EAppMsgType::YesNoYesAll:
			return EAppReturnType::No;
		case EAppMsgType::OkCancel:
		case EAppMsgType::YesNoCancel:
		case EAppMsgType::CancelRetryContinue:
		case EAppMsgType::YesNoYesAllNoAllCancel:
			return EAppReturnType::Cancel;
		}
		// Reached only for a value that none of the cases lists.
		return EAppReturnType::Cancel;
	}
}

EAppReturnType::Type FMessageDialog::Open(EAppMsgType::Type MessageType, const FText& Message)
{
	return Open(MessageType, GetDefaultAnswer(MessageType), Message, FText::GetEmpty());
}

EAppReturnType::Type FMessageDialog::Open(EAppMsgType::Type MessageType, const FText& Message, const FText& Title)
{
	return Open(MessageType, GetDefaultAnswer(MessageType), Message, Title);
}

EAppReturnType::Type FMessageDialog::Open(EAppMsgType::Type MessageType, EAppReturnType::Type DefaultValue,
	const FText& Message)
{
	return Open(MessageType, DefaultValue, Message, FText::GetEmpty());
}

EAppReturnType::Type FMessageDialog::Open(EAppMsgType::Type MessageType, EAppReturnType::Type DefaultValue,
	const FText& Message, const FText& Title)
{
	// Starts as an unscripted dialog with the default answer; a queued answer replaces both below.
	FShownMessageDialog Shown{MessageType, Message, Title, DefaultValue, false};
	bool bUnexpected = false;
	{
		// The lock ends before the logging below. The mutex is not recursive, so a log handler
		// that opened a dialog or queried the script would otherwise deadlock.
		std::lock_guard<std::mutex> Lock(DialogScript.Mutex);
		if (!DialogScript.Answers.empty())
		{
			// The answer is taken as queued, without comparing it with the buttons that
			// MessageType offers.
			Shown.Answer = DialogScript.Answers.front();
			Shown.bScripted = true;
			DialogScript.Answers.pop_front();
		}
		else if (DialogScript.bStrict)
		{
			bUnexpected = true;
			++DialogScript.NumUnexpected;
		}
		DialogScript.Shown.Add(Shown);
	}
	UE_CLOG(bUnexpected, LogCore, Error, TEXT("Unexpected %s message dialog \"%s\" (title \"%s\"), answered %s."),
		LexToString(MessageType), *Message.ToString(), *Title.ToString(), LexToString(Shown.Answer));
	UE_CLOG(!bUnexpected, LogCore, Log, TEXT("Message dialog %s \"%s\" answered %s."), LexToString(MessageType),
		*Message.ToString(), LexToString(Shown.Answer));
	return Shown.Answer;
}

void FMessageDialogScript::AddAnswer(EAppReturnType::Type Answer)
{
	std::lock_guard<std::mutex> Lock(DialogScript.Mutex);
	DialogScript.Answers.push_back(Answer);
}

void FMessageDialogScript::SetStrict(bool bStrict)
{
	std::lock_guard<std::mutex> Lock(DialogScript.Mutex);
	DialogScript.bStrict = bStrict;
}

TArray<FShownMessageDialog> FMessageDialogScript::GetShown()
{
	std::lock_guard<std::mutex> Lock(DialogScript.Mutex);
	// The copy is made while the lock is held, so the caller can walk it while other dialogs open.
	return DialogScript.Shown;
}

int32 FMessageDialogScript::GetNumUnexpected()
{
	std::lock_guard<std::mutex> Lock(DialogScript.Mutex);
	return DialogScript.NumUnexpected;
}

int32 FMessageDialogScript::GetNumPendingAnswers()
{
	std::lock_guard<std::mutex> Lock(DialogScript.Mutex);
	return static_cast<int32>(DialogScript.Answers.size());
}

void FMessageDialogScript::Reset()
{
	std::lock_guard<std::mutex> Lock(DialogScript.Mutex);
	// Unused answers are dropped too, so they cannot leak into dialogs opened after the reset.
	DialogScript.Answers.clear();
	DialogScript.Shown.Reset();
	DialogScript.NumUnexpected = 0;
	DialogScript.bStrict = false;
}
