using UnrealBuildTool;

// Stand-in only: what tests need of DesktopPlatform that the engine does not offer. Plug-in modules never depend on it.
public class DesktopPlatformTesting : ModuleRules
{
	public DesktopPlatformTesting(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "DesktopPlatform" });
	}
}
