using UnrealBuildTool;

public class Vandel : ModuleRules
{
	public Vandel(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = ModuleRules.PCHUsageMode.UseExplicitOrSharedPCHs;

		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject" });
		PrivateDependencyModuleNames.AddRange(new string[] { "HTTP", "Json", "WindowsDataProtection" });

		// The content-model row types and the live camera show these engine types in the public headers.
		PublicDependencyModuleNames.AddRange(new string[] { "Engine", "CinematicCamera", "HairStrandsCore", "Niagara", "ChaosClothAssetEngine" });
	}
}
