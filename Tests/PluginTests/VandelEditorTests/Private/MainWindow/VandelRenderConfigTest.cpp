/*
 * Checks how renderer settings are merged key by key from a template into a project's engine file,
 * and how the client shader settings are applied to the engine and game files. The tests write
 * small ini files into a scratch folder, run one operation and compare the resulting text, the
 * counts or message, and the backup. Failure tests arrange one fault at a time and expect the
 * project's files to be as they were. One test reads the templates that ship with the plugin
 * instead. Read-only flags and injected faults outlive a single step, so the loops reset them
 * between cases.
 */
#include "MainWindow/VandelRenderConfig.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "HAL/FileFaultInjection.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "VandelTestEnvironment.h"
#include "VandelTestPackaging.h"

namespace
{
	constexpr EAutomationTestFlags RenderConfigTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	// Holds two pairs that count, r.A and r.B. The commented key and the key under [Other] must be
	// ignored, and the blanks around the second equals sign must be trimmed.
	const FString MergeTemplate = TEXT("; client renderer\n[/Script/Engine.RendererSettings]\nr.A=1\n; r.Comment=9\n"
									   "r.B = 2\n[Other]\nr.C=3\n");

	// Writes the text as given, with LF endings and no byte order mark, so a test knows exactly
	// what the merge starts from.
	void WriteText(const FString& Path, const FString& Text)
	{
		FFileHelper::SaveStringToFile(Text, *Path, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
	}

	// Raw bytes show the encoding, which is lost once a file has been decoded to text. A file that
	// cannot be loaded gives an empty array.
	TArray<uint8> ReadBytes(const FString& Path)
	{
		TArray<uint8> Bytes;
		FFileHelper::LoadFileToArray(Bytes, *Path);
		return Bytes;
	}

	/** Lines as the merge writes them: each with CR LF. */
	FString CrLf(const TArray<FString>& Lines)
	{
		FString Text;
		for (const FString& Line : Lines)
		{
			Text += Line + TEXT("\r\n");
		}
		return Text;
	}

	void SetReadOnly(const FString& Path, bool bReadOnly)
	{
		FPlatformFileManager::Get().GetPlatformFile().SetReadOnly(*Path, bReadOnly);
	}

	/** A template, a project engine file and a game file in a folder of the test. */
	struct FIniFiles
	{
		explicit FIniFiles(const FVandelTestProject& Project)
			: Template(FPaths::Combine(Project.GetScratchDir(), TEXT("Template.ini")))
			, Engine(FPaths::Combine(Project.GetScratchDir(), TEXT("Config/DefaultEngine.ini")))
			, Game(FPaths::Combine(Project.GetScratchDir(), TEXT("Config/DefaultGame.ini")))
		{
		}

		// Lies outside Config, so that a listing of that folder finds just the project's files and
		// what was made beside them.
		FString Template;
		FString Engine;
		FString Game;
	};
}

// Merges the template into several engine files, then merges once more to show that a repeat
// changes nothing, and last checks the encoding of a value beyond ASCII.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelRenderConfigMergeTest, "VandelEditor.RenderConfig.MergeKeyByKey",
	RenderConfigTestFlags)

bool FVandelRenderConfigMergeTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	const FIniFiles Files(Project);
	WriteText(Files.Template, MergeTemplate);

	TArray<TTuple<FString, FString>> Pairs;
	TestTrue(TEXT("template read"), FVandelRenderConfig::ReadRenderSection(Files.Template, Pairs));
	TestEqual(TEXT("template pairs"), Pairs.Num(), 2);
	// A failed TestEqual does not stop the test, so the size is checked again before indexing.
	if (Pairs.Num() == 2)
	{
		TestEqual(TEXT("first key"), Pairs[0].Get<0>(), FString(TEXT("r.A")));
		TestEqual(TEXT("second pair trimmed"), Pairs[1].Get<0>() + TEXT("|") + Pairs[1].Get<1>(),
			FString(TEXT("r.B|2")));
	}

	struct FCase
	{
		const TCHAR* What;
		FString Before;
		FString After;
		int32 Updated;
		int32 Added;
	};
	// In the first case r.a=0 matches r.A regardless of case and takes the template's spelling.
	// The r.B=9 above belongs to another section, so r.B=2 is added before the next header: 1
	// updated, 1 added. In the second case r.A=7 stands before any section and does not count, so
	// both keys are added in a new section. In the third case the last r.A line is set, and r.B
	// counts as updated although its value stays 2.
	const FCase Cases[] = {
		{TEXT("keys set and added before the next section, other sections and comments kept"),
			TEXT(
				"[/Script/EngineSettings.GameMapsSettings]\nGameDefaultMap=/Game/Map\nr.B=9\n\n"
				"[/Script/Engine.RendererSettings]\n; tuned by hand\nr.a=0\nr.Keep=5\n\n[/Script/Engine.PhysicsSettings]\nx=1\n"),
			CrLf({TEXT("[/Script/EngineSettings.GameMapsSettings]"), TEXT("GameDefaultMap=/Game/Map"), TEXT("r.B=9"),
				TEXT(""), TEXT("[/Script/Engine.RendererSettings]"), TEXT("; tuned by hand"), TEXT("r.A=1"),
				TEXT("r.Keep=5"), TEXT(""), TEXT("r.B=2"), TEXT("[/Script/Engine.PhysicsSettings]"), TEXT("x=1")}),
			1, 1},
		{TEXT("without a renderer section, keys before the first section stay where they are"),
			TEXT("r.A=7\n[/Script/Engine.PhysicsSettings]\nx=1\n"),
			CrLf({TEXT("r.A=7"), TEXT("[/Script/Engine.PhysicsSettings]"), TEXT("x=1"), TEXT(""),
				TEXT("[/Script/Engine.RendererSettings]"), TEXT("r.A=1"), TEXT("r.B=2")}),
			0, 2},
		{TEXT("a key twice: its last line is set"), TEXT("[/script/engine.renderersettings]\nr.A=0\nr.A=5\nr.B=2\n"),
			CrLf({TEXT("[/script/engine.renderersettings]"), TEXT("r.A=0"), TEXT("r.A=1"), TEXT("r.B=2")}), 2, 0},
	};
	for (const FCase& Case : Cases)
	{
		WriteText(Files.Engine, Case.Before);
		// Starts at -1, a count the merge cannot give, so an output left unwritten would show.
		int32 Updated = -1;
		int32 Added = -1;
		TestTrue(FString(Case.What) + TEXT(": merged"),
			FVandelRenderConfig::MergeTemplateInto(Files.Template, Files.Engine, true, Updated, Added));
		TestEqual(FString(Case.What) + TEXT(": file"), ReadTextFile(Files.Engine), Case.After);
		TestEqual(FString(Case.What) + TEXT(": updated"), Updated, Case.Updated);
		TestEqual(FString(Case.What) + TEXT(": added"), Added, Case.Added);
		// The backup path is the same in each round, so this also shows that an older backup is
		// replaced.
		TestEqual(FString(Case.What) + TEXT(": backup is the file before"), ReadTextFile(Files.Engine + TEXT(".bak")),
			Case.Before);
	}

	// Again: every key is found and set, nothing is added, and the text stays the same.
	const FString Merged = ReadTextFile(Files.Engine);
	// The input is now the last case's output, with CR LF endings and r.A twice. Equal text
	// therefore also shows that line ends are not doubled and that the first r.A line is left
	// alone.
	int32 Updated = 0;
	int32 Added = 0;
	TestTrue(TEXT("second merge"),
		FVandelRenderConfig::MergeTemplateInto(Files.Template, Files.Engine, true, Updated, Added));
	TestEqual(TEXT("second merge: counts"), FString::Printf(TEXT("%d/%d"), Updated, Added), FString(TEXT("2/0")));
	TestEqual(TEXT("second merge: same text"), ReadTextFile(Files.Engine), Merged);

	// The other texts are plain ASCII. These two characters force an encoding that can hold them.
	WriteText(Files.Template, TEXT("[/Script/Engine.RendererSettings]\nr.Name=名字\n"));
	WriteText(Files.Engine, TEXT("[/Script/Engine.RendererSettings]\n"));
	TestTrue(TEXT("non-ASCII value"),
		FVandelRenderConfig::MergeTemplateInto(Files.Template, Files.Engine, true, Updated, Added));
	const TArray<uint8> Bytes = ReadBytes(Files.Engine);
	// FF FE is the byte order mark of little-endian UTF-16. The size test comes first, so that a
	// file that failed to load is not indexed.
	TestTrue(TEXT("written as UTF-16 with its mark"), Bytes.Num() > 2 && Bytes[0] == 0xFF && Bytes[1] == 0xFE);
	TestEqual(TEXT("read back"), ReadTextFile(Files.Engine),
		CrLf({TEXT("[/Script/Engine.RendererSettings]"), TEXT("r.Name=名字")}));
	return true;
}

// Each refused merge must leave the project file, an older backup and the folder's contents as
// they were.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelRenderConfigMergeFailureTest, "VandelEditor.RenderConfig.MergeFailures",
	RenderConfigTestFlags)

bool FVandelRenderConfigMergeFailureTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	const FIniFiles Files(Project);
	const FString Before = TEXT("[/Script/Engine.RendererSettings]\nr.A=0\n");
	const FString OldBackup = TEXT("an older backup\n");

	struct FCase
	{
		const TCHAR* What;
		// Unset means that no template file exists, which is a different case from a template
		// without usable keys.
		TOptional<FString> Template;
		bool bEngineFile;
		bool bReadOnly;
	};
	// The second template has the renderer section, but its one key is commented out and r.B
	// belongs to [Other], so there are no pairs to merge.
	const FCase Cases[] = {
		{TEXT("missing template"), {}, true, false},
		{TEXT("template without renderer keys"),
			FString(TEXT("; none\n[/Script/Engine.RendererSettings]\n; r.A=1\n[Other]\nr.B=2\n")), true, false},
		{TEXT("missing project file"), MergeTemplate, false, false},
		{TEXT("read-only project file"), MergeTemplate, true, true},
	};
	for (const FCase& Case : Cases)
	{
		IFileManager::Get().Delete(*Files.Template);
		// The last argument lets the delete remove a file even if it is read-only.
		IFileManager::Get().Delete(*Files.Engine, false, true);
		if (Case.Template.IsSet())
		{
			WriteText(Files.Template, *Case.Template);
		}
		// Written in each round, also when there is no project file: it must survive the refusal,
		// and it puts one known file into the Config folder.
		WriteText(Files.Engine + TEXT(".bak"), OldBackup);
		if (Case.bEngineFile)
		{
			WriteText(Files.Engine, Before);
			SetReadOnly(Files.Engine, Case.bReadOnly);
		}
		int32 Updated = -1;
		int32 Added = -1;
		TestFalse(FString(Case.What) + TEXT(": refused"),
			FVandelRenderConfig::MergeTemplateInto(Files.Template, Files.Engine, true, Updated, Added));
		// For a read-only project file nothing is claimed about the counts; they must be 0/0 when
		// an input is missing or has no keys.
		if (!Case.bReadOnly)
		{
			TestEqual(FString(Case.What) + TEXT(": counts"), FString::Printf(TEXT("%d/%d"), Updated, Added),
				FString(TEXT("0/0")));
		}
		TestEqual(FString(Case.What) + TEXT(": project file"), ReadTextFile(Files.Engine),
			Case.bEngineFile ? Before : FString());
		// The text comparison above cannot tell a missing file from an empty one, so existence is
		// checked separately.
		TestEqual(FString(Case.What) + TEXT(": no file made"), FPaths::FileExists(Files.Engine), Case.bEngineFile);
		TestEqual(FString(Case.What) + TEXT(": backup"), ReadTextFile(Files.Engine + TEXT(".bak")), OldBackup);
		TArray<FString> Left;
		IFileManager::Get().FindFiles(Left, *FPaths::Combine(FPaths::GetPath(Files.Engine), TEXT("*")), true, false);
		// Two files are expected when the project file exists, itself and its .bak, and otherwise
		// the .bak alone. One more would be a leftover of the write.
		TestEqual(FString(Case.What) + TEXT(": no temporary file left"), Left.Num(), Case.bEngineFile ? 2 : 1);
		// Cleared so that the flag does not carry over into the next case or hinder the removal of
		// the test folder.
		SetReadOnly(Files.Engine, false);
	}
	return true;
}

// Works on the plugin's own templates rather than on scratch copies, so a template that is moved
// or emptied is noticed here.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelRenderConfigShippedTemplatesTest, "VandelEditor.RenderConfig.ShippedTemplates",
	RenderConfigTestFlags)

bool FVandelRenderConfigShippedTemplatesTest::RunTest(const FString& Parameters)
{
	TArray<TTuple<FString, FString>> Pairs;
	TestTrue(TEXT("render template read"),
		FVandelRenderConfig::ReadRenderSection(FVandelRenderConfig::GetTemplatePath(), Pairs));
	TestTrue(TEXT("render template has keys"), Pairs.Num() > 0);
	const FString ShaderTemplate =
		FPaths::Combine(FPaths::GetPath(FVandelRenderConfig::GetTemplatePath()), TEXT("ClientShaderSettings.ini"));
	// The shader settings put this template's text into the engine file as a section of its own,
	// so it has to begin with the section header. Blank space before the header is allowed.
	TestTrue(TEXT("shader template holds the renderer section"),
		ReadTextFile(ShaderTemplate)
			.TrimStart()
			.StartsWith(FVandelRenderConfig::GetRendererSectionName(), ESearchCase::CaseSensitive));
	TestEqual(TEXT("project file"), FVandelRenderConfig::GetProjectConfigPath(),
		FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("DefaultEngine.ini")));
	return true;
}

namespace
{
	// The blank lines at the end are deliberate: the expected files below end after one line
	// break, so they must be trimmed.
	const FString ShaderTemplate =
		TEXT("[/Script/Engine.RendererSettings]\nr.OIT.SortedPixels=True\nr.Substrate=True\n\n\n");
	// Has both packaging keys with the wanted values, so applying the settings finds nothing to
	// change in it.
	const FString CompleteGame = TEXT("[/Script/UnrealEd.ProjectPackagingSettings]\nbShareMaterialShaderCode=True\n"
									  "bSharedMaterialNativeLibraries=False\n");

	// Builds the full expected message. The two flags add one line each; with both false, neither
	// line nor a gap for it appears. The comparison is on the whole text, so a change to the
	// message's wording must be made here too.
	FString SuccessMessage(const FString& TemplatePath, bool bAlwaysCookRemoved, bool bNativeLibrariesSet)
	{
		return FString::Printf(
			TEXT(
				"已应用客户端着色器配置(插件本地模板):\n  %s\n\n包含 OIT 等影响全局着色器的设置.\n已启用 bShareMaterialShaderCode=True "
				"(共享材质着色器代码).\n%s%s\n\n注意: 客户端 base 也必须用 bShareMaterialShaderCode=True 重建,\nchunk "
				"包才能引用到客户端共享着色器代码.\n请重启编辑器后重新打包."),
			*TemplatePath,
			bAlwaysCookRemoved ? TEXT("已移除 DirectoriesToAlwaysCook=/vandel/Common (加快打包).\n") : TEXT(""),
			bNativeLibrariesSet
				? TEXT("已设置 bSharedMaterialNativeLibraries=False (与客户端一致, 保证着色器哈希一致).\n")
				: TEXT(""));
	}
}

// The game file is complete from the start, so the changes and the message concern the engine file
// alone.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelClientShaderEngineTest, "VandelEditor.RenderConfig.ClientShaderEngineFile",
	RenderConfigTestFlags)

bool FVandelClientShaderEngineTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	const FIniFiles Files(Project);
	WriteText(Files.Template, ShaderTemplate);
	WriteText(Files.Game, CompleteGame);

	struct FCase
	{
		const TCHAR* What;
		FString Before;
		FString After;
	};
	// In the first case the old renderer section goes and the template's section is put at the
	// end, while [CustomSection], which followed it, stays. The SM5 additions, one of them in
	// lower case, give way to an SM6 addition and two SM5 removals, and the DX11 RHI already
	// chosen is kept. In the second case there is no Windows section, so one is appended, and that
	// one sets the DX12 RHI.
	const FCase Cases[] = {
		{TEXT("renderer section replaced, shader formats fixed, a plain section after it kept"),
			TEXT(
				"[/Script/EngineSettings.GameMapsSettings]\nGameDefaultMap=/Game/Map\n\n[/Script/Engine.RendererSettings]\n"
				"r.Old=1\n\n[CustomSection]\nFoo=Bar\n\n[/Script/WindowsTargetPlatform.WindowsTargetSettings]\n"
				"DefaultGraphicsRHI=DefaultGraphicsRHI_DX11\n+D3D12TargetedShaderFormats=PCD3D_SM5\n"
				"+d3d11targetedshaderformats=pcd3d_sm5\n"),
			TEXT(
				"[/Script/EngineSettings.GameMapsSettings]\nGameDefaultMap=/Game/Map\n\n[CustomSection]\nFoo=Bar\n\n"
				"[/Script/WindowsTargetPlatform.WindowsTargetSettings]\n+D3D12TargetedShaderFormats=PCD3D_SM6\n"
				"-D3D11TargetedShaderFormats=PCD3D_SM5\nDefaultGraphicsRHI=DefaultGraphicsRHI_DX11\n"
				"-D3D12TargetedShaderFormats=PCD3D_SM5\n\n\n[/Script/Engine.RendererSettings]\nr.OIT.SortedPixels=True\n"
				"r.Substrate=True\n")},
		{TEXT("no Windows section: appended with the DX12 RHI"), TEXT("[/Script/Engine.RendererSettings]\nr.Old=1\n"),
			TEXT("\n[/Script/Engine.RendererSettings]\nr.OIT.SortedPixels=True\nr.Substrate=True\n\n"
				 "[/Script/WindowsTargetPlatform.WindowsTargetSettings]\n-D3D11TargetedShaderFormats=PCD3D_SM5\n"
				 "DefaultGraphicsRHI=DefaultGraphicsRHI_DX12\n+D3D12TargetedShaderFormats=PCD3D_SM6\n")},
	};
	for (const FCase& Case : Cases)
	{
		WriteText(Files.Engine, Case.Before);
		FString Message;
		TestTrue(FString(Case.What) + TEXT(": applied"),
			ApplyClientShaderSettingsTo(Files.Template, Files.Engine, Files.Game, Message));
		TestEqual(FString(Case.What) + TEXT(": file"), ReadTextFile(Files.Engine), Case.After);
		TestEqual(FString(Case.What) + TEXT(": message"), Message, SuccessMessage(Files.Template, false, false));

		// Applied a second time on its own output. Just the number of sections and entries is
		// checked here, since repeated runs must not pile them up.
		FString Again;
		TestTrue(FString(Case.What) + TEXT(": again"),
			ApplyClientShaderSettingsTo(Files.Template, Files.Engine, Files.Game, Again));
		const FString Text = ReadTextFile(Files.Engine);
		// Counts occurrences by the length lost when they are cut out: one "PCD3D_SM6" shortens
		// the text by 9, and 9 / 9 gives 1. Replace ignores case by default, so copies in another
		// case count as well.
		const auto Count = [&Text](const TCHAR* Part)
		{ return (Text.Len() - Text.Replace(Part, TEXT("")).Len()) / FCString::Strlen(Part); };
		TestEqual(FString(Case.What) + TEXT(": again, one renderer section"),
			Count(TEXT("[/Script/Engine.RendererSettings]")), 1);
		// The closing bracket limits the match to the section header.
		TestEqual(FString(Case.What) + TEXT(": again, one Windows section"), Count(TEXT("WindowsTargetSettings]")), 1);
		TestEqual(FString(Case.What) + TEXT(": again, one SM6 line"), Count(TEXT("PCD3D_SM6")), 1);
	}
	return true;
}

// Runs the same engine file against different game files, and checks the file as well as the two
// optional lines of the message.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelClientShaderGameTest, "VandelEditor.RenderConfig.ClientShaderGameFile",
	RenderConfigTestFlags)

bool FVandelClientShaderGameTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	const FIniFiles Files(Project);
	WriteText(Files.Template, ShaderTemplate);

	struct FCase
	{
		const TCHAR* What;
		// Unset stands for a game file that does not exist.
		TOptional<FString> Before;
		TOptional<FString> After;
		bool bAlwaysCookRemoved;
		bool bNativeLibrariesSet;
	};
	// In the second case the wrong value is corrected, the missing key goes directly under the
	// header, and the always-cook entry leaves an empty line behind. In the third case the whole
	// section is appended after a blank line. Without a game file the settings still apply, and
	// none is created.
	const FCase Cases[] = {
		{TEXT("complete: not rewritten"), CompleteGame, CompleteGame, false, false},
		{TEXT("a wrong value is set, a missing key added, the always-cook entry removed"),
			FString(TEXT("[/Script/UnrealEd.ProjectPackagingSettings]\nbShareMaterialShaderCode=False\n"
						 "+DirectoriesToAlwaysCook=(Path=\"/vandel/Common\")\nBuildConfiguration=PPBC_Shipping\n")),
			FString(TEXT("[/Script/UnrealEd.ProjectPackagingSettings]\nbSharedMaterialNativeLibraries=False\n"
						 "bShareMaterialShaderCode=True\n\nBuildConfiguration=PPBC_Shipping\n")),
			true, true},
		{TEXT("no packaging section"),
			FString(TEXT("[/Script/EngineSettings.GeneralProjectSettings]\nProjectName=Lumen\n")),
			FString(TEXT("[/Script/EngineSettings.GeneralProjectSettings]\nProjectName=Lumen\n\n"
						 "[/Script/UnrealEd.ProjectPackagingSettings]\nbSharedMaterialNativeLibraries=False\n"
						 "bShareMaterialShaderCode=True\n")),
			false, true},
		{TEXT("no game file"), {}, {}, false, false},
	};
	for (const FCase& Case : Cases)
	{
		WriteText(Files.Engine, TEXT("[/Script/Engine.RendererSettings]\n"));
		// Removes the previous case's file even if it is read-only, so that the last case really
		// starts without one.
		IFileManager::Get().Delete(*Files.Game, false, true);
		if (Case.Before.IsSet())
		{
			WriteText(Files.Game, *Case.Before);
		}
		// A file that needs no change is not written: read-only, it would fail.
		SetReadOnly(Files.Game, Case.Before == Case.After);
		FString Message;
		TestTrue(FString(Case.What) + TEXT(": applied"),
			ApplyClientShaderSettingsTo(Files.Template, Files.Engine, Files.Game, Message));
		TestEqual(FString(Case.What) + TEXT(": game file"), ReadTextFile(Files.Game), Case.After.Get(FString()));
		// A missing file and an empty one would both compare as empty text above, so existence is
		// checked on its own.
		TestEqual(FString(Case.What) + TEXT(": game file exists"), FPaths::FileExists(Files.Game), Case.After.IsSet());
		TestEqual(FString(Case.What) + TEXT(": message"), Message,
			SuccessMessage(Files.Template, Case.bAlwaysCookRemoved, Case.bNativeLibrariesSet));
		SetReadOnly(Files.Game, false);
	}
	return true;
}

// Arranges one fault per round and expects the matching message, with neither project file
// changed.
IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelClientShaderFailureTest, "VandelEditor.RenderConfig.ClientShaderFailures",
	RenderConfigTestFlags)

bool FVandelClientShaderFailureTest::RunTest(const FString& Parameters)
{
	FVandelTestProject Project;
	const FIniFiles Files(Project);
	const FString EngineBefore = TEXT("[/Script/Engine.RendererSettings]\nr.Old=1\n");
	// The wrong value matters: a complete game file would not be written, and the read-only case
	// could not fail.
	const FString GameBefore = TEXT("[/Script/UnrealEd.ProjectPackagingSettings]\nbShareMaterialShaderCode=False\n");

	enum class EFault : uint8
	{
		MissingTemplate,
		UnreadableTemplate,
		MissingEngine,
		UnreadableGame,
		ReadOnlyEngine,
		ReadOnlyGame,
	};
	struct FCase
	{
		EFault Fault;
		FString Expected;
	};
	// Messages about the game file name its path; those about the engine file do not, which tells
	// the two apart.
	const FCase Cases[] = {
		{EFault::MissingTemplate,
			FString::Printf(TEXT("客户端着色器配置模板不存在: %s\n请先从客户端项目提取生成模板"), *Files.Template)},
		{EFault::UnreadableTemplate, TEXT("读取模板失败")},
		{EFault::MissingEngine, TEXT("读取打包项目配置失败")},
		{EFault::UnreadableGame, FString::Printf(TEXT("读取打包项目配置失败: %s"), *Files.Game)},
		{EFault::ReadOnlyEngine, TEXT("保存打包项目配置失败")},
		{EFault::ReadOnlyGame, FString::Printf(TEXT("保存打包项目配置失败: %s"), *Files.Game)},
	};
	for (const FCase& Case : Cases)
	{
		// The three files are written anew before the fault is arranged, because they must be
		// readable and writable up to that point.
		FFileFaultInjection::ClearAll();
		WriteText(Files.Template, ShaderTemplate);
		WriteText(Files.Engine, EngineBefore);
		WriteText(Files.Game, GameBefore);
		switch (Case.Fault)
		{
		case EFault::MissingTemplate:
			IFileManager::Get().Delete(*Files.Template);
			break;
		case EFault::UnreadableTemplate:
			FFileFaultInjection::MarkUnreadable(Files.Template);
			break;
		case EFault::MissingEngine:
			IFileManager::Get().Delete(*Files.Engine);
			break;
		case EFault::UnreadableGame:
			FFileFaultInjection::MarkUnreadable(Files.Game);
			break;
		case EFault::ReadOnlyEngine:
			SetReadOnly(Files.Engine, true);
			break;
		case EFault::ReadOnlyGame:
			SetReadOnly(Files.Game, true);
			break;
		}
		FString Message;
		TestFalse(Case.Expected + TEXT(": refused"),
			ApplyClientShaderSettingsTo(Files.Template, Files.Engine, Files.Game, Message));
		TestEqual(Case.Expected + TEXT(": message"), Message, Case.Expected);
		// Lifted before the files are read back, as a file still marked unreadable could not be
		// compared.
		FFileFaultInjection::ClearAll();
		// With a read-only game file this also shows that the engine file is not left changed when
		// the other half of the work fails.
		TestEqual(Case.Expected + TEXT(": engine file unchanged"), ReadTextFile(Files.Engine),
			Case.Fault == EFault::MissingEngine ? FString() : EngineBefore);
		TestEqual(Case.Expected + TEXT(": game file unchanged"), ReadTextFile(Files.Game), GameBefore);
		// A file left read-only could not be rewritten at the start of the next round.
		SetReadOnly(Files.Engine, false);
		SetReadOnly(Files.Game, false);
	}
	return true;
}

#endif
