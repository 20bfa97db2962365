using UnrealBuildTool;

// The automation tests of the MerrowComponent module that need the stand-in's testing modules; the host loads it beside MerrowComponent.
public class MerrowComponentTests : ModuleRules
{
	public MerrowComponentTests(ReadOnlyTargetRules Target) : base(Target)
	{
		PrivateDependencyModuleNames.AddRange(new string[] { "MerrowComponent", "Core", "CoreUObject", "Engine", "EngineTesting" });
	}
}
