// A message token that links to an object.
#pragma once

#include "CoreMinimal.h"
#include "Logging/TokenizedMessage.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"

class COREUOBJECT_API FUObjectToken : public IMessageToken
{
public:
	/** Shows InLabelText, or the object's name when the label is empty. */
	static TSharedRef<FUObjectToken> Create(const UObject* InObject, const FText& InLabelText = FText());

	virtual EMessageToken::Type GetType() const override { return EMessageToken::Object; }
	const TWeakObjectPtr<UObject>& GetObject() const { return ObjectBeingReferenced; }

private:
	TWeakObjectPtr<UObject> ObjectBeingReferenced;
};
