// A temporary project (content and saved folders) for the asset and save-game tests.
#pragma once

#include "CoreMinimal.h"
#include "Misc/PackageName.h"
#include "Misc/StandInPaths.h"
#include "ScopedTempDir.h"
#include "UObject/Package.h"

#include <gtest/gtest.h>

#include <ostream>

// Gives asset tests a project folder of their own and prints strings readably when a check fails.
// SetUp points the project paths into a temporary directory and TearDown resets them. In between,
// a test can save a package, unload it and load it again from disk.
inline void PrintTo(const FString& Value, std::ostream* Stream)
{
	*Stream << '"' << TCHAR_TO_UTF8(*Value) << '"';
}

class FAssetTestBase : public testing::Test
{
protected:
	void SetUp() override
	{
		ProjectDir = FString(Temp.GetPath().string().c_str()) + TEXT("/Project/");
		FStandInPaths::SetProjectDir(ProjectDir);
	}

	void TearDown() override { FStandInPaths::Reset(); }

	static bool Save(UPackage* Package)
	{
		FString Filename;
		return FPackageName::TryConvertLongPackageNameToFilename(Package->GetName(), Filename,
				   FPackageName::GetAssetPackageExtension())
			&& UPackage::SavePackage(Package, nullptr, *Filename, FSavePackageArgs());
	}

	static void Unload(UPackage* Package)
	{
		Package->MarkAsGarbage();
		// RF_NoFlags keeps nothing alive for its flags alone, so RF_Standalone assets can be
		// collected too.
		CollectGarbage(RF_NoFlags);
	}

	TestSupport::FScopedTempDir Temp{"EngineAssetTests"};
	FString ProjectDir;
};
