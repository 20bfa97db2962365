using UnrealBuildTool;

// Stand-in only: what tests need of UnrealEd that the engine does not offer. Plug-in modules never depend on it.
public class UnrealEdTesting : ModuleRules
{
	public UnrealEdTesting(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "UnrealEd" });
	}
}
