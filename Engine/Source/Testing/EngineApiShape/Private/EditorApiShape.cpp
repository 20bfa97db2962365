// Editor, Slate and Projects symbols the plug-ins use, in the engine's form.
#include "EngineApiShape.h"

#include "CoreMinimal.h"
#include "AnimGraphNode_Base.h"
#include "AnimGraphNode_SkeletalControlBase.h"
#include "DesktopPlatformModule.h"
#include "Dialogs/DlgPickAssetPath.h"
#include "Editor/EditorEngine.h"
#include "IAssetViewport.h"
#include "IDesktopPlatform.h"
#include "Interfaces/IPluginManager.h"
#include "LevelEditor.h"
#include "SLevelViewport.h"
#include "Styling/SlateStyleRegistry.h"
#include "ToolMenus.h"
#include "Widgets/Input/SEditableTextBox.h"
#include "Widgets/Input/SMultiLineEditableTextBox.h"
#include "Widgets/Layout/SScrollBox.h"
#include "Widgets/Layout/SUniformGridPanel.h"
#include "Widgets/Layout/SWrapBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SOverlay.h"

namespace
{
	// The cast names a non-const member type, so these three getters are called on a non-const
	// dialog. The full path comes back by value and can be kept; the name and the path come back
	// by reference, so copy the text if it is needed later.
	UE_API_SHAPE(FText (SDlgPickAssetPath::*)(), &SDlgPickAssetPath::GetFullAssetPath);
	UE_API_SHAPE(const FText& (SDlgPickAssetPath::*)(), &SDlgPickAssetPath::GetAssetName);
	UE_API_SHAPE(const FText& (SDlgPickAssetPath::*)(), &SDlgPickAssetPath::GetAssetPath);
	// A plain function pointer type fits only a static member. The style is passed by const
	// reference, so the call hands over no ownership and the caller keeps the style alive while it
	// is registered.
	UE_API_SHAPE(void (*)(const ISlateStyle&), &FSlateStyleRegistry::RegisterSlateStyle);
	// GEngine is declared as the base class, so code that needs editor members has to cast down to
	// UEditorEngine.
	static_assert(std::is_base_of_v<UEngine, UEditorEngine> && std::is_same_v<decltype(GEngine), UEngine*>);
	// Inside a const method "this" is a pointer to const, so it cannot be passed as the owner
	// there.
	static_assert(std::is_constructible_v<FToolMenuOwner, void*>
			&& !std::is_constructible_v<FToolMenuOwner, const void*>,
		"a menu owner is a non-const pointer or a name");
	// The cast picks one overload of the set. TEXT("Name") goes to the string view form and a
	// plain "Name" to the ANSICHAR form. The result is a shared pointer that is empty when no such
	// plug-in is found, so test it before use.
	UE_API_SHAPE(TSharedPtr<IPlugin> (IPluginManager::*)(FStringView), &IPluginManager::FindPlugin);
	UE_API_SHAPE(TSharedPtr<IPlugin> (IPluginManager::*)(const ANSICHAR*), &IPluginManager::FindPlugin);
	UE_API_SHAPE(IDesktopPlatform* (*)(), &FDesktopPlatformModule::Get);
	// The cast chooses the overload that ends with the array of file names and has no filter index
	// after it. The names come back through that array, and the bool tells whether the user chose
	// anything.
	UE_API_SHAPE(bool (IDesktopPlatform::*)(const void*, const FString&, const FString&, const FString&, const FString&,
					 uint32, TArray<FString>&),
		&IDesktopPlatform::OpenFileDialog);
	// Saving also answers through an array, though one file is chosen. Read its first element only
	// after the call has returned true.
	UE_API_SHAPE(bool (IDesktopPlatform::*)(const void*, const FString&, const FString&, const FString&, const FString&,
					 uint32, TArray<FString>&),
		&IDesktopPlatform::SaveFileDialog);
	// An override may change its return type only between plain pointers or references to related
	// classes, never between shared pointers, so this compiles only if the base returns this very
	// TSharedPtr.
	UE_API_SHAPE_VIRTUAL(FLevelEditorModule, TSharedPtr<SLevelViewport> GetFirstActiveLevelViewport());
	UE_API_SHAPE_VIRTUAL(FLevelEditorModule, TSharedPtr<IAssetViewport> GetFirstActiveViewport());
	UE_API_SHAPE_VIRTUAL(IAssetViewport, FViewport* GetActiveViewport());
	// This relation lets the level viewport from the first getter be used wherever the interface
	// is wanted, for example to call GetActiveViewport.
	static_assert(std::is_base_of_v<IAssetViewport, SLevelViewport>);
	// decltype on a bare member name gives its declared type without needing an object, so a raw
	// UWorld* member would fail here.
	static_assert(std::is_same_v<decltype(UEditorEngine::PlayWorld), TObjectPtr<UWorld>>);

	// A slot added to a built panel joins it when its scoped arguments go.
	template <typename PanelType, typename SlotType>
	constexpr bool TAddsScopedSlots = std::is_same_v<typename PanelType::FScopedWidgetSlotArguments,
										  typename TPanelChildren<SlotType>::FScopedWidgetSlotArguments>
		&& std::is_base_of_v<typename SlotType::FSlotArguments, typename PanelType::FScopedWidgetSlotArguments>;
	// For this line both sides must name the scoped arguments of
	// TPanelChildren<SHorizontalBox::FSlot>, and those must derive from the slot's own
	// FSlotArguments, which is what lets slot settings be chained on the result. The constant
	// checks nothing until an assertion such as this one uses it.
	static_assert(TAddsScopedSlots<SHorizontalBox, SHorizontalBox::FSlot>);
	static_assert(TAddsScopedSlots<SVerticalBox, SVerticalBox::FSlot>);
	static_assert(TAddsScopedSlots<SWrapBox, SWrapBox::FSlot>);
	static_assert(TAddsScopedSlots<SUniformGridPanel, SUniformGridPanel::FSlot>);
	static_assert(TAddsScopedSlots<SScrollBox, SScrollBox::FSlot>);
	// The overlay's slot type has another name than FSlot, which is why the template takes the
	// slot as its own parameter.
	static_assert(TAddsScopedSlots<SOverlay, SOverlay::FOverlaySlot>);
	// The arguments come back by value. Kept in a named variable, they put off the joining until
	// that variable's scope ends.
	UE_API_SHAPE(SHorizontalBox::FScopedWidgetSlotArguments (SHorizontalBox::*)(), &SHorizontalBox::AddSlot);
	// A function type carries no default arguments, so the index is spelled out here even where a
	// caller could leave it out.
	UE_API_SHAPE(SHorizontalBox::FScopedWidgetSlotArguments (SHorizontalBox::*)(int32), &SHorizontalBox::InsertSlot);
	UE_API_SHAPE(SVerticalBox::FScopedWidgetSlotArguments (SVerticalBox::*)(), &SVerticalBox::AddSlot);
	UE_API_SHAPE(SVerticalBox::FScopedWidgetSlotArguments (SVerticalBox::*)(int32), &SVerticalBox::InsertSlot);
	UE_API_SHAPE(SWrapBox::FScopedWidgetSlotArguments (SWrapBox::*)(), &SWrapBox::AddSlot);
	// Column comes first, then row. Both are int32, so swapped arguments still compile: AddSlot(2,
	// 0) means the third column of the first row.
	UE_API_SHAPE(SUniformGridPanel::FScopedWidgetSlotArguments (SUniformGridPanel::*)(int32, int32),
		&SUniformGridPanel::AddSlot);
	UE_API_SHAPE(SScrollBox::FScopedWidgetSlotArguments (SScrollBox::*)(), &SScrollBox::AddSlot);
	UE_API_SHAPE(SScrollBox::FScopedWidgetSlotArguments (SScrollBox::*)(int32), &SScrollBox::InsertSlot);
	UE_API_SHAPE(SOverlay::FScopedWidgetSlotArguments (SOverlay::*)(int32), &SOverlay::AddSlot);

	// The text boxes are borders around their text.
	static_assert(
		std::is_base_of_v<SBorder, SEditableTextBox> && std::is_base_of_v<SBorder, SMultiLineEditableTextBox>);
	UE_API_SHAPE(FText (SEditableTextBox::*)() const, &SEditableTextBox::GetText);
	// Taking an attribute lets a caller pass either a fixed text or a binding that is read again
	// later.
	UE_API_SHAPE(void (SEditableTextBox::*)(const TAttribute<FText>&), &SEditableTextBox::SetText);
	// An empty text clears the error.
	UE_API_SHAPE(void (SEditableTextBox::*)(const FText&), &SEditableTextBox::SetError);
	UE_API_SHAPE(FText (SMultiLineEditableTextBox::*)() const, &SMultiLineEditableTextBox::GetText);
	UE_API_SHAPE(void (SMultiLineEditableTextBox::*)(const TAttribute<FText>&), &SMultiLineEditableTextBox::SetText);

	UE_API_SHAPE_VIRTUAL(UAnimGraphNode_Base, FText GetNodeTitle(ENodeTitleType::Type TitleType) const);
	// The declaration has commas of its own, which the preprocessor would split into separate
	// arguments; the macro is variadic so that they are put together again.
	UE_API_SHAPE_VIRTUAL(UAnimGraphNode_Base,
		void ValidateAnimNodePostCompile(FCompilerResultsLog& MessageLog, UAnimBlueprintGeneratedClass* CompiledClass,
			int32 CompiledNodeIndex));
	UE_API_SHAPE_VIRTUAL(UAnimGraphNode_Base, FEditorModeID GetEditorMode() const);
	// The node arrives as the base type, so an override has to cast it to its own node type before
	// copying.
	UE_API_SHAPE_VIRTUAL(UAnimGraphNode_Base, void CopyNodeDataToPreviewNode(FAnimNode_Base* InPreviewNode));
	UE_API_SHAPE_VIRTUAL(UAnimGraphNode_Base, void CustomizeDetails(IDetailLayoutBuilder& DetailBuilder));
	// Overriding needs no access to the base's function, so this kind of check also works for
	// protected virtuals, whose address could not be taken from here.
	UE_API_SHAPE_VIRTUAL(UAnimGraphNode_SkeletalControlBase, FText GetControllerDescription() const);
	UE_API_SHAPE_VIRTUAL(UAnimGraphNode_SkeletalControlBase, const FAnimNode_SkeletalControlBase* GetNode() const);
}
