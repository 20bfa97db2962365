using UnrealBuildTool;

// Stand-in only: what tests need of HTTP that the engine does not offer. Plug-in modules never depend on it.
public class HttpTesting : ModuleRules
{
	public HttpTesting(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "HTTP" });
	}
}
