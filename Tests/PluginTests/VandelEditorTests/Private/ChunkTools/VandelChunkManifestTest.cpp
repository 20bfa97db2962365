/*
 * Checks the two sources of a chunk's path-to-MD5 map: the JSON manifest under vandelcache and a
 * scan of the chunk's content folder. Both tests build a temporary project first, because the
 * tools' paths come from the current project folder, and then compare the filled map as one line
 * of text through PathMapText. Maps are passed in with entries from earlier use, since a call has
 * to replace them, even when it returns false.
 */
#include "VandelChunkTools.h"
#include "ChunkTools/VandelChunkTestProject.h"
#include "HAL/FileFaultInjection.h"
#include "HAL/FileManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags ManifestTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	/** "path=md5" pairs sorted by path, joined with ",". */
	FString PathMapText(const TMap<FString, FString>& PathToMd5)
	{
		TArray<FString> Entries;
		for (const TPair<FString, FString>& Pair : PathToMd5)
		{
			Entries.Add(Pair.Key + TEXT("=") + Pair.Value);
		}
		// TMap promises no sorted iteration, so without the sort the text could differ between
		// maps with equal content.
		Entries.Sort();
		return FString::Join(Entries, TEXT(","));
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelManifestReadTest,
	"VandelEditor.ChunkTools.Manifest.ReadFromGoodMalformedAndMissingFiles", ManifestTestFlags)

bool FVandelManifestReadTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	struct FCase
	{
		const TCHAR* Text;
		bool bLoaded;
		const TCHAR* PathMap;
	};
	// An entry whose md5 is absent or not a string stays in the map with an empty hash, while an
	// entry that is not an object is dropped; the load succeeds in both cases. It fails when the
	// root is an array, when "files" is absent or not an object, and when the JSON is cut short or
	// empty.
	const FCase Cases[] = {
		{TEXT(
			 "{\"files\":{\"Mesh/Body.uasset\":{\"md5\":\"841a2d689ad86bd1611447453c22c6fc\",\"mtime\":3},\"Textures/Skin.uasset\":{\"md5\":\"37c24a3158dc6f1aab7f6398e8cf5f70\"}},\"version\":2}"),
			true,
			TEXT(
				"Mesh/Body.uasset=841a2d689ad86bd1611447453c22c6fc,Textures/Skin.uasset=37c24a3158dc6f1aab7f6398e8cf5f70")},
		{TEXT("{\"files\":{}}"), true, TEXT("")},
		{TEXT("{\"files\":{\"NoMd5.uasset\":{},\"NumberMd5.uasset\":{\"md5\":12},\"NotAnObject.uasset\":\"abc\"}}"),
			true, TEXT("NoMd5.uasset=,NumberMd5.uasset=")},
		{TEXT("[{\"files\":{}}]"), false, TEXT("")},
		{TEXT("{\"other\":{}}"), false, TEXT("")},
		{TEXT("{\"files\":[]}"), false, TEXT("")},
		{TEXT("{\"files\":{\"A.uasset\":{\"md5\":\"x\"}"), false, TEXT("")},
		{TEXT(""), false, TEXT("")},
	};
	const FString ManifestFile = FVandelChunkTools::ManifestPath(TEXT("6001"));
	TestEqual(TEXT("manifest path"), ManifestFile,
		FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache/chunk_asset_manifest_6001.json")));
	for (const FCase& Case : Cases)
	{
		FFileHelper::SaveStringToFile(Case.Text, *ManifestFile, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
		// The stale entry must vanish in the failing cases too, where the expected map text is
		// empty.
		TMap<FString, FString> PathToMd5 = {{TEXT("Stale.uasset"), TEXT("0")}};
		TestEqual(FString(Case.Text) + TEXT(" loads"), FVandelChunkTools::LoadManifest(TEXT("6001"), PathToMd5),
			Case.bLoaded);
		TestEqual(FString(Case.Text) + TEXT(" paths"), PathMapText(PathToMd5), FString(Case.PathMap));
	}

	// ForceUnicode writes UTF-16 with a byte order mark, so the loader has to detect the encoding
	// instead of assuming UTF-8.
	FFileHelper::SaveStringToFile(TEXT("{\"files\":{\"贴图/瞳孔.uasset\":{\"md5\":\"ab\"}}}"), *ManifestFile,
		FFileHelper::EEncodingOptions::ForceUnicode);
	TMap<FString, FString> PathToMd5;
	TestTrue(TEXT("UTF-16 manifest"),
		FVandelChunkTools::LoadManifest(TEXT("6001"), PathToMd5)
			&& PathMapText(PathToMd5) == TEXT("贴图/瞳孔.uasset=ab"));

	IFileManager::Get().Delete(*ManifestFile);
	// The map still holds the entry of the UTF-16 load here, so the zero count below shows that a
	// missing file clears it as well.
	TestFalse(TEXT("missing manifest"), FVandelChunkTools::LoadManifest(TEXT("6001"), PathToMd5));
	TestEqual(TEXT("missing manifest paths"), PathToMd5.Num(), 0);

	// An id that climbs out of the cache folder reads nothing there.
	Project.WriteFile(TEXT("outside.json"), TEXT("{\"files\":{\"A.uasset\":{\"md5\":\"ab\"}}}"));
	// With this folder present, chunk_asset_manifest_a/../../outside.json leads to the valid
	// manifest written above. The false result can then not be explained by a path that leads
	// nowhere.
	IFileManager::Get().MakeDirectory(*FPaths::Combine(FPaths::ProjectDir(),
										  TEXT("vandelcache/chunk_asset_manifest_a")),
		true);
	TestFalse(TEXT("climbing id"), FVandelChunkTools::LoadManifest(TEXT("a/../../outside"), PathToMd5));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelManifestScanTest,
	"VandelEditor.ChunkTools.Manifest.ScanHashesTheChunksPackageFiles", ManifestTestFlags)

bool FVandelManifestScanTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	// WriteFile adds no byte order mark, so the expected hashes cover just the bytes of these
	// texts.
	Project.WriteFile(TEXT("Content/pet/6001/Mesh/Body.uasset"), TEXT("body"));
	Project.WriteFile(TEXT("Content/pet/6001/Textures/Skin_A.uasset"), TEXT("skin"));
	Project.WriteFile(TEXT("Content/pet/6001/Map.umap"), TEXT("level"));
	Project.WriteFile(TEXT("Content/pet/6001/Locked.uasset"), TEXT("locked"));
	// 60012 begins with 6001, so a scan that matched folders by prefix would pick this file up.
	Project.WriteFile(TEXT("Content/pet/60012/Other.uasset"), TEXT("other chunk"));
	// A file that exists but cannot be read stays in the result with an empty hash and does not
	// fail the scan.
	FFileFaultInjection::MarkUnreadable(FPaths::Combine(FPaths::ProjectContentDir(), TEXT("pet/6001/Locked.uasset")));

	TMap<FString, FString> PathToMd5;
	TestTrue(TEXT("scanned"), FVandelChunkTools::ScanChunkFiles(TEXT("6001"), PathToMd5));
	// Paths are relative to the chunk folder, and Map.umap is not among them.
	TestEqual(TEXT("paths"), PathMapText(PathToMd5),
		FString(TEXT(
			"Locked.uasset=,Mesh/Body.uasset=841a2d689ad86bd1611447453c22c6fc,Textures/Skin_A.uasset=37c24a3158dc6f1aab7f6398e8cf5f70")));
	TestEqual(TEXT("MD5 of one file"),
		FVandelChunkTools::FileMd5Hex(FPaths::Combine(FPaths::ProjectContentDir(), TEXT("pet/6001/Mesh/Body.uasset"))),
		FString(TEXT("841a2d689ad86bd1611447453c22c6fc")));
	TestEqual(TEXT("MD5 of a missing file"),
		FVandelChunkTools::FileMd5Hex(FPaths::Combine(FPaths::ProjectContentDir(), TEXT("pet/6001/None.uasset"))),
		FString());

	// PathToMd5 enters with three entries from the first scan, which the failed scan has to
	// remove.
	TestFalse(TEXT("a chunk folder never created"), FVandelChunkTools::ScanChunkFiles(TEXT("6002"), PathToMd5));
	TestEqual(TEXT("and its paths"), PathToMd5.Num(), 0);
	return true;
}

#endif
