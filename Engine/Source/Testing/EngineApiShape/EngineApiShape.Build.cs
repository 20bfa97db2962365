using UnrealBuildTool;

// Not part of the engine: compile-time checks that the stand-in declares the engine symbols the plug-ins use in the
// engine's form (header, return type, parameters, constness, virtuals), so that a stand-in header drifting from the
// engine fails the build.
public class EngineApiShape : ModuleRules
{
	public EngineApiShape(ReadOnlyTargetRules Target) : base(Target)
	{
		PrivateDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "Engine", "AnimGraphRuntime", "AnimGraph", "DeveloperSettings", "Projects", "Slate", "SlateCore", "ToolMenus", "UnrealEd", "LevelEditor", "PropertyEditor", "ImageCore", "ImageWrapper", "DesktopPlatform", "HTTP" });
	}
}
