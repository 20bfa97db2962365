using UnrealBuildTool;

// The automation tests of the Vandel module that need the stand-in's testing modules; the host loads it beside Vandel.
public class VandelTests : ModuleRules
{
	public VandelTests(ReadOnlyTargetRules Target) : base(Target)
	{
		PrivateDependencyModuleNames.AddRange(new string[] { "Vandel", "Core", "CoreUObject", "Engine", "HTTP", "Json", "CoreTesting", "HttpTesting", "WindowsDataProtectionTesting" });
	}
}
