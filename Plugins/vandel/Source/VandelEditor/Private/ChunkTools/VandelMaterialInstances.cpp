/*
 * Creates a material instance in a chunk's Materials folder, with a parent chosen by index from a
 * fixed table. CreateMaterialInstance checks the index and the id, makes the folder, loads the
 * parent, finds a free name, then creates and saves the instance. The parent is loaded before the
 * package is created, so a missing parent leaves no empty package behind, though the folders stay.
 * A taken name is never reused; the new instance gets a number instead.
 */
#include "VandelChunkTools.h"
#include "ChunkTools/VandelChunkAssets.h"
#include "HAL/FileManager.h"
#include "Materials/MaterialInstanceConstant.h"
#include "Materials/MaterialInterface.h"
#include "Misc/PackageName.h"
#include "Misc/Paths.h"

namespace
{
	// A row's position is the index that CreateMaterialInstance takes, so inserting or moving rows
	// changes what an index picks. The first column is also the base name of new instances.
	TArray<FVandelParentMaterial> MakeParentMaterialTable()
	{
		const TCHAR* const Body = TEXT("身体");
		const TCHAR* const Clothes = TEXT("衣服饰品");
		return {
			{TEXT("M_EyeRefractive_Inst"), TEXT("/vandel/Common/body_M/M_EyeRefractive_Inst"), TEXT("普通眼球"), Body},
			{TEXT("eye2_Inst"), TEXT("/vandel/Common/body_M/eye2_Inst"), TEXT("动漫眼球"), Body},
			{TEXT("M_BodySynthesized"), TEXT("/vandel/Common/body_M/M_BodySynthesized"), TEXT("身体材质"), Body},
			{TEXT("MI_HeadSynthesized_Baked"), TEXT("/vandel/Common/body_M/MI_HeadSynthesized_Baked"), TEXT("脸部材质"),
				Body},
			{TEXT("MI_lacrimal_fluid_Inst"), TEXT("/vandel/Common/body_M/MI_lacrimal_fluid_Inst"), TEXT("泪腺材质"),
				Body},
			{TEXT("M_TeethCharacterCreator_Inst"), TEXT("/vandel/Common/body_M/M_TeethCharacterCreator_Inst"),
				TEXT("牙齿材质"), Body},
			{TEXT("hair_Inst"), TEXT("/vandel/Common/body_M/hair_Inst"), TEXT("头发材质"), Body},
			{TEXT("cloth"), TEXT("/vandel/Common/cloth/cloth"), TEXT("衣服材质"), Clothes},
			{TEXT("cloth_t"), TEXT("/vandel/Common/cloth/cloth_t"), TEXT("衣服透明"), Clothes},
			{TEXT("substrate_cloth"), TEXT("/vandel/Common/cloth/substrate_cloth"), TEXT("新衣服材质"), Clothes},
			{TEXT("substrate_cloth_t"), TEXT("/vandel/Common/cloth/substrate_cloth_t"), TEXT("新衣服透明"), Clothes},
			{TEXT("baoshi1"), TEXT("/vandel/Common/cloth/baoshi/baoshi1"), TEXT("宝石1"), Clothes},
			{TEXT("baoshi2"), TEXT("/vandel/Common/cloth/baoshi/baoshi2"), TEXT("宝石2"), Clothes},
			{TEXT("baoshi3_Inst"), TEXT("/vandel/Common/cloth/baoshi/baoshi3_Inst"), TEXT("宝石3"), Clothes},
			{TEXT("baoshi_zz"), TEXT("/vandel/Common/cloth/baoshi/baoshi_zz"), TEXT("珍珠材质"), Clothes},
		};
	}

	// A name is taken by a package in memory (perhaps never saved) as much as by a file that was never loaded.
	bool IsPackageNameTaken(const FString& PackageName)
	{
		if (StaticFindObject(UPackage::StaticClass(), nullptr, *PackageName))
		{
			return true;
		}
		FString Filename;
		// A name that does not convert to a file path has no file and counts as free.
		return FPackageName::TryConvertLongPackageNameToFilename(PackageName, Filename,
				   FPackageName::GetAssetPackageExtension())
			&& FPaths::FileExists(Filename);
	}

	FString FreeInstanceName(const FString& MaterialsPath, const FString& BaseName)
	{
		FString Name = BaseName;
		// With cloth and cloth_1 taken, the result is cloth_2. The lowest free number wins, so a
		// gap left by a deleted instance is filled again.
		for (int32 Counter = 1; IsPackageNameTaken(FPaths::Combine(MaterialsPath, Name)); ++Counter)
		{
			Name = FString::Printf(TEXT("%s_%d"), *BaseName, Counter);
		}
		return Name;
	}
}

const TArray<FVandelParentMaterial>& FVandelChunkTools::ParentMaterialTable()
{
	// Built on the first call and kept until the program ends, so references to its rows stay
	// valid.
	static const TArray<FVandelParentMaterial> Table = MakeParentMaterialTable();
	return Table;
}

bool FVandelChunkTools::CreateMaterialInstance(const FString& ChunkId, int32 Index, FString& OutLog)
{
	// Must come before the row is read, because indexing outside the array is a fatal error.
	if (!ParentMaterialTable().IsValidIndex(Index))
	{
		OutLog = FString::Printf(TEXT("材质索引无效: %d"), Index);
		return false;
	}
	if (!FVandelChunkAssets::CheckChunkId(ChunkId, OutLog))
	{
		return false;
	}
	const FVandelParentMaterial& Row = ParentMaterialTable()[Index];

	const FString ChunkDir = ChunkDiskDir(ChunkId);
	// The result is not needed: Materials cannot exist without this folder, so the check on the
	// next call covers both.
	IFileManager::Get().MakeDirectory(*ChunkDir, true);
	const FString MaterialsDir = FPaths::Combine(ChunkDir, TEXT("Materials"));
	if (!IFileManager::Get().MakeDirectory(*MaterialsDir, true))
	{
		OutLog = FString::Printf(TEXT("创建 Materials 目录失败: %s"), *MaterialsDir);
		return false;
	}

	// UMaterialInterface is the common base of materials and material instances, and either can
	// serve as a parent.
	UMaterialInterface* Parent = FVandelChunkAssets::LoadIfPresent<UMaterialInterface>(Row.ParentPath);
	if (!Parent)
	{
		OutLog = FString::Printf(TEXT("[%s] 源材质不存在: %s"), *Row.Name, *Row.ParentPath);
		return false;
	}

	// The same folder as MaterialsDir, written as a package path; names are tested and packages
	// created under this form.
	const FString MaterialsPath = FPaths::Combine(ChunkContentPath(ChunkId), TEXT("Materials"));
	const FString InstanceName = FreeInstanceName(MaterialsPath, Row.Name);
	const FString PackageName = FPaths::Combine(MaterialsPath, InstanceName);
	UPackage* Package = CreatePackage(*PackageName);
	if (!Package)
	{
		OutLog = FString::Printf(TEXT("[%s] 创建包失败: %s"), *Row.Name, *PackageName);
		return false;
	}
	UMaterialInstanceConstant* Instance =
		FVandelChunkAssets::NewAsset<UMaterialInstanceConstant>(Package, InstanceName);
	if (Instance)
	{
		// The parent is set before the save so that the file on disk records it.
		Instance->SetParentEditorOnly(Parent, true);
		Package->MarkPackageDirty();
	}
	// A null instance is refused by the save, so a failed creation and a failed save both end with
	// this message.
	if (!SaveAssetPackage(Package, Instance))
	{
		OutLog = FString::Printf(TEXT("[%s] 保存失败"), *InstanceName);
		return false;
	}
	OutLog = FString::Printf(TEXT("材质实例已创建: %s (%s)\n  %s"), *Row.Label, *InstanceName, *PackageName);
	return true;
}
