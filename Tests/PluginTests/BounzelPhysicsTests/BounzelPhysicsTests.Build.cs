using UnrealBuildTool;

// The automation tests of the BounzelPhysics module that need the stand-in's testing modules; the host loads it beside BounzelPhysics.
public class BounzelPhysicsTests : ModuleRules
{
	public BounzelPhysicsTests(ReadOnlyTargetRules Target) : base(Target)
	{
		PrivateDependencyModuleNames.AddRange(new string[] { "BounzelPhysics", "Core", "CoreUObject", "Engine", "AnimGraphRuntime", "DeveloperSettings", "GameplayTags", "CoreTesting", "CoreUObjectTesting", "EngineTesting" });
	}
}
