// Viewport drawing, canvas text and edit-mode symbols the plug-ins use, in the engine's form.
#include "EngineApiShape.h"

#include "CoreMinimal.h"
#include "AnimNodeEditMode.h"
#include "CanvasItem.h"
#include "CanvasTypes.h"
#include "EdMode.h"
#include "Engine/Engine.h"
#include "Engine/Font.h"
#include "HitProxies.h"
#include "IAnimNodeEditMode.h"
#include "Materials/MaterialInstanceDynamic.h"
#include "Materials/MaterialInterface.h"
#include "SceneManagement.h"
#include "SceneView.h"
#include "Tools/Modes.h"

namespace
{
	// The primitive draw interface and the free draw functions.
	UE_API_SHAPE(void (FPrimitiveDrawInterface::*)(HHitProxy*), &FPrimitiveDrawInterface::SetHitProxy);
	// Function pointer types must match exactly. A call would quietly convert a float to a double,
	// but here such a difference in one parameter is a mismatch.
	UE_API_SHAPE(void (FPrimitiveDrawInterface::*)(const FVector&, const FLinearColor&, float, uint8),
		&FPrimitiveDrawInterface::DrawPoint);
	UE_API_SHAPE(void (*)(FPrimitiveDrawInterface*, const FVector&, const FLinearColor&, double, int32, uint8, float,
					 float, bool),
		&DrawWireSphere);
	// The side counts are signed here and unsigned in DrawCylinder below; the two are different
	// types to a pointer, so neither list can be copied from the other.
	UE_API_SHAPE(void (*)(FPrimitiveDrawInterface*, const FVector&, const FRotator&, const FVector&, int32, int32,
					 const FMaterialRenderProxy*, uint8, bool),
		&DrawSphere);
	UE_API_SHAPE(void (*)(FPrimitiveDrawInterface*, const FVector&, const FVector&, const FVector&, const FVector&,
					 double, double, uint32, const FMaterialRenderProxy*, uint8),
		&DrawCylinder);
	// Wire shapes take a colour, while solid ones such as DrawBox take a material render proxy,
	// which GetRenderProxy below supplies.
	UE_API_SHAPE(void (*)(FPrimitiveDrawInterface*, const FVector&, const FVector&, const FVector&, const FVector&,
					 const FLinearColor&, double, double, int32, uint8, float, float, bool),
		&DrawWireCapsule);
	UE_API_SHAPE(void (*)(FPrimitiveDrawInterface*, const FMatrix&, const FVector&, const FMaterialRenderProxy*, uint8),
		&DrawBox);
	UE_API_SHAPE(void (*)(FPrimitiveDrawInterface*, const FMatrix&, const FBox&, const FLinearColor&, uint8, float,
					 float, bool),
		&DrawWireBox);
	UE_API_SHAPE(void (*)(FPrimitiveDrawInterface*, const FMatrix&, float, const FVector2D&, const FVector2D&,
					 const FMaterialRenderProxy*, uint8),
		&DrawPlane10x10);
	// Takes both a colour and a material: the colour is for the side lines, which the bool before
	// it turns on, and the material is for the surface.
	UE_API_SHAPE(void (*)(FPrimitiveDrawInterface*, const FMatrix&, float, float, uint32, bool, const FLinearColor&,
					 const FMaterialRenderProxy*, uint8),
		&DrawCone);
	UE_API_SHAPE(void (*)(FPrimitiveDrawInterface*, const FMatrix&, const FLinearColor&, float, float, uint8, float),
		&DrawDirectionalArrow);
	UE_API_SHAPE(void (*)(FPrimitiveDrawInterface*, const FVector&, const FVector&, const FLinearColor&, double, uint8,
					 float),
		&DrawDashedLine);
	// FVector const& and const FVector& are the same type, so the different word order here
	// changes nothing.
	UE_API_SHAPE(void (*)(FPrimitiveDrawInterface*, FVector const&, FRotator const&, float, uint8, float),
		&DrawCoordinateSystem);
	// A const member that returns a pointer to non-const; it converts implicitly to the const
	// pointer the solid draw functions take.
	UE_API_SHAPE(FMaterialRenderProxy* (UMaterialInterface::*)() const, &UMaterialInterface::GetRenderProxy);

	// The engine object's small font and stock materials.
	UE_API_SHAPE(UFont* (*)(), &UEngine::GetSmallFont);
	// Inside decltype a non-static member can be named without an object. The comparison is exact,
	// so a raw UFont* field would fail even though TObjectPtr converts to one.
	static_assert(std::is_same_v<decltype(UEngine::SmallFont), TObjectPtr<UFont>>);
	// The material without an axis letter is a plain UMaterial, while the X, Y and Z ones are
	// dynamic instances, so code that sets parameters at run time can do so on those three alone.
	static_assert(std::is_same_v<decltype(UEngine::ConstraintLimitMaterial), TObjectPtr<UMaterial>>);
	static_assert(std::is_same_v<decltype(UEngine::ConstraintLimitMaterialX), TObjectPtr<UMaterialInstanceDynamic>>);
	static_assert(std::is_same_v<decltype(UEngine::ConstraintLimitMaterialY), TObjectPtr<UMaterialInstanceDynamic>>);
	static_assert(std::is_same_v<decltype(UEngine::ConstraintLimitMaterialZ), TObjectPtr<UMaterialInstanceDynamic>>);
	UE_API_SHAPE_VIRTUAL(UEngine, void Init(IEngineLoop* InEngineLoop));
	// The outputs are width, then height, the reverse of GetStringHeightAndWidth below. Both
	// outputs of each function share one type, so swapping them would still match this check and
	// compile at the caller.
	UE_API_SHAPE(void (UFont::*)(TCHAR, float&, float&) const, &UFont::GetCharSize);
	UE_API_SHAPE(int32 (UFont::*)(const TCHAR*) const, &UFont::GetStringSize);
	UE_API_SHAPE(void (UFont::*)(const FString&, int32&, int32&) const, &UFont::GetStringHeightAndWidth);

	// Canvas text and the view's projection.
	UE_API_SHAPE(void (FCanvas::*)(FCanvasItem&), &FCanvas::DrawItem);
	// The three DrawItem forms differ in how the position is given: from the item itself, as a
	// vector, or as two floats. Each takes the item by non-const reference, so a temporary cannot
	// be passed.
	UE_API_SHAPE(void (FCanvas::*)(FCanvasItem&, const FVector2D&), &FCanvas::DrawItem);
	UE_API_SHAPE(void (FCanvas::*)(FCanvasItem&, float, float), &FCanvas::DrawItem);
	UE_API_SHAPE(float (FCanvas::*)() const, &FCanvas::GetDPIScale);
	UE_API_SHAPE(bool (FCanvas::*)() const, &FCanvas::IsScaledToRenderTarget);
	// A constructor has no address, so it is tested by constructibility. This is looser than a
	// pointer match, since implicit conversions of the arguments are accepted too.
	static_assert(
		std::is_constructible_v<FCanvasTextItem, const FVector2D&, const FText&, const UFont*, const FLinearColor&>);
	// Named through the base class because a pointer to an inherited member has the type of the
	// class that declares it.
	UE_API_SHAPE(void (FCanvasTextItemBase::*)(const FLinearColor&, const FVector2D&),
		&FCanvasTextItemBase::EnableShadow);
	// Returns a plane rather than a vector to keep W: in a perspective view a point behind the
	// camera has a negative W, which X and Y alone would not reveal.
	UE_API_SHAPE(FPlane (FSceneView::*)(const FVector&) const, &FSceneView::Project);

	// The edit mode's drawing and the mode framework it is registered with.
	static_assert(std::is_same_v<FEditorModeID, FName>);
	// The trailing const is part of the signature; an override without it would be a different
	// function.
	UE_API_SHAPE_VIRTUAL(IAnimNodeEditMode, UE::Widget::EWidgetMode GetWidgetMode() const);
	UE_API_SHAPE_VIRTUAL(FEdMode,
		void Render(const FSceneView* View, FViewport* Viewport, FPrimitiveDrawInterface* PDI));
	UE_API_SHAPE_VIRTUAL(FEdMode,
		void DrawHUD(FEditorViewportClient* ViewportClient, FViewport* Viewport, const FSceneView* View,
			FCanvas* Canvas));
	// The same signature as in FEdMode, checked again on the class the plug-ins derive from, so
	// that a change in either one is caught.
	UE_API_SHAPE_VIRTUAL(FAnimNodeEditMode,
		void Render(const FSceneView* View, FViewport* Viewport, FPrimitiveDrawInterface* PDI));
	UE_API_SHAPE_VIRTUAL(FAnimNodeEditMode,
		void DrawHUD(FEditorViewportClient* ViewportClient, FViewport* Viewport, const FSceneView* View,
			FCanvas* Canvas));

	// The rest of what the edit mode and its hit proxy override.
	UE_API_SHAPE_VIRTUAL(FAnimNodeEditMode,
		bool InputKey(FEditorViewportClient* InViewportClient, FViewport* InViewport, FKey InKey, EInputEvent InEvent));
	UE_API_SHAPE_VIRTUAL(FAnimNodeEditMode, ECoordSystem GetWidgetCoordinateSystem() const);
	// The three Do functions take their value by non-const reference, so an override written with
	// a const reference would not override them.
	UE_API_SHAPE_VIRTUAL(FAnimNodeEditMode, void DoTranslation(FVector& InTranslation));
	UE_API_SHAPE_VIRTUAL(FAnimNodeEditMode, void DoRotation(FRotator& InRotation));
	UE_API_SHAPE_VIRTUAL(FAnimNodeEditMode, void DoScale(FVector& InScale));
	// Entering passes two nodes, the graph node of the editor and the node that runs; ExitMode
	// takes neither, so a mode that needs them on exit must have kept them.
	UE_API_SHAPE_VIRTUAL(FAnimNodeEditMode,
		void EnterMode(UAnimGraphNode_Base* InEditorNode, FAnimNode_Base* InRuntimeNode));
	UE_API_SHAPE_VIRTUAL(FAnimNodeEditMode, void ExitMode());
	UE_API_SHAPE_VIRTUAL(FAnimNodeEditMode, FVector GetWidgetLocation() const);
	UE_API_SHAPE_VIRTUAL(FAnimNodeEditMode, bool ShouldDrawWidget() const);
	// The matrix is an output despite its In prefix, and the bool tells whether it was supplied.
	// Unlike the getters above, this one is not const.
	UE_API_SHAPE_VIRTUAL(FAnimNodeEditMode, bool GetCustomDrawingCoordinateSystem(FMatrix& InMatrix, void* InData));
	UE_API_SHAPE_VIRTUAL(FAnimNodeEditMode,
		bool HandleClick(FEditorViewportClient* InViewportClient, HHitProxy* HitProxy, const FViewportClick& Click));
	// This reports the mode's UObject references to the garbage collector, which does not see
	// plain members of a class that is not a UObject.
	UE_API_SHAPE_VIRTUAL(FEdMode, void AddReferencedObjects(FReferenceCollector& Collector));
	UE_API_SHAPE_VIRTUAL(FEdMode, FString GetReferencerName() const);
	UE_API_SHAPE_VIRTUAL(HHitProxy, EMouseCursor::Type GetMouseCursor());
}
