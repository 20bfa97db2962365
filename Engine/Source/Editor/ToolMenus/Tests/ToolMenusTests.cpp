/*
 * Checks how a module's menu entries come and go with the module. FToolModule plays the module:
 * Startup hands RegisterMenus to the menu system as a callback, RegisterMenus adds a menu entry
 * and a tool bar button owned by the module's pointer, and Shutdown withdraws both the callback
 * and what it added. Its two counters show whether the callback and the action really ran. The
 * fixture resets the menu system around each test, and the tests then differ mainly in when the
 * callbacks run relative to Startup and Shutdown.
 */
#include "CoreMinimal.h"
#include "Misc/StandInEngineLoop.h"
#include "Modules/ModuleManager.h"
#include "Styling/AppStyle.h"
#include "Testing/ToolMenusTestQuery.h"
#include "ToolMenus.h"

#include <gtest/gtest.h>

namespace
{
	const FName WindowMenu(TEXT("LevelEditor.MainMenu.Window"));
	const FName PlayToolBar(TEXT("LevelEditor.LevelEditorToolBar.PlayToolBar"));

	/** Adds its entries the way an editor module does: from a start-up callback, under its own owner. */
	class FToolModule
	{
	public:
		void Startup()
		{
			// CreateRaw does not keep the module alive, so the callback must not run once the
			// module is gone.
			UToolMenus::RegisterStartupCallback(
				FSimpleMulticastDelegate::FDelegate::CreateRaw(this, &FToolModule::RegisterMenus));
		}

		// Both steps are needed: the first withdraws a callback that may still be waiting, the
		// second removes what a callback that already ran has added. Both recognise the module by
		// its this pointer, which is the object the delegate is bound to and the owner
		// RegisterMenus uses.
		void Shutdown()
		{
			UToolMenus::UnRegisterStartupCallback(this);
			UToolMenus::UnregisterOwner(this);
		}

		void RegisterMenus()
		{
			// This has to stand before the first add, because sections and entries get the owner
			// that is current when they are added. Without it UnregisterOwner(this) would not find
			// them.
			FToolMenuOwnerScoped OwnerScoped(this);
			// ExtendMenu works whether or not the menu is registered yet, so the module does not
			// depend on who starts first.
			UToolMenu* Menu = UToolMenus::Get()->ExtendMenu(WindowMenu);
			FToolMenuSection& Section =
				Menu->FindOrAddSection(FName(TEXT("ToolSection")), FText::FromString(TEXT("Tool")));
			Section.AddMenuEntry(FName(TEXT("OpenTool")), FText::FromString(TEXT("Open Tool")),
				FText::FromString(TEXT("Opens the tool window")), FSlateIcon(),
				FUIAction(FExecuteAction::CreateRaw(this, &FToolModule::OpenTool)));

			UToolMenu* ToolBar = UToolMenus::Get()->ExtendMenu(PlayToolBar);
			FToolMenuSection& ToolBarSection = ToolBar->AddSection(FName(TEXT("Tool")), FText::GetEmpty());
			// The button runs the same OpenTool as the menu entry but has a can-execute check as
			// well, so bCanOpen blocks the button and leaves the menu entry usable.
			ToolBarSection.AddEntry(FToolMenuEntry::InitToolBarButton(FName(TEXT("OpenToolButton")),
				FUIAction(FExecuteAction::CreateRaw(this, &FToolModule::OpenTool),
					FCanExecuteAction::CreateLambda([this]() { return bCanOpen; })),
				FText::FromString(TEXT("Tool")), FText::FromString(TEXT("Open the tool")),
				FSlateIcon(FAppStyle::GetAppStyleSetName(), FName(TEXT("Icons.Window")))));
			++Registrations;
		}

		void OpenTool() { ++Opened; }

		int32 Registrations = 0;
		int32 Opened = 0;
		bool bCanOpen = true;
	};

	class FToolMenusTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			FToolMenusTestQuery::Reset();
			FToolMenusTestQuery::RegisterEditorMenus();
		}
		void TearDown() override { FToolMenusTestQuery::Reset(); }
	};
}

TEST_F(FToolMenusTest, TheQuerySeesEntriesAddedByAStartUpCallback)
{
	FToolModule Module;
	Module.Startup();
	EXPECT_EQ(Module.Registrations, 0) << "callbacks wait for the menu system";
	FToolMenusTestQuery::RunStartupCallbacks();
	ASSERT_EQ(Module.Registrations, 1);

	const TArray<FToolMenuSectionRecord> Sections = FToolMenusTestQuery::GetSections(WindowMenu);
	ASSERT_EQ(Sections.Num(), 1) << TCHAR_TO_UTF8(*FToolMenusTestQuery::Describe(WindowMenu));
	EXPECT_EQ(Sections[0].Name, FName(TEXT("ToolSection")));
	EXPECT_TRUE(Sections[0].Label.Equals(TEXT("Tool")));
	ASSERT_EQ(Sections[0].Entries.Num(), 1);
	EXPECT_TRUE(Sections[0].Entries[0].Label.Equals(TEXT("Open Tool")));
	EXPECT_TRUE(Sections[0].Entries[0].ToolTip.Equals(TEXT("Opens the tool window")));
	EXPECT_EQ(Sections[0].Entries[0].Type, EMultiBlockType::MenuEntry);

	const TOptional<FToolMenuEntryRecord> Button =
		FToolMenusTestQuery::FindEntry(PlayToolBar, FName(TEXT("OpenToolButton")));
	ASSERT_TRUE(Button.IsSet());
	EXPECT_EQ(Button->Type, EMultiBlockType::ToolBarButton);
	EXPECT_EQ(Button->IconStyleSet, FAppStyle::GetAppStyleSetName());
	EXPECT_EQ(Button->IconName, FName(TEXT("Icons.Window")));

	EXPECT_TRUE(FToolMenusTestQuery::ExecuteEntry(WindowMenu, FName(TEXT("OpenTool"))));
	// The lambda reads bCanOpen when it is asked, so a change made after registration still
	// counts.
	Module.bCanOpen = false;
	EXPECT_FALSE(FToolMenusTestQuery::ExecuteEntry(PlayToolBar, FName(TEXT("OpenToolButton"))));
	EXPECT_FALSE(FToolMenusTestQuery::ExecuteEntry(PlayToolBar, FName(TEXT("Missing"))));
	// Of the three attempts just one reached OpenTool: the button was refused by its can-execute
	// check, and the missing entry had nothing to run.
	EXPECT_EQ(Module.Opened, 1);
}

TEST_F(FToolMenusTest, ACallbackRegisteredOnceMenusAreUpRunsAtOnceAndShutDownRemovesEverything)
{
	// Running the callbacks first marks the menu system as up, so Startup below calls
	// RegisterMenus before it returns.
	FToolMenusTestQuery::RunStartupCallbacks();
	FToolModule Module;
	Module.Startup();
	EXPECT_EQ(Module.Registrations, 1);
	ASSERT_TRUE(FToolMenusTestQuery::FindEntry(WindowMenu, FName(TEXT("OpenTool"))).IsSet());

	// From here on, added entries belong to a second owner. OtherEntry goes into the section the
	// module created, so the section and one of its entries have different owners.
	FToolMenuOwnerScoped OtherOwner(FName(TEXT("Other")));
	UToolMenus::Get()
		->ExtendMenu(WindowMenu)
		->AddMenuEntry(FName(TEXT("ToolSection")),
			FToolMenuEntry::InitMenuEntry(FName(TEXT("OtherEntry")), FText::FromString(TEXT("Other")),
				FText::GetEmpty(), FSlateIcon(), FUIAction()));
	// The other owner is still current here, which shows that removal goes by the owner passed in
	// and not by the current one.
	Module.Shutdown();

	const TArray<FToolMenuSectionRecord> Sections = FToolMenusTestQuery::GetSections(WindowMenu);
	ASSERT_EQ(Sections.Num(), 1) << "the section keeps the other owner's entry";
	ASSERT_EQ(Sections[0].Entries.Num(), 1);
	EXPECT_EQ(Sections[0].Entries[0].Name, FName(TEXT("OtherEntry")));
	// The tool bar section held nothing but the module's button, so it is left empty and goes too.
	EXPECT_TRUE(FToolMenusTestQuery::GetSections(PlayToolBar).IsEmpty())
		<< TCHAR_TO_UTF8(*FToolMenusTestQuery::Describe(PlayToolBar));
}

TEST_F(FToolMenusTest, AModuleShutDownBeforeMenusAreUpNeverRegisters)
{
	FToolModule Module;
	Module.Startup();
	// The callback has not run yet, so withdrawing it is what matters here; there are no entries
	// to remove.
	Module.Shutdown();
	FToolMenusTestQuery::RunStartupCallbacks();
	EXPECT_EQ(Module.Registrations, 0);
	EXPECT_FALSE(FToolMenusTestQuery::FindEntry(WindowMenu, FName(TEXT("OpenTool"))).IsSet());
}

TEST_F(FToolMenusTest, FindingAMenuNeverCreatesItButExtendingDoes)
{
	const FName Unknown(TEXT("Some.Other.Menu"));
	EXPECT_EQ(UToolMenus::Get()->FindMenu(Unknown), nullptr);
	UToolMenu* Extended = UToolMenus::Get()->ExtendMenu(Unknown);
	EXPECT_EQ(UToolMenus::Get()->FindMenu(Unknown), Extended);
	// FindMenu also returns menus that were merely extended, so finding a menu does not prove that
	// it is registered.
	EXPECT_FALSE(UToolMenus::Get()->IsMenuRegistered(Unknown));
	Extended->AddSection(FName(TEXT("Early")));

	// Registering must reuse the extended object, or pointers already handed out and the Early
	// section would be lost.
	UToolMenu* Registered = UToolMenus::Get()->RegisterMenu(Unknown);
	EXPECT_EQ(Registered, Extended);
	EXPECT_TRUE(UToolMenus::Get()->IsMenuRegistered(Unknown));
	EXPECT_NE(Registered->FindSection(FName(TEXT("Early"))), nullptr);

	// First needs no section to refer to, hence the empty name. The order is now Top, Early.
	Registered->AddSection(FName(TEXT("Top")), TAttribute<FText>(),
		FToolMenuInsert(NAME_None, EToolMenuInsertType::First));
	// Before places the section relative to Early, which gives Top, Middle, Early.
	Registered->AddSection(FName(TEXT("Middle")), TAttribute<FText>(),
		FToolMenuInsert(FName(TEXT("Early")), EToolMenuInsertType::Before));
	TArray<FName> Order;
	for (const FToolMenuSectionRecord& Section : FToolMenusTestQuery::GetSections(Unknown))
	{
		Order.Add(Section.Name);
	}
	EXPECT_EQ(Order, (TArray<FName>{FName(TEXT("Top")), FName(TEXT("Middle")), FName(TEXT("Early"))}));

	UToolMenus::Get()->RefreshAllWidgets();
	EXPECT_EQ(FToolMenusTestQuery::GetRefreshCount(), 1);
}

TEST_F(FToolMenusTest, TheModuleBringsMenusUpOnTheNextEngineFrame)
{
	FToolModule Module;
	Module.Startup();
	ASSERT_NE(FModuleManager::Get().LoadModule(FName(TEXT("ToolMenus"))), nullptr);
	EXPECT_TRUE(UToolMenus::IsToolMenuUIEnabled());
	EXPECT_EQ(Module.Registrations, 0);
	// Loading the module does not run the waiting callbacks by itself; the count goes from 0 to 1
	// during this tick.
	FStandInEngineLoop::Tick(0.0f);
	EXPECT_EQ(Module.Registrations, 1);
	FModuleManager::Get().UnloadModule(FName(TEXT("ToolMenus")));
}
