using UnrealBuildTool;

public class HairStrandsCore : ModuleRules
{
	public HairStrandsCore(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject" });
		PrivateDependencyModuleNames.AddRange(new string[] { });
	}
}
