using UnrealBuildTool;

public class Engine : ModuleRules
{
	public Engine(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "ApplicationCore", "ImageCore", "RHI" });
		PrivateDependencyModuleNames.AddRange(new string[] { "ImageWrapper" });
	}
}
