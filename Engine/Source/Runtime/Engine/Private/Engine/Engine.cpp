/*
 * Builds the small font and the constraint limit materials in code, and hands out the font through
 * the global engine. InitializeObjectReferences has to run on the engine that GEngine points to
 * before GetSmallFont is called, or its check fails.
 */
#include "Engine/Engine.h"

#include "Engine/Font.h"
#include "Materials/Material.h"
#include "Materials/MaterialInstanceDynamic.h"

namespace
{
	// The engine's small font is drawn at this size.
	constexpr int32 SmallFontSize = 12;

	UMaterialInstanceDynamic* MakeTintedInstance(UMaterial* Parent, UObject* Outer, const TCHAR* Name,
		const FLinearColor& Color)
	{
		UMaterialInstanceDynamic* const Instance = UMaterialInstanceDynamic::Create(Parent, Outer, Name);
		Instance->SetVectorParameterValue(TEXT("Color"), Color);
		return Instance;
	}
}

void UEngine::Init(IEngineLoop* InEngineLoop)
{
	InitializeObjectReferences();
}

void UEngine::InitializeObjectReferences()
{
	// There is no content to load these from: the stand-in makes them.
	if (!SmallFont)
	{
		SmallFont = NewObject<UFont>(this, TEXT("SmallFont"));
		SmallFont->LegacyFontSize = SmallFontSize;
	}
	// This one test also guards the three tinted instances, so a repeated call creates nothing
	// new. They are red, green and blue for X, Y and Z, each at half opacity.
	if (!ConstraintLimitMaterial)
	{
		ConstraintLimitMaterial = NewObject<UMaterial>(this, TEXT("ConstraintLimitMaterial"));
		ConstraintLimitMaterialX = MakeTintedInstance(ConstraintLimitMaterial, this, TEXT("ConstraintLimitMaterialX"),
			FLinearColor(1.f, 0.f, 0.f, 0.5f));
		ConstraintLimitMaterialY = MakeTintedInstance(ConstraintLimitMaterial, this, TEXT("ConstraintLimitMaterialY"),
			FLinearColor(0.f, 1.f, 0.f, 0.5f));
		ConstraintLimitMaterialZ = MakeTintedInstance(ConstraintLimitMaterial, this, TEXT("ConstraintLimitMaterialZ"),
			FLinearColor(0.f, 0.f, 1.f, 0.5f));
	}
}

UFont* UEngine::GetSmallFont()
{
	check(GEngine && GEngine->SmallFont);
	return GEngine->SmallFont;
}
