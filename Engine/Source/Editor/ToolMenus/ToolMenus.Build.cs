using UnrealBuildTool;

public class ToolMenus : ModuleRules
{
	public ToolMenus(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "SlateCore", "Slate" });
		PrivateDependencyModuleNames.AddRange(new string[] { });
	}
}
