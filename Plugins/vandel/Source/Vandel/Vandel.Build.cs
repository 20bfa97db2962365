using UnrealBuildTool;

public class Vandel : ModuleRules
{
	public Vandel(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = ModuleRules.PCHUsageMode.UseExplicitOrSharedPCHs;

		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject" });
		PrivateDependencyModuleNames.AddRange(new string[] { "HTTP", "Json", "WindowsDataProtection" });
	}
}
