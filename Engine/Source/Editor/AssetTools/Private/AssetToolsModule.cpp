/*
 * Creates the asset tools object when the module starts and drops it at shutdown. Its one service
 * finds a free package name by trying numbers in turn.
 */
#include "AssetToolsModule.h"

#include "Misc/PackageName.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace
{
	class FAssetTools : public IAssetTools
	{
	public:
		virtual void CreateUniqueAssetName(const FString& InBasePackageName, const FString& InSuffix,
			FString& OutPackageName, FString& OutAssetName) override
		{
			const FString BaseName = InBasePackageName + InSuffix;
			OutPackageName = BaseName;
			// The bare name is tried first, then 1, 2 and so on. It only picks a name and creates
			// no package, so a second call before one is created gives the same result.
			for (int32 Number = 1; IsTaken(OutPackageName); ++Number)
			{
				OutPackageName = FString::Printf(TEXT("%s%d"), *BaseName, Number);
			}
			OutAssetName = FPackageName::GetLongPackageAssetName(OutPackageName);
		}

	private:
		static bool IsTaken(const FString& PackageName)
		{
			// The first test finds packages in memory that may never have been saved, the second
			// finds files that may not be loaded.
			return FindPackage(nullptr, *PackageName) != nullptr || FPackageName::DoesPackageExist(PackageName);
		}
	};
}

void FAssetToolsModule::StartupModule()
{
	AssetTools = MakeUnique<FAssetTools>();
}

void FAssetToolsModule::ShutdownModule()
{
	AssetTools.Reset();
}

IMPLEMENT_MODULE(FAssetToolsModule, AssetTools)
