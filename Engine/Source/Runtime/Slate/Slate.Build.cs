using UnrealBuildTool;

public class Slate : ModuleRules
{
	public Slate(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "SlateCore" });
		PrivateDependencyModuleNames.AddRange(new string[] { });
	}
}
