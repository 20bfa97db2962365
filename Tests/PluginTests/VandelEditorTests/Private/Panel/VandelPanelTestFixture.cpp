/*
 * Lets tests run the panel in a window of its own and read it as a user would, by tooltip, text or
 * tag. Constructing the fixture builds the panel and adds the window to Slate; lookups then walk
 * the live widgets on every call, so they see the current state. Helpers around it prepare what
 * the panel reads, namely the remembered chunk in the editor's ini file and a saved session, and
 * these must run before the panel is built. Another helper reads a label's cook rule back from
 * disk.
 */
#include "Panel/VandelPanelTestFixture.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Engine/PrimaryAssetLabel.h"
#include "Framework/Application/SlateApplication.h"
#include "Misc/ConfigCacheIni.h"
#include "Panel/SVandelPanel.h"
#include "Tests/ChunkTools/VandelChunkTestAssets.h"
#include "VandelChunkTools.h"
#include "VandelLogin.h"
#include "VandelTestEnvironment.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	const TCHAR* const RememberedSection = TEXT("Vandel");
	const TCHAR* const RememberedKey = TEXT("LastSelectedChunk");

	// The space and the case matter: the DataTable button's tooltip contains "Chunk" but does not
	// start with it, so it is not counted as a chunk button.
	bool IsChunkButton(const TSharedRef<SWidget>& Widget)
	{
		return dynamic_cast<SButton*>(&Widget.Get()) != nullptr
			&& Widget->GetToolTipText().ToString().StartsWith(TEXT("Chunk "), ESearchCase::CaseSensitive);
	}
}

FVandelPanelRememberedChunk::FVandelPanelRememberedChunk(const FString& ChunkId)
{
	// Sets the value in the config cache without flushing it, which is enough for a panel created
	// in the same process.
	GConfig->SetString(RememberedSection, RememberedKey, *ChunkId, GEditorPerProjectIni);
}

FVandelPanelRememberedChunk::~FVandelPanelRememberedChunk()
{
	// The key is removed, not set back to an earlier value, and the flush writes that to disk so
	// no test selection remains in the ini file.
	GConfig->RemoveKey(RememberedSection, RememberedKey, GEditorPerProjectIni);
	GConfig->Flush(false, GEditorPerProjectIni);
}

// Parses the ini file afresh instead of asking GConfig, so it sees only what was really written
// out. An unreadable file or a missing key gives an unset result, while a stored empty id gives a
// set but empty string.
TOptional<FString> FVandelPanelRememberedChunk::ReadFromDisk()
{
	FConfigFile File;
	FString Value;
	if (!File.Read(GEditorPerProjectIni) || !File.GetString(RememberedSection, RememberedKey, Value))
	{
		return {};
	}
	return Value;
}

// Members initialise in the order the class declares them, so Panel must be declared before
// Window, which takes it as its content.
FVandelPanelUnderTest::FVandelPanelUnderTest()
	: Panel(SNew(SVandelPanel))
	, Window(SNew(SWindow)
			  .Title(FText::FromString(TEXT("Vandel panel under test")))
			  .ClientSize(FVector2D(1000.0, 700.0))[Panel.ToSharedRef()])
{
	FSlateApplication::Get().AddWindow(Window);
}

FVandelPanelUnderTest::~FVandelPanelUnderTest()
{
	Close();
}

// Drops the fixture's own reference first, so that destroying the window can release the panel. A
// second call, such as the destructor's after an explicit close, finds nothing left to do.
void FVandelPanelUnderTest::Close()
{
	Panel.Reset();
	if (FSlateTestDriver::IsOpen(Window))
	{
		FSlateApplication::Get().DestroyWindowImmediately(Window);
	}
}

TSharedPtr<SButton> FVandelPanelUnderTest::FindButton(const FString& TextOrToolTip) const
{
	// Tooltips win over captions, so a text that is one button's tooltip and another's caption
	// finds the former.
	const TSharedPtr<SButton> ByToolTip = FSlateTestDriver::FindWithToolTip<SButton>(Window, TextOrToolTip);
	return ByToolTip.IsValid() ? ByToolTip : FSlateTestDriver::FindWithText<SButton>(Window, TextOrToolTip);
}

FString FVandelPanelUnderTest::Describe(const FString& TextOrToolTip) const
{
	const TSharedPtr<SWidget> Widget = FindButton(TextOrToolTip);
	// Falls back to a plain text block, so labels that are not buttons can be described too.
	// Visibility and enabling are judged through the parents, so a button inside a disabled box
	// reads "off".
	const TSharedPtr<SWidget> Shown =
		Widget.IsValid() ? Widget : FSlateTestDriver::FindWithText<STextBlock>(Window, TextOrToolTip);
	if (!Shown.IsValid())
	{
		return TEXT("missing");
	}
	if (!Shown->IsVisibleInHierarchy())
	{
		return TEXT("hidden");
	}
	return Shown->IsEnabledInHierarchy() ? TEXT("on") : TEXT("off");
}

bool FVandelPanelUnderTest::Click(const FString& TextOrToolTip) const
{
	const TSharedPtr<SButton> Button = FindButton(TextOrToolTip);
	return Button.IsValid() && FSlateTestDriver::Click(Button.ToSharedRef());
}

TSharedRef<SWidget> FVandelPanelUnderTest::FindTagged(FName Tag) const
{
	// The tag must exist: ToSharedRef asserts on a null pointer, so a missing status or header
	// line stops the run here.
	return FSlateTestDriver::FindWithTag<STextBlock>(Window, Tag).ToSharedRef();
}

FString FVandelPanelUnderTest::ReadStatus() const
{
	return FSlateTestDriver::ReadText(FindTagged(TEXT("VandelPanelStatus")));
}

FLinearColor FVandelPanelUnderTest::ReadStatusColor() const
{
	return FSlateTestDriver::ReadColor(FindTagged(TEXT("VandelPanelStatus"))).GetSpecifiedColor();
}

FString FVandelPanelUnderTest::ReadHeader() const
{
	return FSlateTestDriver::ReadText(FindTagged(TEXT("VandelChunkHeader")));
}

FLinearColor FVandelPanelUnderTest::ReadHeaderColor() const
{
	return FSlateTestDriver::ReadColor(FindTagged(TEXT("VandelChunkHeader"))).GetSpecifiedColor();
}

TArray<FString> FVandelPanelUnderTest::ListChunkButtons() const
{
	TArray<FString> Ids;
	for (const TSharedRef<SWidget>& Button : FSlateTestDriver::FindAll(Window, &IsChunkButton))
	{
		Ids.Add(FSlateTestDriver::ReadText(Button));
	}
	return Ids;
}

TSharedPtr<SButton> FVandelPanelUnderTest::FindChunkButton(const FString& ChunkId) const
{
	const TSharedPtr<SWidget> Button = FSlateTestDriver::FindFirst(Window, [&ChunkId](const TSharedRef<SWidget>& Widget)
	{ return IsChunkButton(Widget) && FSlateTestDriver::ReadText(Widget) == ChunkId; });
	// The cast is sound because the predicate has already confirmed an SButton; when nothing
	// matches, the result stays null.
	return StaticCastSharedPtr<SButton>(Button);
}

TSharedRef<SWidget> FVandelPanelUnderTest::GetFilter() const
{
	return FSlateTestDriver::FindWithToolTip(Window, TEXT("按 chunk 前缀筛选")).ToSharedRef();
}

bool FVandelPanelUnderTest::Shows(const FString& Text) const
{
	const TSharedPtr<SWidget> Widget = FSlateTestDriver::FindWithText<STextBlock>(Window, Text);
	// A text block that exists but is hidden, itself or through a parent, counts as not shown.
	return Widget.IsValid() && Widget->IsVisibleInHierarchy();
}

// Builds the session JSON by hand, without escaping, so ids and owner names must contain no quotes
// or backslashes. Ids 4001 and 4002 become "4001","4002" inside the brackets, and empty input
// gives empty arrays. The file has to be written before LoadSession reads it.
void LoadPanelSession(const FVandelTestProject& Project, const TArray<FString>& ChunkIds,
	const TMap<FString, FString>& Owners)
{
	TArray<FString> IdTexts;
	for (const FString& ChunkId : ChunkIds)
	{
		IdTexts.Add(FString::Printf(TEXT("\"%s\""), *ChunkId));
	}
	TArray<FString> OwnerTexts;
	for (const TPair<FString, FString>& Owner : Owners)
	{
		OwnerTexts.Add(FString::Printf(TEXT("{\"chunk\":\"%s\",\"owner\":\"%s\"}"), *Owner.Key, *Owner.Value));
	}
	// No server answers this address: asking the module for its own would fix it before a test server could start.
	Project.WriteCacheFile(TEXT("session.json"),
		FString::Printf(
			TEXT(
				"{\"server_url\":\"http://127.0.0.1:9\",\"username\":\"dev\",\"character_id\":\"developer\",\"chunk_ids\":[%s],\"chunk_owners\":[%s]}"),
			*FString::Join(IdTexts, TEXT(",")), *FString::Join(OwnerTexts, TEXT(","))));
	FVandelLogin::LoadSession();
}

FString ReadSavedCookRule(const FString& ChunkId)
{
	// Unloading first forces the load below to read the saved file; otherwise a label changed in
	// memory but not saved would be returned.
	FVandelChunkTestAssets::UnloadGamePackages();
	// The label is named after its folder, so 6001 gives /Game/pet/6001/6001. LoadObject fills in
	// the object name from the package name.
	const FString LabelPackage = FVandelChunkTools::ChunkContentPath(ChunkId) + TEXT("/") + ChunkId;
	const UPrimaryAssetLabel* const Label = LoadObject<UPrimaryAssetLabel>(nullptr, *LabelPackage);
	if (!Label)
	{
		return TEXT("missing");
	}
	switch (Label->Rules.CookRule)
	{
	case EPrimaryAssetCookRule::AlwaysCook:
		return TEXT("AlwaysCook");
	case EPrimaryAssetCookRule::NeverCook:
		return TEXT("NeverCook");
	default:
		return TEXT("other");
	}
}

#endif
