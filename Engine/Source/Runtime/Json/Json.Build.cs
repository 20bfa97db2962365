using UnrealBuildTool;

public class Json : ModuleRules
{
	public Json(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core" });
		PrivateDependencyModuleNames.AddRange(new string[] { });
		AddEngineThirdPartyPrivateStaticDependencies(Target, "nlohmann_json");
	}
}
