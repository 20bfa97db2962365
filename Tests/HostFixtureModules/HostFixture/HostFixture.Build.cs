using UnrealBuildTool;

public class HostFixture : ModuleRules
{
	public HostFixture(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core" });
	}
}
