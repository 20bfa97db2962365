using UnrealBuildTool;

// The automation tests of the VandelEditor module that need the stand-in's testing modules; the host loads it beside VandelEditor.
public class VandelEditorTests : ModuleRules
{
	public VandelEditorTests(ReadOnlyTargetRules Target) : base(Target)
	{
		PrivateDependencyModuleNames.AddRange(new string[] { "VandelEditor", "Vandel", "Core", "CoreTesting" });
	}
}
