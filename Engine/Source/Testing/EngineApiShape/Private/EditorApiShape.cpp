// Editor, Slate and Projects symbols the plug-ins use, in the engine's form.
#include "EngineApiShape.h"

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimGraphNode_SkeletalControlBase.h"
#include "Dialogs/DlgPickAssetPath.h"
#include "Editor/EditorEngine.h"
#include "IAssetViewport.h"
#include "Interfaces/IPluginManager.h"
#include "LevelEditor.h"
#include "SLevelViewport.h"
#include "Styling/SlateStyleRegistry.h"
#include "ToolMenus.h"

namespace
{
	UE_API_SHAPE(FText (SDlgPickAssetPath::*)(), &SDlgPickAssetPath::GetFullAssetPath);
	UE_API_SHAPE(const FText& (SDlgPickAssetPath::*)(), &SDlgPickAssetPath::GetAssetName);
	UE_API_SHAPE(const FText& (SDlgPickAssetPath::*)(), &SDlgPickAssetPath::GetAssetPath);
	UE_API_SHAPE(void (*)(const ISlateStyle&), &FSlateStyleRegistry::RegisterSlateStyle);
	static_assert(std::is_base_of_v<UEngine, UEditorEngine> && std::is_same_v<decltype(GEngine), UEngine*>);
	static_assert(std::is_constructible_v<FToolMenuOwner, void*>
			&& !std::is_constructible_v<FToolMenuOwner, const void*>,
		"a menu owner is a non-const pointer or a name");
	UE_API_SHAPE(TSharedPtr<IPlugin> (IPluginManager::*)(FStringView), &IPluginManager::FindPlugin);
	UE_API_SHAPE(TSharedPtr<IPlugin> (IPluginManager::*)(const ANSICHAR*), &IPluginManager::FindPlugin);
	UE_API_SHAPE_VIRTUAL(FLevelEditorModule, TSharedPtr<SLevelViewport> GetFirstActiveLevelViewport());
	UE_API_SHAPE_VIRTUAL(FLevelEditorModule, TSharedPtr<IAssetViewport> GetFirstActiveViewport());
	UE_API_SHAPE_VIRTUAL(IAssetViewport, FViewport* GetActiveViewport());
	static_assert(std::is_base_of_v<IAssetViewport, SLevelViewport>);
	static_assert(std::is_same_v<decltype(UEditorEngine::PlayWorld), TObjectPtr<UWorld>>);

	UE_API_SHAPE_VIRTUAL(UAnimGraphNode_Base, FText GetNodeTitle(ENodeTitleType::Type TitleType) const);
	UE_API_SHAPE_VIRTUAL(UAnimGraphNode_Base,
		void ValidateAnimNodePostCompile(FCompilerResultsLog& MessageLog, UAnimBlueprintGeneratedClass* CompiledClass,
			int32 CompiledNodeIndex));
	UE_API_SHAPE_VIRTUAL(UAnimGraphNode_Base, FEditorModeID GetEditorMode() const);
	UE_API_SHAPE_VIRTUAL(UAnimGraphNode_Base, void CopyNodeDataToPreviewNode(FAnimNode_Base* InPreviewNode));
	UE_API_SHAPE_VIRTUAL(UAnimGraphNode_Base, void CustomizeDetails(IDetailLayoutBuilder& DetailBuilder));
	UE_API_SHAPE_VIRTUAL(UAnimGraphNode_SkeletalControlBase, FText GetControllerDescription() const);
	UE_API_SHAPE_VIRTUAL(UAnimGraphNode_SkeletalControlBase, const FAnimNode_SkeletalControlBase* GetNode() const);
}
