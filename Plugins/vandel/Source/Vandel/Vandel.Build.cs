using UnrealBuildTool;

public class Vandel : ModuleRules
{
	public Vandel(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = ModuleRules.PCHUsageMode.UseExplicitOrSharedPCHs;

		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject" });
		PrivateDependencyModuleNames.AddRange(new string[] { "HTTP", "Json" });

		// The saved password is protected with the Windows per-user data protection (CryptProtectData).
		if (Target.Platform == UnrealTargetPlatform.Win64)
		{
			PublicSystemLibraries.Add("crypt32.lib");
		}

		// The content-model row types and the live camera show these engine types in the public headers.
		PublicDependencyModuleNames.AddRange(new string[] { "Engine", "CinematicCamera", "HairStrandsCore", "Niagara", "ChaosClothAssetEngine" });
	}
}
