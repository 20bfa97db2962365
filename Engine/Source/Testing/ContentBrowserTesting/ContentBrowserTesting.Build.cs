using UnrealBuildTool;

// Stand-in only: what tests need of ContentBrowser that the engine does not offer. Plug-in modules never depend on it.
public class ContentBrowserTesting : ModuleRules
{
	public ContentBrowserTesting(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "ContentBrowser" });
	}
}
