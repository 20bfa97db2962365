using UnrealBuildTool;

public class MainFrame : ModuleRules
{
	public MainFrame(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "SlateCore", "Slate" });
		PrivateDependencyModuleNames.AddRange(new string[] { });
	}
}
