using System.IO;
using UnrealBuildTool;

// The automation tests of the VandelEditor module that need the stand-in's testing modules; the host loads it beside
// VandelEditor. They run against the runtime tests' test server, test project and fake engine (VandelTests).
public class VandelEditorTests : ModuleRules
{
	public VandelEditorTests(ReadOnlyTargetRules Target) : base(Target)
	{
		PrivateDependencyModuleNames.AddRange(new string[] { "VandelEditor", "Vandel", "VandelTests" });
		PrivateDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "Engine", "AssetRegistry", "UnrealEd", "Projects", "Json", "HTTP" });
		PrivateDependencyModuleNames.AddRange(new string[] { "Slate", "SlateCore", "ToolMenus", "MainFrame", "ContentBrowser", "LevelEditor" });
		PrivateDependencyModuleNames.AddRange(new string[] { "DesktopPlatform", "ImageWrapper", "ImageCore" });
		PrivateDependencyModuleNames.AddRange(new string[] { "CoreTesting", "CoreUObjectTesting", "AssetRegistryTesting", "SlateTesting", "ToolMenusTesting",
			"ContentBrowserTesting", "LevelEditorTesting", "EngineTesting", "ProjectsTesting", "UnrealEdTesting", "DesktopPlatformTesting", "HttpTesting" });
		PrivateIncludePaths.Add(Path.Combine(ModuleDirectory, "../VandelTests/Private"));
	}
}
