using UnrealBuildTool;

public class AnimGraph : ModuleRules
{
	public AnimGraph(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "Engine", "AnimGraphRuntime", "UnrealEd", "PropertyEditor", "InputCore", "EditorFramework", "Persona", "AnimationEditMode" });
		PrivateDependencyModuleNames.AddRange(new string[] { });
	}
}
