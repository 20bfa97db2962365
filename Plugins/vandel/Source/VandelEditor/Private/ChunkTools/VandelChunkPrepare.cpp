/*
 * Sets up a new chunk or completes an existing one: folders on disk, a child blueprint for pets,
 * the DataTable and the label. PrepareChunk runs the steps in that order and passes one
 * FPrepareRun through the asset steps, which gathers the log and remembers failures. A failed step
 * does not stop the later ones, and running again skips what is already there. Existing assets are
 * kept; only a label whose settings differ is changed and saved again.
 */
#include "VandelChunkTools.h"
#include "ChunkTools/VandelChunkAssets.h"
#include "Engine/Blueprint.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "Engine/DataTable.h"
#include "Engine/PrimaryAssetLabel.h"
#include "HAL/FileManager.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Misc/Paths.h"

namespace
{
	const TCHAR* const PetTemplatePath = TEXT("/vandel/BluePrints/pet/pet_actor");
	const TCHAR* const CharacterSubFolders[] = {TEXT("Grooms"), TEXT("Textures"), TEXT("Materials"), TEXT("Mesh")};

	// Narrower than the MetaHumans category, which also takes ids such as 1001; those get no
	// folders here.
	bool IsCharacterChunk(const FString& ChunkId)
	{
		return ChunkId.StartsWith(TEXT("4"));
	}

	// Narrower than the pet row struct, which RowStructFor also gives to ids starting with 7, 8 or
	// 9; those get neither folder nor blueprint here.
	bool IsPetChunk(const FString& ChunkId)
	{
		return ChunkId.StartsWith(TEXT("6"));
	}

	/** The log of one run, a line per step, and whether a step failed to create or save what it should. */
	struct FPrepareRun
	{
		FString Log;
		bool bFailed = false;

		void Line(const FString& Text) { Log += Text + TEXT("\n"); }
		// Makes PrepareChunk return false at the end; outcomes logged with Line alone leave its
		// result as it was.
		void Failure(const FString& Text)
		{
			Line(Text);
			bFailed = true;
		}
		/** FVandelChunkAssets::LoadExisting, its refusal logged as this run's failure. */
		template <typename T>
		bool LoadExisting(const FString& PackageName, T*& OutAsset)
		{
			FString Error;
			if (FVandelChunkAssets::LoadExisting(PackageName, OutAsset, Error))
			{
				return true;
			}
			Failure(Error);
			return false;
		}
	};

	// A folder that cannot be made shows later, when a tool needs it; preparation goes on without it.
	void MakeFolders(const FString& ChunkId)
	{
		if (!IsCharacterChunk(ChunkId) && !IsPetChunk(ChunkId))
		{
			return;
		}
		const FString ChunkDir = FVandelChunkTools::ChunkDiskDir(ChunkId);
		// A pet chunk has no subfolders, so its folder is made by this call alone.
		IFileManager::Get().MakeDirectory(*ChunkDir, true);
		if (IsCharacterChunk(ChunkId))
		{
			for (const TCHAR* SubFolder : CharacterSubFolders)
			{
				IFileManager::Get().MakeDirectory(*FPaths::Combine(ChunkDir, SubFolder), true);
			}
		}
	}

	void PreparePetBlueprint(const FString& ChunkId, FPrepareRun& Run)
	{
		const FString Name = FString::Printf(TEXT("BP_%s"), *ChunkId);
		const FString PackageName = FPaths::Combine(FVandelChunkTools::ChunkContentPath(ChunkId), Name);
		UBlueprint* Existing = nullptr;
		if (!Run.LoadExisting(PackageName, Existing))
		{
			return;
		}
		if (Existing)
		{
			Run.Line(TEXT("伴宠子蓝图已存在, 跳过"));
			return;
		}
		const UBlueprint* Template = FVandelChunkAssets::LoadIfPresent<UBlueprint>(PetTemplatePath);
		// A missing template is logged without marking the run as failed, so PrepareChunk can
		// still return true. No package has been created yet, and a later run tries again.
		if (!Template || !Template->GeneratedClass)
		{
			Run.Line(FString::Printf(TEXT("伴宠模板蓝图加载失败(%s), 未创建子蓝图"), PetTemplatePath));
			return;
		}
		UPackage* Package = CreatePackage(*PackageName);
		// A blueprint inherits from a class, so the template's GeneratedClass is passed as the
		// parent, not the blueprint asset itself.
		UBlueprint* Blueprint = Package
			? FKismetEditorUtilities::CreateBlueprint(Template->GeneratedClass, Package, FName(*Name), BPTYPE_Normal,
				  UBlueprint::StaticClass(), UBlueprintGeneratedClass::StaticClass())
			: nullptr;
		// A null package also leaves Blueprint null, so this one check covers all three failures.
		if (!Blueprint || !FVandelChunkTools::SaveAssetPackage(Package, Blueprint))
		{
			Run.Failure(FString::Printf(TEXT("伴宠子蓝图创建/保存失败: %s"), *PackageName));
			return;
		}
		Run.Line(FString::Printf(TEXT("伴宠子蓝图已创建: %s (父类 pet_actor_C)"), *PackageName));
	}

	// A table of another row struct holds rows the creator made; it is reported for rebuilding, never replaced.
	void PrepareDataTable(const FString& ChunkId, FPrepareRun& Run)
	{
		const UScriptStruct* RowStruct = FVandelChunkTools::RowStructFor(ChunkId);
		const FString PackageName = FVandelChunkAssets::DataTablePackage(ChunkId);
		UDataTable* Existing = nullptr;
		if (!Run.LoadExisting(PackageName, Existing))
		{
			return;
		}
		if (Existing)
		{
			// The structs are compared by identity, so even a struct derived from the expected one
			// is reported. Neither outcome counts as a failure.
			Run.Line(Existing->GetRowStruct() == RowStruct
					? FString(TEXT("DataTable 配置正确,跳过"))
					: FString::Printf(TEXT("DataTable 行结构体不是 %s, 跳过修改(请用新结构重建 DataTable)"),
						  *RowStruct->GetName()));
			return;
		}
		// The package needs no check of its own: NewAsset answers a null package with null, which
		// the next test catches.
		UDataTable* Table = FVandelChunkAssets::NewDataTable(CreatePackage(*PackageName), ChunkId);
		if (!Table)
		{
			Run.Failure(FString::Printf(TEXT("DataTable 创建失败: %s"), *PackageName));
			return;
		}
		if (!FVandelChunkTools::SaveAssetPackage(Table->GetOutermost(), Table))
		{
			Run.Failure(FString::Printf(TEXT("DataTable 保存失败: %s"), *PackageName));
			return;
		}
		Run.Line(TEXT("DataTable 已创建"));
	}

	void PrepareLabel(const FString& ChunkId, FPrepareRun& Run)
	{
		const FString PackageName = FVandelChunkAssets::LabelPackage(ChunkId);
		UPrimaryAssetLabel* Existing = nullptr;
		if (!Run.LoadExisting(PackageName, Existing))
		{
			return;
		}
		if (Existing)
		{
			// When this returns true from ApplyLabelRules, the label is already corrected in
			// memory and only the save remains. Its explicit assets are left as they were.
			if (!FVandelChunkAssets::ApplyLabelRules(*Existing, ChunkId))
			{
				Run.Line(TEXT("标签配置正确,跳过"));
			}
			else if (!FVandelChunkTools::SaveAssetPackage(Existing->GetOutermost(), Existing))
			{
				Run.Failure(FString::Printf(TEXT("标签配置保存失败: %s"), *PackageName));
			}
			else
			{
				Run.Line(TEXT("标签配置已修复 (AlwaysCook, 运行时标签)"));
			}
			return;
		}
		UPrimaryAssetLabel* Label =
			FVandelChunkAssets::NewAsset<UPrimaryAssetLabel>(CreatePackage(*PackageName), ChunkId);
		if (!Label)
		{
			Run.Failure(FString::Printf(TEXT("标签创建失败: %s"), *PackageName));
			return;
		}
		// The new label is saved with no explicit assets; WriteLabelFromDataTable fills them in
		// from the table's references.
		FVandelChunkAssets::ApplyLabelRules(*Label, ChunkId);
		if (!FVandelChunkTools::SaveAssetPackage(Label->GetOutermost(), Label))
		{
			Run.Failure(FString::Printf(TEXT("标签保存失败: %s"), *PackageName));
			return;
		}
		Run.Line(TEXT("标签已创建 (精确模式: 打包时写入 DataTable 引用清单)"));
	}
}

bool FVandelChunkTools::PrepareChunk(const FString& ChunkId, FString& OutLog)
{
	// A refused id puts its reason in OutLog before any folder or asset is made.
	if (!FVandelChunkAssets::CheckChunkId(ChunkId, OutLog))
	{
		return false;
	}
	FPrepareRun Run;
	MakeFolders(ChunkId);
	if (IsPetChunk(ChunkId))
	{
		PreparePetBlueprint(ChunkId, Run);
	}
	PrepareDataTable(ChunkId, Run);
	PrepareLabel(ChunkId, Run);
	OutLog = Run.Log;
	return !Run.bFailed;
}
