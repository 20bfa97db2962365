#pragma once

#include "CoreMinimal.h"

namespace UE::Http::Private
{
	/** A request to Url has started; it is in flight until NoteRequestSettled. */
	void NoteRequestStarted(const FString& Url);
	/** The completion delegate of a request started for Url has returned. */
	void NoteRequestSettled(const FString& Url);
}
