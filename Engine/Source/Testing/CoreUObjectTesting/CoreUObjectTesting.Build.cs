using UnrealBuildTool;

// Stand-in only: what tests need of CoreUObject that the engine does not offer. Plug-in modules never depend on it.
public class CoreUObjectTesting : ModuleRules
{
	public CoreUObjectTesting(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject" });
	}
}
