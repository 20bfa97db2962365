/*
 * Turns a compile message's format string into alternating text and object-link tokens, handing
 * out the caller's objects in order. The finished message is both stored in Messages and returned.
 */
#include "Kismet2/CompilerResultsLog.h"

#include "EdGraph/EdGraphNode.h"
#include "Misc/UObjectToken.h"

namespace
{
	FText GetLinkLabel(const UObject* Object)
	{
		if (const UEdGraphNode* Node = Cast<const UEdGraphNode>(Object))
		{
			return Node->GetNodeTitle(ENodeTitleType::ListView);
		}
		return FText();
	}
}

TSharedRef<FTokenizedMessage> FCompilerResultsLog::AddTokenizedMessage(EMessageSeverity::Type Severity,
	const TCHAR* Format, std::initializer_list<const UObject*> Objects)
{
	TSharedRef<FTokenizedMessage> Message = FTokenizedMessage::Create(Severity);
	const FString Text(Format);
	const UObject* const* NextObject = Objects.begin();
	int32 Start = 0;
	// For "@@ needs @@" this yields link, "needs", link; Start then equals the length, 11, and the
	// last pass finds an empty piece and stops.
	while (Start <= Text.Len())
	{
		const int32 Link = Text.Find(TEXT("@@"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
		const int32 End = Link == INDEX_NONE ? Text.Len() : Link;
		// A message shows its tokens apart, so the blanks around a link are the message's own.
		const FString Piece = Text.Mid(Start, End - Start).TrimStartAndEnd();
		if (!Piece.IsEmpty())
		{
			Message->AddToken(FTextToken::Create(FText::FromString(Piece)));
		}
		if (Link == INDEX_NONE)
		{
			break;
		}
		// Markers beyond the supplied objects get a null object with an empty label; surplus
		// objects are ignored.
		const UObject* Object = NextObject != Objects.end() ? *NextObject++ : nullptr;
		Message->AddToken(FUObjectToken::Create(Object, GetLinkLabel(Object)));
		Start = Link + 2;
	}
	Messages.Add(Message);
	return Message;
}
