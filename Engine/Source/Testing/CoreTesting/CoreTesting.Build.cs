using UnrealBuildTool;

// Stand-in only: what tests need of Core that the engine does not offer. Plug-in modules never depend on it.
public class CoreTesting : ModuleRules
{
	public CoreTesting(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core" });
	}
}
