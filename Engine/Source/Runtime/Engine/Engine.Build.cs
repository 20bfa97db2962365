using UnrealBuildTool;

public class Engine : ModuleRules
{
	public Engine(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "ApplicationCore", "ImageCore" });
		PrivateDependencyModuleNames.AddRange(new string[] { "ImageWrapper" });
	}
}
