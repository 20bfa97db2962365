using UnrealBuildTool;

public class BounzelPhysicsEd : ModuleRules
{
	public BounzelPhysicsEd(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = ModuleRules.PCHUsageMode.UseExplicitOrSharedPCHs;

		PublicDependencyModuleNames.AddRange(new string[] { "Core" });
		PrivateDependencyModuleNames.AddRange(new string[] { "BounzelPhysics" });
	}
}
