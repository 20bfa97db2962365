// Shared set-up of the object system's tests: a temporary content folder and value comparison through reflection.
#pragma once

#include "CoreMinimal.h"
#include "Misc/PackageName.h"
#include "ReflectionTestTypes.h"
#include "ScopedTempDir.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const FString& Value, std::ostream* Stream)
{
	*Stream << '"' << TCHAR_TO_UTF8(*Value) << '"';
}

// Mounts "/Test/" on a temporary folder for the test's lifetime.
class FObjectTestBase : public testing::Test
{
protected:
	void SetUp() override
	{
		ContentDir = FString(Temp.GetPath().string().c_str()) + TEXT("/Content/");
		FPackageName::RegisterMountPoint(TEXT("/Test/"), ContentDir);
	}

	void TearDown() override { FPackageName::UnRegisterMountPoint(TEXT("/Test/"), ContentDir); }

	// Drops a package and everything in it from memory, as if the editor had never loaded it.
	static void Unload(UPackage* Package)
	{
		Package->MarkAsGarbage();
		CollectGarbage(RF_NoFlags);
	}

	// Every saved property of Object as text, one "Name=Value" line each.
	static FString DescribeProperties(const UObject* Object)
	{
		FString Text;
		for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
		{
			if (It->HasAnyPropertyFlags(CPF_Transient | CPF_Deprecated))
			{
				continue;
			}
			for (int32 Index = 0; Index < It->GetArrayDim(); ++Index)
			{
				FString Value;
				It->ExportTextItem_Direct(Value, It->ContainerPtrToValuePtr(Object, Index), nullptr, nullptr, PPF_None);
				Text += It->GetName() + TEXT("=") + Value + TEXT("\n");
			}
		}
		return Text;
	}

	TestSupport::FScopedTempDir Temp{"CoreUObjectTests"};
	FString ContentDir;
};
