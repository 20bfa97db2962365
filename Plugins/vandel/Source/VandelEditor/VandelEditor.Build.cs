using UnrealBuildTool;

public class VandelEditor : ModuleRules
{
	public VandelEditor(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = ModuleRules.PCHUsageMode.UseExplicitOrSharedPCHs;

		PublicDependencyModuleNames.AddRange(new string[] { "Core" });
		PrivateDependencyModuleNames.AddRange(new string[] { "Vandel", "Projects" });

		// The chunk tools: assets, DataTables and labels (soft object paths in their interface), the asset registry, package
		// saving and the asset manifest.
		PublicDependencyModuleNames.AddRange(new string[] { "CoreUObject" });
		PrivateDependencyModuleNames.AddRange(new string[] { "Engine", "AssetRegistry", "UnrealEd", "Json" });

		// The update check and the icon upload talk to the content server themselves.
		PrivateDependencyModuleNames.AddRange(new string[] { "HTTP" });

		// The shell: menus and tool bar, the main frame's root window and the Slate windows.
		PrivateDependencyModuleNames.AddRange(new string[] { "Slate", "SlateCore", "ToolMenus", "MainFrame" });

		// The packaging panel: the content browser, asset editors and the level editor's viewport.
		PrivateDependencyModuleNames.AddRange(new string[] { "ContentBrowser", "LevelEditor" });

		// The screenshot window: its requests to the content server, and the captured and downloaded pictures.
		PrivateDependencyModuleNames.AddRange(new string[] { "HTTP", "ImageCore" });

		// The tool box's channel mix: the desktop's file dialogs, image decoding and PNG encoding.
		PrivateDependencyModuleNames.AddRange(new string[] { "DesktopPlatform", "ImageWrapper" });
	}
}
