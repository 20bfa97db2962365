using UnrealBuildTool;

public class HostFixtureLate : ModuleRules
{
	public HostFixtureLate(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core" });
		PrivateDependencyModuleNames.AddRange(new string[] { "HostFixture" });
	}
}
