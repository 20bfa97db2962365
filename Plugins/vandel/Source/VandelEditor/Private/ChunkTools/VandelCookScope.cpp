#include "VandelChunkTools.h"
#include "AssetRegistry/AssetRegistryModule.h"
#include "Engine/PrimaryAssetLabel.h"
#include "FileHelpers.h"
#include "Misc/PackageName.h"
#include "UObject/Package.h"

namespace
{
	// Where chunk labels live; a label in any other folder is never touched.
	const TCHAR* const CookScopeCategories[] = {
		TEXT("public_scene"),
		TEXT("public_asset"),
		TEXT("MetaHumans"),
		TEXT("custom_scene"),
		TEXT("pet"),
		TEXT("custom7"),
		TEXT("custom8"),
		TEXT("custom9"),
	};

	TArray<FAssetData> AssetsInCategories()
	{
		IAssetRegistry& Registry = FModuleManager::LoadModuleChecked<FAssetRegistryModule>(TEXT("AssetRegistry")).Get();
		TArray<FAssetData> Assets;
		for (const TCHAR* Category : CookScopeCategories)
		{
			Registry.GetAssetsByPath(FName(*FString::Printf(TEXT("/Game/%s"), Category)), Assets, true);
		}
		return Assets;
	}

	// A chunk label is a label named like the folder that holds it; it stands for the chunk of that name.
	bool IsChunkLabel(const FAssetData& Asset)
	{
		return Asset.AssetClassPath.GetAssetName() == FName(TEXT("PrimaryAssetLabel"))
			&& FPackageName::GetShortName(Asset.PackageName)
				   .Equals(FPackageName::GetShortName(Asset.PackagePath), ESearchCase::IgnoreCase);
	}

	// One save for all of them: the editor then asks for one source-control checkout, not one per label. What is
	// still dirty afterwards did not reach the disk.
	TArray<UPackage*> SaveTogether(const TArray<UPackage*>& Packages)
	{
		if (Packages.IsEmpty())
		{
			return {};
		}
		UEditorLoadingAndSavingUtils::SavePackages(Packages, false);
		return Packages.FilterByPredicate([](const UPackage* Package) { return Package->IsDirty(); });
	}
}

bool FVandelChunkTools::SetCookScope(const FString& ChunkId, bool bRestoreAll, FString& OutLog)
{
	TArray<UPackage*> PackagesToSave;
	int32 NumChanged = 0;
	for (const FAssetData& Asset : AssetsInCategories())
	{
		if (!IsChunkLabel(Asset))
		{
			continue;
		}
		UPrimaryAssetLabel* Label = Cast<UPrimaryAssetLabel>(Asset.GetAsset());
		if (!Label)
		{
			continue;
		}
		const bool bOwnChunk = FPackageName::GetShortName(Asset.PackageName).Equals(ChunkId, ESearchCase::IgnoreCase);
		const EPrimaryAssetCookRule Wanted =
			bRestoreAll || bOwnChunk ? EPrimaryAssetCookRule::AlwaysCook : EPrimaryAssetCookRule::NeverCook;
		if (Label->Rules.CookRule == Wanted)
		{
			continue;
		}
		Label->Modify();
		Label->Rules.CookRule = Wanted;
		PackagesToSave.AddUnique(Label->GetOutermost());
		++NumChanged;
	}

	// A label left NeverCook on disk would keep its chunk out of every later cook, so a failed save is reported.
	const TArray<UPackage*> Unsaved = SaveTogether(PackagesToSave);
	OutLog = bRestoreAll ? FString::Printf(TEXT("已恢复 %d 个 chunk 标签为 AlwaysCook"), NumChanged)
						 : FString::Printf(TEXT("已限定 cook 范围: 仅 %s (改了 %d 个标签)"), *ChunkId, NumChanged);
	if (!Unsaved.IsEmpty())
	{
		OutLog += FString::Printf(TEXT("\n%d 个标签保存失败, 第一个: %s"), Unsaved.Num(), *Unsaved[0]->GetName());
	}
	return Unsaved.IsEmpty();
}
