using UnrealBuildTool;

// Stand-in only: what tests need of LevelEditor that the engine does not offer. Plug-in modules never depend on it.
public class LevelEditorTesting : ModuleRules
{
	public LevelEditorTesting(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "LevelEditor" });
	}
}
