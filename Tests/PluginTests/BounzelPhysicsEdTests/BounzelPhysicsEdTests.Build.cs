using UnrealBuildTool;

// The automation tests of the BounzelPhysicsEd module that need the stand-in's testing modules; the host loads it beside BounzelPhysicsEd.
public class BounzelPhysicsEdTests : ModuleRules
{
	public BounzelPhysicsEdTests(ReadOnlyTargetRules Target) : base(Target)
	{
		PrivateDependencyModuleNames.AddRange(new string[] { "BounzelPhysicsEd", "BounzelPhysics", "Core", "CoreUObject", "Engine", "AnimGraph", "AnimGraphRuntime", "UnrealEd", "PropertyEditor", "AssetRegistry", "AssetTools", "Slate", "SlateCore", "CoreTesting", "EngineTesting", "SlateTesting", "UnrealEdTesting", "PropertyEditorTesting", "AnimGraphTesting" });
	}
}
