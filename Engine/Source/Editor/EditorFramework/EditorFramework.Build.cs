using UnrealBuildTool;

public class EditorFramework : ModuleRules
{
	public EditorFramework(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "SlateCore" });
		PrivateDependencyModuleNames.AddRange(new string[] { });
	}
}
