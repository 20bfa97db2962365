// A header with every declaration form the tool reads.
#pragma once

#include "CoreMinimal.h"
#include "Sample.generated.h"

class UTexture;

/** Ways to blend. */
UENUM(BlueprintType)
enum class ESampleMode : uint8
{
	First UMETA(DisplayName = "The First"),
	Face = 4 UMETA(ToolTip = "Gap before"),
	Iris = 6,
	// Has no value of its own, so it follows Iris and is 7.
	Hidden UMETA(Hidden),
};

UENUM()
namespace ELegacySample
{
	enum Type : int
	{
		Alpha,
		Beta,
	};
}

USTRUCT(BlueprintType)
struct SAMPLE_API FSampleRow : public FTableRowBase
{
	// The tests expect this macro's line in BodyLine and in the generated macro name, so adding or
	// removing lines above it changes both.
	GENERATED_BODY()

	/** How loud it is. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Config|Sound", meta = (ClampMin = "0", ClampMax = 1.5, DisplayName = "头?"))
	float Volume = 0.5f;

	// A quoted condition holding operators sits beside a key without a value, so both forms are
	// read from one list.
	UPROPERTY(EditAnywhere, meta = (EditCondition = "bEnabled && Count > 0", InlineEditConditionToggle))
	uint8 bEnabled : 1;

	UPROPERTY()
	TMap<FName, TObjectPtr<UTexture>> Textures;

	UPROPERTY(EditFixedSize)
	int32 Slots[3] = {1, 2, 3};

	UPROPERTY()
	TArray<int32> Counts{4, 5};

	// The suffix marks the property as deprecated and is cut from its registered name.
	UPROPERTY()
	int32 OldCount_DEPRECATED;

#if WITH_EDITORONLY_DATA
	UPROPERTY(VisibleAnywhere, Category = "Debug")
	FGuid Guid;
#endif

	// Must stay without a UPROPERTY: it shows that plain members are skipped.
	int32 NotReflected = 0;
};

UCLASS(Blueprintable, Config = Engine, DefaultConfig, meta = (DisplayName = "Sample Object"))
class SAMPLE_API USampleObject : public UObject, public ISampleInterface
{
	GENERATED_BODY()

public:
	// B brings together a const reference, which stays an input, and a default value, which is
	// recorded as metadata.
	UFUNCTION(BlueprintCallable, Category = "Sample")
	static int32 Add(int32 A, const int32& B = 2);

	// UPARAM(ref) must be skipped when the parameter's type is read.
	UFUNCTION(BlueprintNativeEvent)
	void Apply(UPARAM(ref) FSampleRow& Row, float Scale) const;

	UFUNCTION(BlueprintImplementableEvent)
	bool Query(const FString& Name, TArray<FName>& OutNames);

	UFUNCTION(BlueprintPure)
	float GetVolume() const { return Row.Volume; }

private:
	UPROPERTY(Config, EditAnywhere)
	FSampleRow Row;
};
