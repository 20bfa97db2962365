#pragma once

#include "CoreMinimal.h"
#include "Logging/TokenizedMessage.h"
#include "UObject/Object.h"

/** A message token that links to an object; its text is the given label, or the object's name. */
class COREUOBJECT_API FUObjectToken : public IMessageToken
{
public:
	static TSharedRef<FUObjectToken> Create(const UObject* InObject, const FText& InLabelOverride = FText());

	virtual EMessageToken GetType() const override { return EMessageToken::Object; }
	const FWeakObjectPtr& GetObject() const { return ObjectBeingReferenced; }
	const FString& GetOriginalObjectPathName() const { return OriginalObjectPathName; }

	FUObjectToken(const UObject* InObject, const FText& InLabelOverride);

private:
	FWeakObjectPtr ObjectBeingReferenced;
	FString OriginalObjectPathName;
};
