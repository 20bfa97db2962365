/*
 * Attaches itself to the global log for as long as it lives and stores the messages of one
 * category under a lock, so that a test can count the lines that contain a text.
 */
#include "BounzelPhysicsLogCapture.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "CoreGlobals.h"
#include "Misc/ScopeLock.h"

FBounzelLogCapture::FBounzelLogCapture(FName InCategory) : Category(InCategory)
{
	GLog->AddOutputDevice(this);
}

FBounzelLogCapture::~FBounzelLogCapture()
{
	GLog->RemoveOutputDevice(this);
}

void FBounzelLogCapture::Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& InCategory)
{
	if (InCategory == Category)
	{
		FScopeLock ScopeLock(&Lock);
		Lines.Add(Message);
	}
}

int32 FBounzelLogCapture::CountContaining(const FString& Text) const
{
	FScopeLock ScopeLock(&Lock);
	// Contains ignores case by default, and a line with several matches counts once.
	return Lines.FilterByPredicate([&Text](const FString& Line) { return Line.Contains(Text); }).Num();
}

#endif
