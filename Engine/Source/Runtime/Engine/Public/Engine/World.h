#pragma once

#include "CoreMinimal.h"
#include "CollisionQueryParams.h"
#include "CollisionShape.h"
#include "Engine/EngineBaseTypes.h"
#include "Engine/EngineTypes.h"
#include "Engine/HitResult.h"
#include "GameFramework/Actor.h"
#include "HAL/CriticalSection.h"
#include "Subsystems/SubsystemCollection.h"
#include "Subsystems/WorldSubsystem.h"
#include "Templates/SubclassOf.h"
#include "Templates/UniquePtr.h"
#include "UObject/Object.h"
#include "World.generated.h"

class APawn;
class UCanvas;
class FSceneInterface;
class ULevel;
class UPrimitiveComponent;
struct FRecordedPrimitive;
struct FStandInCollisionQuery;

enum class ESpawnActorCollisionHandlingMethod : uint8
{
	Undefined,
	AlwaysSpawn,
	AdjustIfPossibleButAlwaysSpawn,
	AdjustIfPossibleButDontSpawnIfColliding,
	DontSpawnIfColliding,
};

/** Options of SpawnActor. */
struct FActorSpawnParameters
{
	FName Name;
	AActor* Template = nullptr;
	AActor* Owner = nullptr;
	APawn* Instigator = nullptr;
	ULevel* OverrideLevel = nullptr;
	ESpawnActorCollisionHandlingMethod SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::Undefined;
	bool bNoFail = false;
	bool bDeferConstruction = false;
	EObjectFlags ObjectFlags = RF_Transactional;
};

/** Events of every world. */
class ENGINE_API FWorldDelegates
{
public:
	DECLARE_MULTICAST_DELEGATE_ThreeParams(FWorldTickEvent, UWorld*, ELevelTick, float);
	DECLARE_MULTICAST_DELEGATE_OneParam(FWorldEvent, UWorld*);

	// At the start of a world's tick, after time moved.
	static FWorldTickEvent OnWorldTickStart;
	// After the world's actors and components ticked, before its tickable objects tick.
	static FWorldTickEvent OnWorldPostActorTick;
	// A new world whose subsystems are initialised.
	static FWorldEvent OnPostWorldInitialization;
	// A world being destroyed, before its actors are.
	static FWorldEvent OnWorldBeginTearDown;
};

/**
 * A world: its actors, time, subsystems, collision and scene. Registered primitives with a collision shape (sphere,
 * box and capsule components) are what queries hit; queries are safe from any thread while the game thread does not
 * register or move primitives.
 */
UCLASS(Transient, Config = Engine)
class ENGINE_API UWorld : public UObject
{
	GENERATED_BODY()

public:
	UWorld();
	virtual ~UWorld() override;

	TEnumAsByte<EWorldType::Type> WorldType = EWorldType::None;
	// The world's scene; null means "no scene" (no wind).
	FSceneInterface* Scene = nullptr;

	// Time in seconds since the world started playing, without paused time.
	double TimeSeconds = 0.0;
	double UnpausedTimeSeconds = 0.0;
	double RealTimeSeconds = 0.0;
	double DeltaRealTimeSeconds = 0.0;
	double DeltaTimeSeconds = 0.0;

	// A new world of the type, initialised: its scene exists and its subsystems are created.
	static UWorld* CreateWorld(const EWorldType::Type InWorldType, bool bInformEngineOfWorld,
		FName WorldName = NAME_None, UPackage* InWorldPackage = nullptr, bool bAddToRoot = true);
	// Ends play, destroys the actors, deinitialises the subsystems and marks the world as garbage.
	void DestroyWorld(bool bInformEngineOfWorld, UWorld* NewWorld = nullptr);

	virtual UWorld* GetWorld() const override { return const_cast<UWorld*>(this); }
	bool IsGameWorld() const;
	bool IsEditorWorld() const;
	bool IsPreviewWorld() const;
	bool IsPlayInEditor() const { return WorldType == EWorldType::PIE; }
	/** The short name of the world's package (its map); the world's own name when it lives in no package of its own. */
	FString GetMapName() const;

	double GetTimeSeconds() const { return TimeSeconds; }
	double GetUnpausedTimeSeconds() const { return UnpausedTimeSeconds; }
	double GetRealTimeSeconds() const { return RealTimeSeconds; }
	float GetDeltaSeconds() const { return static_cast<float>(DeltaTimeSeconds); }
	bool IsPaused() const { return bPaused; }
	// Stand-in only (the engine pauses through the world settings' pauser).
	void SetStandInPaused(bool bInPaused) { bPaused = bInPaused; }
	float GetGravityZ() const;

	/**
	 * One frame: debug drawings of the last frame expire, time moves by DeltaSeconds, and (unless TickType is
	 * LEVELTICK_TimeOnly) actors and components that tick, then tickable objects of this world, tick.
	 */
	void Tick(ELevelTick TickType, float DeltaSeconds);
	// Starts play: actors and components begin play, subsystems hear about it.
	void BeginPlay();
	bool HasBegunPlay() const { return bBegunPlay; }

	template <typename TSubsystemClass>
	TSubsystemClass* GetSubsystem() const
	{
		return SubsystemCollection.GetSubsystem<TSubsystemClass>(TSubsystemClass::StaticClass());
	}
	UWorldSubsystem* GetSubsystemBase(TSubclassOf<UWorldSubsystem> SubsystemClass) const
	{
		return SubsystemCollection.GetSubsystem<UWorldSubsystem>(SubsystemClass);
	}

	AActor* SpawnActor(UClass* Class, FVector const* Location = nullptr, FRotator const* Rotation = nullptr,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	AActor* SpawnActor(UClass* Class, FTransform const* Transform,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters());
	template <class T>
	T* SpawnActor(const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), nullptr, nullptr, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(FVector const& Location, FRotator const& Rotation,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(T::StaticClass(), &Location, &Rotation, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, nullptr, nullptr, SpawnParameters));
	}
	template <class T>
	T* SpawnActor(UClass* Class, FTransform const& Transform,
		const FActorSpawnParameters& SpawnParameters = FActorSpawnParameters())
	{
		return Cast<T>(SpawnActor(Class, &Transform, SpawnParameters));
	}
	bool DestroyActor(AActor* Actor, bool bNetForce = false, bool bShouldModifyLevel = true);
	// The canvas that Blueprint draws into render targets go through: created on first use, then the same every time.
	UCanvas* GetCanvasForDrawMaterialToRenderTarget();
	// The world's actors in spawn order (TActorIterator walks these).
	const TArray<AActor*>& GetStandInActors() const { return Actors; }

	/**
	 * Sweeps a shape (only spheres, and lines, are swept here) from Start to End against the registered primitives that
	 * answer TraceChannel. Single: the first blocking hit. Multi: the overlaps met before the first block, then that
	 * block, in time order; true when there was a block. A sweep that starts inside a primitive reports it at time 0
	 * with bStartPenetrating, PenetrationDepth and the direction out as Normal.
	 */
	bool SweepSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End, const FQuat& Rot,
		ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool SweepMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
		ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool SweepTestByChannel(const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape,
		const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool LineTraceSingleByChannel(FHitResult& OutHit, const FVector& Start, const FVector& End,
		ECollisionChannel TraceChannel, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;
	bool LineTraceMultiByChannel(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End,
		ECollisionChannel TraceChannel, const FCollisionQueryParams& Params = FCollisionQueryParams::DefaultQueryParam,
		const FCollisionResponseParams& ResponseParam = FCollisionResponseParams::DefaultResponseParam) const;

private:
	friend class UPrimitiveComponent;
	friend class AActor;
	// The stand-in records queries and debug drawing here; tests read them through the testing module.
	friend struct FRecordedWorldQueries;
	friend struct FRecordedDrawing;

	void InitializeSubsystems();
	void AddQueryPrimitive(UPrimitiveComponent* Primitive);
	void RemoveQueryPrimitive(UPrimitiveComponent* Primitive);
	void RemoveActor(AActor* Actor);
	bool Sweep(TArray<FHitResult>& OutHits, const FVector& Start, const FVector& End, const FQuat& Rot,
		ECollisionChannel TraceChannel, const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params,
		const FCollisionResponseParams& ResponseParam, bool bMulti) const;
	void RecordQuery(const FVector& Start, const FVector& End, const FQuat& Rot, ECollisionChannel TraceChannel,
		const FCollisionShape& CollisionShape, const FCollisionQueryParams& Params, bool bMulti) const;

	UPROPERTY(Transient)
	TObjectPtr<UCanvas> CanvasForDrawMaterialToRenderTarget = nullptr;

	TArray<AActor*> Actors;
	FSubsystemCollection<UWorldSubsystem> SubsystemCollection;
	TUniquePtr<FSceneInterface> OwnedScene;
	bool bBegunPlay = false;
	bool bPaused = false;

	mutable FRWLock QueryPrimitivesLock;
	TArray<UPrimitiveComponent*> QueryPrimitives;

	mutable FCriticalSection RecordsLock;
	bool bRecordQueries = false;
	mutable TArray<FStandInCollisionQuery> RecordedQueries;
	TArray<FRecordedPrimitive> DebugDraws;
};
