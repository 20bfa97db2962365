using UnrealBuildTool;

// Stand-in only: what tests need of AssetRegistry that the engine does not offer. Plug-in modules never depend on it.
public class AssetRegistryTesting : ModuleRules
{
	public AssetRegistryTesting(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "AssetRegistry" });
	}
}
