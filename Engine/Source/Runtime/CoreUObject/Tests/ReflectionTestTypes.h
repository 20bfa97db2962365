// Types that use every kind of reflected property, for the object system's tests.
#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "Serialization/Archive.h"
#include "UObject/Interface.h"
#include "UObject/Object.h"
#include "StructUtils/InstancedStruct.h"
#include "UObject/SoftObjectPtr.h"
#include "Templates/SubclassOf.h"
#include "ReflectionTestTypes.generated.h"

/** Kinds with gaps between their values. */
UENUM(BlueprintType)
enum class ETestGapEnum : uint8
{
	// Without an explicit number this entry is 0, so 1 to 3 and 5 belong to no entry.
	First UMETA(DisplayName = "The First"),
	Face = 4 UMETA(ToolTip = "Four"),
	Iris = 6,
};

// The older form of a scoped enum: a plain enum inside a namespace. Its underlying type is int, so
// the property that holds it wraps it in TEnumAsByte to take one byte.
UENUM()
namespace ETestLegacyEnum
{
	enum Type : int
	{
		Alpha,
		Beta,
		Gamma,
	};
}

// The tests expect these defaults literally, for instance in exported text, so a change here has
// to be made there too.
USTRUCT(BlueprintType)
struct FTestInnerStruct
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, Category = "Inner")
	int32 Value = 1;

	UPROPERTY(EditAnywhere, Category = "Inner")
	FString Label = TEXT("inner");
};

// Serves to check inherited properties and access through the base type.
USTRUCT()
struct FTestDerivedStruct : public FTestInnerStruct
{
	GENERATED_BODY()

	UPROPERTY()
	float Extra = 2.5f;
};

// Puts a soft path inside an instanced struct, where a save finds it only by looking into the
// struct's contents.
USTRUCT()
struct FTestSoftHolder
{
	GENERATED_BODY()

	UPROPERTY()
	FSoftObjectPath Path;
};

// Shares no base with the other structs, so asking an instanced struct for this type must fail.
USTRUCT()
struct FTestOtherStruct
{
	GENERATED_BODY()
};

UCLASS()
class UTestReferencedObject : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	int32 Id = 0;
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnTestValueChanged, int32, NewValue);

// The reflected half of the interface, used to ask a class whether it implements it; classes
// inherit the C++ half, ITestUsable.
UINTERFACE(MinimalAPI, BlueprintType)
class UTestUsable : public UInterface
{
	GENERATED_BODY()
};

class ITestUsable
{
	GENERATED_BODY()

public:
	// Implementing classes override Use_Implementation, and callers go through Use or Execute_Use.
	UFUNCTION(BlueprintNativeEvent, Category = "Test")
	int32 Use(int32 Times);

	virtual FName GetUsableName() const { return TEXT("Usable"); }
};

// Carries the property kinds under test. Names, defaults and specifiers are repeated as
// expectations in the tests, so they have to change together.
UCLASS(Blueprintable)
class UTestAllKindsObject : public UObject, public ITestUsable
{
	GENERATED_BODY()

public:
	UFUNCTION(BlueprintNativeEvent, Category = "Test")
	int32 Twice(int32 Value);

	UFUNCTION(BlueprintCallable, Category = "Test")
	static int32 Add(int32 A, int32 B = 2);

	UFUNCTION()
	void HandleValueChanged(int32 NewValue) { LastSeenValue = NewValue; }

	// Not a UPROPERTY, so reflection does not see it and it is neither saved nor dumped.
	int32 LastSeenValue = 0;

	int32 Use_Implementation(int32 Times) override { return Times * 10; }

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Scalars",
		meta = (DisplayName = "Flag?", ToolTip = "A native bool"))
	bool bFlag = true;

	UPROPERTY(EditAnywhere, Category = "Scalars")
	uint8 bFirstBit : 1;

	UPROPERTY(EditAnywhere, Category = "Scalars")
	uint8 bSecondBit : 1;

	UPROPERTY()
	int8 Int8Value = -8;
	UPROPERTY()
	int16 Int16Value = -16;
	// The limits are metadata for editing; an assignment in C++ is not clamped.
	UPROPERTY(EditAnywhere, meta = (ClampMin = "0", ClampMax = "100"))
	int32 Int32Value = 32;
	UPROPERTY()
	int64 Int64Value = -64;
	UPROPERTY()
	uint8 UInt8Value = 8;
	UPROPERTY()
	uint16 UInt16Value = 16;
	UPROPERTY()
	uint32 UInt32Value = 32;
	UPROPERTY()
	uint64 UInt64Value = 64;
	UPROPERTY()
	float FloatValue = 1.5f;
	UPROPERTY()
	double DoubleValue = 2.25;
	UPROPERTY()
	FString StringValue = TEXT("text");
	UPROPERTY()
	FName NameValue = TEXT("Name");
	UPROPERTY()
	FText TextValue = FText::FromString(TEXT("shown"));
	UPROPERTY()
	ETestGapEnum GapEnum = ETestGapEnum::Face;
	UPROPERTY()
	TEnumAsByte<ETestLegacyEnum::Type> LegacyEnum = ETestLegacyEnum::Beta;
	UPROPERTY()
	FTestDerivedStruct Derived;
	UPROPERTY()
	TArray<int32> Numbers = {1, 2, 3};
	UPROPERTY()
	TArray<FTestInnerStruct> Structs;
	UPROPERTY()
	TMap<FName, float> Weights;
	UPROPERTY()
	TMap<FString, FTestInnerStruct> StructMap;
	UPROPERTY()
	TSet<FName> Tags;
	UPROPERTY(EditFixedSize)
	int32 Fixed[3] = {7, 8, 9};
	UPROPERTY()
	TObjectPtr<UTestReferencedObject> Reference;
	UPROPERTY()
	UTestReferencedObject* RawReference = nullptr;
	UPROPERTY()
	TSubclassOf<UObject> ClassValue;
	// Does not keep its target alive, unlike Reference.
	UPROPERTY()
	TWeakObjectPtr<UTestReferencedObject> WeakReference;
	UPROPERTY()
	TSoftObjectPtr<UTestReferencedObject> SoftReference;
	UPROPERTY()
	TSoftClassPtr<UObject> SoftClass;
	UPROPERTY()
	FSoftObjectPath SoftPath;
	UPROPERTY()
	FGuid Guid;
	UPROPERTY()
	FInstancedStruct Instanced;
	UPROPERTY()
	TArray<FInstancedStruct> InstancedArray;
	UPROPERTY(BlueprintAssignable)
	FOnTestValueChanged OnValueChanged;
	// A loaded object shows 7 again, whatever the saved one held.
	UPROPERTY(Transient)
	int32 TransientValue = 7;
	// Reflection strips the suffix and calls the property "Removed", so old data written under
	// that name still finds it.
	UPROPERTY()
	int32 Removed_DEPRECATED = 0;
#if WITH_EDITORONLY_DATA
	UPROPERTY()
	int32 EditorOnlyValue = 0;
#endif

	// Bit-fields cannot have member initialisers before C++20, so their defaults are set here.
	// They differ, so that mixing up the two bits shows.
	UTestAllKindsObject()
	{
		bFirstBit = 1;
		bSecondBit = 0;
	}
};

// The layout of UTestAllKindsObject before its "Removed" value was deprecated.
UCLASS()
class UTestOldLayoutObject : public UObject
{
	GENERATED_BODY()

public:
	// Name and type have to match the deprecated property, as values are matched by name on load.
	UPROPERTY()
	int32 Removed = 0;
};

// Declares a custom version in its data, as assets whose layout changes over time do.
UCLASS()
class UTestVersionedObject : public UObject
{
	GENERATED_BODY()

public:
	static const FGuid VersionKey;

	void Serialize(FArchive& Ar) override
	{
		Super::Serialize(Ar);
		// Declares the key to the archive, which records it on save, before the version is asked
		// for. Saving leaves LoadedVersion as it was.
		Ar.UsingCustomVersion(VersionKey);
		LoadedVersion = Ar.IsLoading() ? Ar.CustomVer(VersionKey) : LoadedVersion;
	}

	// Neither a version nor the -1 of a missing key, so it shows that no load has taken place.
	int32 LoadedVersion = -2;
};
