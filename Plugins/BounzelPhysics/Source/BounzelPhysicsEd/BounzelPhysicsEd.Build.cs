using UnrealBuildTool;

public class BounzelPhysicsEd : ModuleRules
{
	public BounzelPhysicsEd(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = ModuleRules.PCHUsageMode.UseExplicitOrSharedPCHs;

		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "Engine", "AnimGraph", "AnimGraphRuntime", "BounzelPhysics" });
		PrivateDependencyModuleNames.AddRange(new string[]
		{
			"AnimationEditMode",
			"AssetRegistry",
			"AssetTools",
			"EditorFramework",
			"GameplayTags",
			"InputCore",
			"Persona",
			"PropertyEditor",
			"Slate",
			"SlateCore",
			"UnrealEd",
		});
	}
}
