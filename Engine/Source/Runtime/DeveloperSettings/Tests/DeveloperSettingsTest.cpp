// Developer settings take their values from the engine ini layers and write them back to the project's default ini.
#include "DeveloperSettingsTestTypes.h"

#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/StandInPaths.h"
#include "UObject/Class.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

TEST(DeveloperSettings, DefaultsComeFromTheEngineIniAndSaveToTheDefaultFile)
{
	TestSupport::FScopedTempDir Temp("DeveloperSettingsTests");
	const FString ProjectDir = FString(Temp.GetPath().string().c_str()) + TEXT("/Project/");
	FStandInPaths::SetProjectDir(ProjectDir);
	ASSERT_TRUE(FFileHelper::SaveStringToFile(
		TEXT(
			"[/Script/DeveloperSettingsTests.TestDeveloperSettings]\r\nMaxSubsteps=32\r\n+Names=First\r\n+Names=Second\r\nNotConfig=7\r\n"),
		*(ProjectDir + TEXT("Config/DefaultEngine.ini"))));
	FConfigCacheIni::InitializeConfigSystem();

	const UTestDeveloperSettings* Settings = GetDefault<UTestDeveloperSettings>();
	ASSERT_NE(Settings, nullptr);
	// Values above the editor's clamp pass through from the ini; only the editor clamps.
	EXPECT_EQ(Settings->MaxSubsteps, 32);
	EXPECT_EQ(Settings->Threshold, 100.0f);
	ASSERT_EQ(Settings->Names.Num(), 2);
	EXPECT_EQ(Settings->Names[1], TEXT("Second"));
	EXPECT_EQ(Settings->NotConfig, 1);
	EXPECT_EQ(Settings->GetCategoryName(), FName(TEXT("Plugins")));
	EXPECT_EQ(Settings->GetSectionName(), FName(TEXT("TestDeveloperSettings")));
	EXPECT_EQ(Settings->GetClass()->GetDisplayNameText().ToString(), TEXT("Test Settings"));

	// New objects of the class start from the defaults' config values.
	EXPECT_EQ(NewObject<UTestDeveloperSettings>()->MaxSubsteps, 32);

	UTestDeveloperSettings* Mutable = GetMutableDefault<UTestDeveloperSettings>();
	Mutable->Threshold = 250.0f;
	ASSERT_TRUE(Mutable->TryUpdateDefaultConfigFile());
	FString Written;
	ASSERT_TRUE(FFileHelper::LoadFileToString(Written, *(ProjectDir + TEXT("Config/DefaultEngine.ini"))));
	EXPECT_TRUE(Written.Contains(TEXT("Threshold=250.000000"))) << TCHAR_TO_UTF8(*Written);
	// What the file held beyond the config properties stays as it was.
	EXPECT_TRUE(Written.Contains(TEXT("NotConfig=7")));
	EXPECT_TRUE(Written.Contains(TEXT("Names=Second")));
	FStandInPaths::Reset();
}
