/*
 * Checks the report of packages outside a chunk that the chunk's own packages depend on. The tests
 * save textures as chunk packages and state their dependencies in the asset registry, so no real
 * references between assets are needed. CheckExternalDependencies then fills a list and a summary
 * line, which are compared as text. A well-formed id without packages gives an empty, successful
 * result, while an invalid id is refused.
 */
#include "VandelChunkTools.h"
#include "ChunkTools/VandelChunkTestProject.h"
#include "Engine/Texture2D.h"
#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

namespace
{
	constexpr EAutomationTestFlags DependencyTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	/** One line per outside package: "package <- referencer, referencer". */
	FString DependenciesText(const TArray<FVandelExternalDependency>& Dependencies)
	{
		return FString::JoinBy(Dependencies, TEXT("\n"), [](const FVandelExternalDependency& Dependency)
		{ return Dependency.ExternalPackage + TEXT(" <- ") + FString::Join(Dependency.ReferencedBy, TEXT(", ")); });
	}

	/** A saved chunk package that also depends on the given packages. */
	void SaveChunkPackage(const FString& PackageName, const TArray<FName>& Dependencies)
	{
		FVandelChunkTestAssets::Save(FVandelChunkTestAssets::Make<UTexture2D>(PackageName));
		// Stated by package name alone, so the packages depended on need not exist. The test
		// project drops these entries when it ends.
		FAssetRegistryTesting::AddDependencies(FName(*PackageName), Dependencies);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelDependencyTableTest,
	"VandelEditor.ChunkTools.Dependencies.OutsidePackagesSortedWithTheirReferencers", DependencyTestFlags)

bool FVandelDependencyTableTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	// Two of the six dependencies count as outside: T_Noise and 60012/X. The plugin, engine and
	// script packages lie outside "/Game/", and Skin belongs to the chunk itself. 60012 shares the
	// prefix 6001 but is another chunk.
	SaveChunkPackage(TEXT("/Game/pet/6001/Mesh/Body"),
		{
			TEXT("/vandel/Common/M_Base"),
			TEXT("/Engine/EngineMaterials/DefaultMaterial"),
			TEXT("/Script/Engine"),
			TEXT("/Game/Shared/T_Noise"),
			TEXT("/Game/pet/60012/X"),
			TEXT("/Game/pet/6001/Materials/Skin"),
		});
	SaveChunkPackage(TEXT("/Game/pet/6001/Materials/Skin"),
		{
			TEXT("/Game/Shared/T_Noise"),
			TEXT("/Game/pet/6002/Z"),
			TEXT("/Game/b/X"),
			TEXT("/Game/A/Y"),
		});
	// Listed by the registry after Skin, and naming T_Noise in other letter case.
	SaveChunkPackage(TEXT("/Game/pet/6001/Props/Hat"), {TEXT("/game/shared/t_noise"), TEXT("/Game/b/X")});
	// Z is a dependency of this chunk, but what Z depends on must not be followed or listed.
	SaveChunkPackage(TEXT("/Game/pet/6002/Z"), {TEXT("/Game/Elsewhere/NotThisChunk")});

	TArray<FVandelExternalDependency> Dependencies;
	FString Summary;
	TestTrue(TEXT("checked"), FVandelChunkTools::CheckExternalDependencies(TEXT("6001"), Dependencies, Summary));
	// Sorted without regard to letter case: a case-sensitive order would put Shared before b.
	// T_Noise appears once although Hat names it in lower case, and its referencers are sorted
	// too, although Body was saved before Skin.
	const TArray<FString> Expected = {
		TEXT("/Game/A/Y <- /Game/pet/6001/Materials/Skin"),
		TEXT("/Game/b/X <- /Game/pet/6001/Materials/Skin, /Game/pet/6001/Props/Hat"),
		TEXT("/Game/pet/60012/X <- /Game/pet/6001/Mesh/Body"),
		TEXT("/Game/pet/6002/Z <- /Game/pet/6001/Materials/Skin"),
		TEXT(
			"/Game/Shared/T_Noise <- /Game/pet/6001/Materials/Skin, /Game/pet/6001/Mesh/Body, /Game/pet/6001/Props/Hat"),
	};
	TestEqual(TEXT("dependencies"), DependenciesText(Dependencies), FString::Join(Expected, TEXT("\n")));
	TestEqual(TEXT("summary"), Summary, FString(TEXT("⚠️ 5 个外部依赖")));
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelDependencyNoneTest,
	"VandelEditor.ChunkTools.Dependencies.NoneOutsideTheGameFolderOrForUnknownChunks", DependencyTestFlags)

bool FVandelDependencyNoneTest::RunTest(const FString& Parameters)
{
	const FVandelChunkTestProject Project;
	SaveChunkPackage(TEXT("/Game/pet/6001/Mesh/Body"),
		{TEXT("/vandel/Common/M_Base"), TEXT("/Engine/EngineMaterials/DefaultMaterial"), TEXT("/Script/Engine")});

	// 6001 has packages but no dependencies that count; 6009 has no packages at all. Both give the
	// same result.
	for (const TCHAR* ChunkId : {TEXT("6001"), TEXT("6009")})
	{
		TArray<FVandelExternalDependency> Dependencies;
		FString Summary;
		TestTrue(FString(ChunkId) + TEXT(" checked"),
			FVandelChunkTools::CheckExternalDependencies(ChunkId, Dependencies, Summary));
		TestEqual(FString(ChunkId) + TEXT(" dependencies"), Dependencies.Num(), 0);
		TestEqual(FString(ChunkId) + TEXT(" summary"), Summary, FString(TEXT("✅ 无外部依赖")));
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelDependencyRefusalTest,
	"VandelEditor.ChunkTools.Dependencies.IdsThatNameNoChunkAreRefused", DependencyTestFlags)

bool FVandelDependencyRefusalTest::RunTest(const FString& Parameters)
{
	struct FCase
	{
		const TCHAR* ChunkId;
		const TCHAR* Summary;
	};
	const FCase Cases[] = {
		{TEXT(""), TEXT("ChunkId 不能为空")},
		{TEXT("6001/.."), TEXT("Chunk ID 无效: 6001/..")},
	};
	for (const FCase& Case : Cases)
	{
		// Both outputs start with leftovers, so a refusal has to replace the summary and empty the
		// list, and not just return false.
		TArray<FVandelExternalDependency> Dependencies = {{TEXT("/Game/Left/Over"), {}}};
		FString Summary = TEXT("earlier");
		TestFalse(FString::Printf(TEXT("\"%s\" refused"), Case.ChunkId),
			FVandelChunkTools::CheckExternalDependencies(Case.ChunkId, Dependencies, Summary));
		TestEqual(FString::Printf(TEXT("\"%s\" summary"), Case.ChunkId), Summary, FString(Case.Summary));
		TestEqual(FString::Printf(TEXT("\"%s\" emptied the list"), Case.ChunkId), Dependencies.Num(), 0);
	}
	return true;
}

#endif
