using UnrealBuildTool;

// Stand-in only: what tests need of PropertyEditor that the engine does not offer. Plug-in modules never depend on it.
public class PropertyEditorTesting : ModuleRules
{
	public PropertyEditorTesting(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(new string[] { "Core", "CoreUObject", "PropertyEditor" });
	}
}
