// A temporary folder for file tests, with raw byte access that does not go through the code under test.
#pragma once

#include "CoreMinimal.h"
#include "HAL/FileFaultInjection.h"
#include "Misc/StandInPaths.h"
#include "ScopedTempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>

// Shows engine text as UTF-8 in failure messages.
inline void PrintTo(const FString& Value, std::ostream* Stream)
{
	*Stream << '"' << TCHAR_TO_UTF8(*Value) << '"';
}

class FFileTestBase : public testing::Test
{
protected:
	void TearDown() override
	{
		FFileFaultInjection::ClearAll();
		FStandInPaths::Reset();
	}

	/** The temporary folder, without a trailing "/". */
	FString Dir() const { return FString(Temp.GetPath().string().c_str()); }
	FString PathOf(const FString& Relative) const { return Dir() / Relative; }

	static std::string ReadBytes(const FString& Path)
	{
		std::ifstream Stream(std::filesystem::path(TCHAR_TO_UTF8(*Path)), std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
	}

	static void WriteBytes(const FString& Path, const std::string& Bytes)
	{
		const std::filesystem::path NativePath(TCHAR_TO_UTF8(*Path));
		std::filesystem::create_directories(NativePath.parent_path());
		std::ofstream(NativePath, std::ios::binary | std::ios::trunc) << Bytes;
	}

	static bool Exists(const FString& Path)
	{
		return std::filesystem::exists(std::filesystem::path(TCHAR_TO_UTF8(*Path)));
	}

	TestSupport::FScopedTempDir Temp{"CoreFileTest"};
};
