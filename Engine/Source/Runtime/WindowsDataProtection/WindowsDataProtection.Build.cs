using UnrealBuildTool;

// The Windows per-user data protection (CryptProtectData, CryptUnprotectData) with its Windows declarations, for code
// that calls it directly.
public class WindowsDataProtection : ModuleRules
{
	public WindowsDataProtection(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core" });
		PrivateDependencyModuleNames.AddRange(new string[] { });
		AddEngineThirdPartyPrivateStaticDependencies(Target, "OpenSSL");
	}
}
