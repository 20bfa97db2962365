using UnrealBuildTool;

public class BounzelPhysics : ModuleRules
{
	public BounzelPhysics(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = ModuleRules.PCHUsageMode.UseExplicitOrSharedPCHs;

		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "Engine", "AnimGraphRuntime", "DeveloperSettings", "GameplayTags" });
		PrivateDependencyModuleNames.AddRange(new string[] { });
		if (Target.bBuildEditor)
		{
			// Editor transactions make the data assets' helper edits undoable.
			PrivateDependencyModuleNames.Add("UnrealEd");
		}
	}
}
