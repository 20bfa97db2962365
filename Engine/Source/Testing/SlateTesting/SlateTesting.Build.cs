using UnrealBuildTool;

// Stand-in only: what tests need of Slate that the engine does not offer. Plug-in modules never depend on it.
public class SlateTesting : ModuleRules
{
	public SlateTesting(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "SlateCore", "Slate", "CoreTesting" });
	}
}
