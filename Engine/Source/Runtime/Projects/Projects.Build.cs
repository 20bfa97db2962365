using UnrealBuildTool;

public class Projects : ModuleRules
{
	public Projects(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core" });
		AddEngineThirdPartyPrivateStaticDependencies(Target, "nlohmann_json");
	}
}
