#include "Misc/UObjectToken.h"

#include "UObject/Object.h"

TSharedRef<FUObjectToken> FUObjectToken::Create(const UObject* InObject, const FText& InLabelText)
{
	TSharedRef<FUObjectToken> Token = MakeShared<FUObjectToken>();
	Token->ObjectBeingReferenced = const_cast<UObject*>(InObject);
	Token->CachedText = !InLabelText.IsEmpty()
		? InLabelText
		: FText::FromString(InObject ? InObject->GetName() : FString(TEXT("None")));
	return Token;
}
