#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Engine.generated.h"

class IEngineLoop;
class UFont;
class UGameViewportClient;
class UMaterial;
class UMaterialInstanceDynamic;
class UWorld;

/** One world the engine keeps going: the editor's level, or a play session's world. */
struct FWorldContext
{
	UWorld* World() const { return ThisCurrentWorld; }
	void SetCurrentWorld(UWorld* InWorld) { ThisCurrentWorld = InWorld; }

private:
	UWorld* ThisCurrentWorld = nullptr;
};

/**
 * The engine: in the editor, the editor engine. The stand-in runs no console commands: what is queued in
 * DeferredCommands stays there for the host and tests to read.
 */
UCLASS(Abstract, Transient)
class ENGINE_API UEngine : public UObject
{
	GENERATED_BODY()

public:
	/** Loads the fonts and materials the engine draws with. */
	virtual void Init(IEngineLoop* InEngineLoop);
	virtual void InitializeObjectReferences();

	/** The font of small debug and HUD text. */
	static UFont* GetSmallFont();

	/** Console commands to run on the next engine tick. */
	TArray<FString> DeferredCommands;

	/** The viewport client of the game, or of the play session in the editor; null while there is none. */
	UPROPERTY()
	TObjectPtr<UGameViewportClient> GameViewport;

	UPROPERTY()
	TObjectPtr<UFont> SmallFont;

	/** Shaded materials of the constraint-limit shapes, and their tinted instances per axis. */
	UPROPERTY()
	TObjectPtr<UMaterial> ConstraintLimitMaterial;

	UPROPERTY()
	TObjectPtr<UMaterialInstanceDynamic> ConstraintLimitMaterialX;

	UPROPERTY()
	TObjectPtr<UMaterialInstanceDynamic> ConstraintLimitMaterialY;

	UPROPERTY()
	TObjectPtr<UMaterialInstanceDynamic> ConstraintLimitMaterialZ;
};

/** The running engine; null before it starts and after it ends. */
extern ENGINE_API UEngine* GEngine;
