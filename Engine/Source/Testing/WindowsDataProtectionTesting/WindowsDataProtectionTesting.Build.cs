using UnrealBuildTool;

// Stand-in only: what tests need of WindowsDataProtection that the engine does not offer. Plug-in modules never depend on it.
public class WindowsDataProtectionTesting : ModuleRules
{
	public WindowsDataProtectionTesting(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "WindowsDataProtection" });
	}
}
