/*
 * Builds a shared token for an object, fixing its path and label text at construction; a null
 * object gives an empty path and, without an override, the label "None".
 */
#include "Misc/UObjectToken.h"

#include "UObject/Object.h"

TSharedRef<FUObjectToken> FUObjectToken::Create(const UObject* InObject, const FText& InLabelOverride)
{
	return MakeShared<FUObjectToken>(InObject, InLabelOverride);
}

FUObjectToken::FUObjectToken(const UObject* InObject, const FText& InLabelOverride)
	: ObjectBeingReferenced(InObject), OriginalObjectPathName(InObject ? InObject->GetPathName() : FString())
{
	CachedText = !InLabelOverride.IsEmpty() ? InLabelOverride
											: FText::FromString(InObject ? InObject->GetName() : FString(TEXT("None")));
}
