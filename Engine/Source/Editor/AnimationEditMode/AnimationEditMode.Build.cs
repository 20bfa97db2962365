using UnrealBuildTool;

public class AnimationEditMode : ModuleRules
{
	public AnimationEditMode(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "Engine", "UnrealEd", "Persona" });
		PrivateDependencyModuleNames.AddRange(new string[] { });
	}
}
