using UnrealBuildTool;

// Stand-in only: what tests need of Projects that the engine does not offer. Plug-in modules never depend on it.
public class ProjectsTesting : ModuleRules
{
	public ProjectsTesting(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "Projects" });
	}
}
