/*
 * Checks that preparing a chunk and writing its label fail, name the file and leave it untouched
 * when an asset they need is present but unusable. Each asset is tried as a damaged file and as an
 * asset of another class. The file's bytes are read before the tools run and compared once they
 * have finished.
 */
#include "VandelChunkTools.h"
#include "ChunkTools/VandelChunkTestProject.h"
#include "Engine/Texture2D.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	TArray<uint8> ReadBytes(const FString& Path)
	{
		TArray<uint8> Bytes;
		FFileHelper::LoadFileToArray(Bytes, *Path);
		return Bytes;
	}

	/** A file that is there but does not load as the asset its name stands for. */
	enum class EUnloadable
	{
		Damaged,
		OtherClass,
	};

	void PutUnloadable(const FVandelChunkTestProject& Project, const FString& PackageName, EUnloadable Kind)
	{
		if (Kind == EUnloadable::OtherClass)
		{
			// A texture loads without trouble but has the wrong class for these names. Unloading
			// it makes the tools meet it on disk.
			FVandelChunkTestAssets::Save(FVandelChunkTestAssets::Make<UTexture2D>(PackageName));
			FVandelChunkTestAssets::UnloadGamePackages();
			return;
		}
		// /Game/ stands for the project's Content folder, so /Game/pet/6001/BP_6001 becomes
		// Content/pet/6001/BP_6001.uasset.
		FString RelativePath = PackageName;
		RelativePath.RemoveFromStart(TEXT("/Game/"));
		Project.WriteFile(FPaths::Combine(TEXT("Content"), RelativePath + TEXT(".uasset")), TEXT("\x01not a package"));
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelUnloadableAssetTest, "VandelEditor.ChunkTools.UnloadableAssetsAreKept",
	EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)

bool FVandelUnloadableAssetTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* ChunkId;
		const TCHAR* PackageName;
		/** Whether the label writer reads this asset too (preparation reads them all). */
		bool bLabelWriterReadsIt;
	};
	const FCase Cases[] = {
		{TEXT("4123"), TEXT("/Game/MetaHumans/4123/DataTable"), true},
		{TEXT("4123"), TEXT("/Game/MetaHumans/4123/4123"), true},
		{TEXT("6001"), TEXT("/Game/pet/6001/BP_6001"), false},
	};
	for (const FCase& Case : Cases)
	{
		for (const EUnloadable Kind : {EUnloadable::Damaged, EUnloadable::OtherClass})
		{
			// A new project per combination keeps the unusable file of one case from causing the
			// failure expected in another.
			const FVandelChunkTestProject Project;
			PutUnloadable(Project, Case.PackageName, Kind);
			FString Filename;
			FPackageName::TryConvertLongPackageNameToFilename(Case.PackageName, Filename, TEXT(".uasset"));
			// The logs are searched for the full path, so a relative one would not do here.
			Filename = FPaths::ConvertRelativePathToFull(Filename);
			const TArray<uint8> Before = ReadBytes(Filename);
			const FString What = FString::Printf(TEXT("%s (%s)"), Case.PackageName,
				Kind == EUnloadable::Damaged ? TEXT("damaged") : TEXT("another class"));

			FString Log;
			TestFalse(What + TEXT(": preparation fails"), FVandelChunkTools::PrepareChunk(Case.ChunkId, Log));
			TestTrue(What + TEXT(": preparation names the file"), Log.Contains(Filename));
			if (Case.bLabelWriterReadsIt)
			{
				// Drops whatever preparation loaded, so the label writer has to deal with the file
				// itself.
				FVandelChunkTestAssets::UnloadGamePackages();
				FString LabelLog;
				TestFalse(What + TEXT(": the label is not written"),
					FVandelChunkTools::WriteLabelFromDataTable(Case.ChunkId, LabelLog));
				TestTrue(What + TEXT(": the label writer names the file"), LabelLog.Contains(Filename));
			}
			TestTrue(What + TEXT(": the file is as it was"), ReadBytes(Filename) == Before);
		}
	}
	return true;
}

#endif
