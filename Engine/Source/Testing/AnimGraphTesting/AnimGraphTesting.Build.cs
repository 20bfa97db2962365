using UnrealBuildTool;

// Stand-in only: what tests need of AnimGraph that the engine does not offer. Plug-in modules never depend on it.
public class AnimGraphTesting : ModuleRules
{
	public AnimGraphTesting(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "Engine", "InputCore", "UnrealEd", "EditorFramework", "Persona", "AnimationEditMode", "AnimGraph" });
	}
}
