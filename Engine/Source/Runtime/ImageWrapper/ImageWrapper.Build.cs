using UnrealBuildTool;

// Image file formats: PNG and JPEG through libpng and libjpeg, and readers of BMP and TGA.
public class ImageWrapper : ModuleRules
{
	public ImageWrapper(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "ImageCore" });
		PrivateDependencyModuleNames.AddRange(new string[] { });
		AddEngineThirdPartyPrivateStaticDependencies(Target, "UElibPNG", "libjpeg");
	}
}
