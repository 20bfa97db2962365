// A Blueprint asset: a class made in the editor from a parent class.
#pragma once

#include "CoreMinimal.h"
#include "Engine/BlueprintCore.h"
#include "UObject/WeakObjectPtr.h"
#include "Blueprint.generated.h"

class FKismetEditorUtilities;

UENUM()
enum EBlueprintType : int
{
	BPTYPE_Normal,
	BPTYPE_Const,
	BPTYPE_MacroLibrary,
	BPTYPE_Interface,
	BPTYPE_LevelScript,
	BPTYPE_FunctionLibrary,
	BPTYPE_MAX UMETA(Hidden),
};

UCLASS()
class ENGINE_API UBlueprint : public UBlueprintCore
{
	GENERATED_BODY()

public:
	/** The class the generated class derives from. */
	UPROPERTY(EditAnywhere, Category = "Blueprint")
	TSubclassOf<UObject> ParentClass;

	UPROPERTY()
	TEnumAsByte<EBlueprintType> BlueprintType = BPTYPE_Normal;

	virtual void PostLoad() override;

#if WITH_EDITOR
	/** The instance the Blueprint editor debugs (its preview), or null. */
	UObject* GetObjectBeingDebugged() const { return CurrentObjectBeingDebugged.Get(); }
	void SetObjectBeingDebugged(UObject* NewObject) { CurrentObjectBeingDebugged = NewObject; }
#endif

private:
#if WITH_EDITOR
	TWeakObjectPtr<UObject> CurrentObjectBeingDebugged;
#endif

	friend class FKismetEditorUtilities;

	/**
	 * Makes GeneratedClass: "<Name>_C" of ClassType in the Blueprint's package, deriving from ParentClass. The class and
	 * its default object are transient: the package file keeps the Blueprint alone, and loading it builds them again.
	 */
	void BuildGeneratedClass(UClass* ClassType);
};
