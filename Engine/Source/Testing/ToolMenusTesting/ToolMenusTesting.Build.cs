using UnrealBuildTool;

// Stand-in only: what tests need of ToolMenus that the engine does not offer. Plug-in modules never depend on it.
public class ToolMenusTesting : ModuleRules
{
	public ToolMenusTesting(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "ToolMenus" });
	}
}
