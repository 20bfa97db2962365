// A Blueprint asset: a class made in the editor from a parent class.
#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphPin.h"
#include "Engine/BlueprintCore.h"
#include "Misc/Guid.h"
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

/** A variable that a Blueprint adds to its class. */
USTRUCT()
struct ENGINE_API FBPVariableDescription
{
	GENERATED_BODY()

	/** The property's name, as the author typed it (spaces allowed). */
	UPROPERTY()
	FName VarName;

	UPROPERTY()
	FGuid VarGuid;

	UPROPERTY()
	FEdGraphPinType VarType;

	UPROPERTY()
	FString FriendlyName;

	UPROPERTY()
	FText Category;

	UPROPERTY()
	uint64 PropertyFlags = 0;

	/** The value of the class default object, in the engine's text form. */
	UPROPERTY()
	FString DefaultValue;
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

#if WITH_EDITORONLY_DATA
	/** The variables the generated class has beyond its parent's. */
	UPROPERTY()
	TArray<FBPVariableDescription> NewVariables;
#endif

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
	 * Makes GeneratedClass: "<Name>_C" of ClassType in the Blueprint's package, deriving from ParentClass, with a property
	 * per variable. The class and its default object are transient: the package file keeps the Blueprint alone, and
	 * loading it builds them again.
	 */
	void BuildGeneratedClass(UClass* ClassType);
};
