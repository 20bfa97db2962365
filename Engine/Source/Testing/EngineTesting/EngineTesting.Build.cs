using UnrealBuildTool;

// Stand-in only: what tests need of Engine that the engine does not offer. Plug-in modules never depend on it.
public class EngineTesting : ModuleRules
{
	public EngineTesting(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "Engine", "CoreTesting", "CoreUObjectTesting" });
	}
}
