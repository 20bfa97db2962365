// The compiler results log: "@@" in a message becomes a link to the next object given.
#include "EdGraph/EdGraphNode.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Misc/UObjectToken.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

TEST(CompilerResultsLogTest, EachLinkTakesTheNextObjectAndTheTextAroundItStays)
{
	// Both nodes live in the transient package, which is not saved. Their explicit names play no
	// part in the expected text, since a node's link shows its title.
	UEdGraphNode* First = NewObject<UEdGraphNode>(GetTransientPackage(), TEXT("FirstNode"));
	UEdGraphNode* Second = NewObject<UEdGraphNode>(GetTransientPackage(), TEXT("SecondNode"));
	FCompilerResultsLog Log;
	Log.Warning(TEXT("@@ feeds @@."), First, Second);
	Log.Error(TEXT("No link here"));

	EXPECT_EQ(Log.NumWarnings, 1);
	EXPECT_EQ(Log.NumErrors, 1);
	ASSERT_EQ(Log.Messages.Num(), 2);
	// The message splits into four tokens: the first node, "feeds", the second node and ".".
	// Spaces next to a link are not part of the text tokens.
	const TArray<TSharedRef<IMessageToken>>& Tokens = Log.Messages[0]->GetMessageTokens();
	ASSERT_EQ(Tokens.Num(), 4);
	EXPECT_EQ(Tokens[0]->GetType(), EMessageToken::Object);
	EXPECT_EQ(StaticCastSharedRef<FUObjectToken>(Tokens[0])->GetObject().Get(), First);
	EXPECT_EQ(Tokens[1]->ToText().ToString(), TEXT("feeds"));
	EXPECT_EQ(StaticCastSharedRef<FUObjectToken>(Tokens[2])->GetObject().Get(), Second);
	EXPECT_EQ(Tokens[3]->ToText().ToString(), TEXT("."));
	// ToText puts one space between tokens, so a space appears before the full stop although the
	// format string has none there.
	EXPECT_EQ(Log.Messages[0]->ToText().ToString(), TEXT("EdGraphNode feeds EdGraphNode ."))
		<< "a node link shows the node's title";
	EXPECT_EQ(Log.Messages[0]->GetSeverity(), EMessageSeverity::Warning);
	EXPECT_EQ(Log.Messages[1]->ToText().ToString(), TEXT("No link here"));
	EXPECT_EQ(Log.Messages[1]->GetSeverity(), EMessageSeverity::Error);
}

TEST(CompilerResultsLogTest, ALinkWithoutAnObjectSaysNone)
{
	FCompilerResultsLog Log;
	// No object follows the text, so the link's token reads "None". A note raises neither counter,
	// which is why their sum stays 0.
	Log.Note(TEXT("@@ is missing"));
	ASSERT_EQ(Log.Messages.Num(), 1);
	EXPECT_EQ(Log.Messages[0]->ToText().ToString(), TEXT("None is missing"));
	EXPECT_EQ(Log.NumWarnings + Log.NumErrors, 0);
}
