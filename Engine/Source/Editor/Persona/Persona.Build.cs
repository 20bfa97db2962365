using UnrealBuildTool;

public class Persona : ModuleRules
{
	public Persona(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "Engine", "UnrealEd" });
		PrivateDependencyModuleNames.AddRange(new string[] { });
	}
}
