using System.IO;
using UnrealBuildTool;

public class VandelEditor : ModuleRules
{
	public VandelEditor(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = ModuleRules.PCHUsageMode.UseExplicitOrSharedPCHs;

		PublicDependencyModuleNames.AddRange(new string[] { "Core" });
		PrivateDependencyModuleNames.AddRange(new string[] { "CoreUObject", "Engine", "Vandel", "Projects", "Slate", "SlateCore", "ToolMenus", "MainFrame" });

		// The editor's automation tests run against the runtime module's test server and test project.
		PrivateDependencyModuleNames.AddRange(new string[] { "Json" });
		PrivateIncludePaths.Add(Path.Combine(ModuleDirectory, "../Vandel/Private/Tests"));
	}
}
