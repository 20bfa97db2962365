// The plug-in's light save types as its blueprint assets would make them, built in memory in a shape a test picks and
// put where the capture loads them from; and the editor level the capture reads, made fresh for a test.
#pragma once

#include "CoreMinimal.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "basechunk.h"

class ALight;
class UClass;
class UPackage;
class UScriptStruct;
class UWorld;

/** The shape of the three types; the default is the one the plug-in ships. */
struct FLightTypeShape
{
	enum class EType : uint8
	{
		Byte,
		Int,
		Enum,
		String,
	};
	enum class EVariable : uint8
	{
		List,
		ArrayOfList,
		OtherStruct,
		ArrayOfOtherStruct,
		ArrayOfInts,
		Int,
		Missing,
	};

	bool bSinger = true;
	/** newlight_singer has a "parament" member, of FMapTrio (or of another struct). */
	bool bSingerParameters = true;
	bool bParametersAreMapTrio = true;
	EType Type = EType::Byte;
	/** newlights holds its records in an array of newlight_singer (or a single one). */
	bool bListArray = true;
	EVariable Variable = EVariable::List;
	bool bSaveGameParent = true;
	/** Elements the class default's "all light save" array starts with. */
	int32 DefaultElements = 0;
	/** Members whose names begin like the ones the capture looks for, listed before them. */
	bool bLookalikes = false;
};

/**
 * The three types at their object paths for this scope. Loaded content at those paths is unloaded first, and these go
 * away at the end, so the next load finds the plug-in's content again.
 */
class FScopedLightSaveTypes
{
public:
	explicit FScopedLightSaveTypes(const FLightTypeShape& Shape = FLightTypeShape());
	~FScopedLightSaveTypes();

	FScopedLightSaveTypes(const FScopedLightSaveTypes&) = delete;
	FScopedLightSaveTypes& operator=(const FScopedLightSaveTypes&) = delete;

	/** Parameters that every record starts with, from the default value of newlight_singer. */
	static const TMap<FName, float>& GetDefaultParameters();

private:
	TArray<UPackage*> Packages;
};

/** Unloads the plug-in's light save types (and whatever uses them) when they are loaded. */
void UnloadLightSaveTypes();

/** One record of a light save, read back through reflection. */
struct FCapturedLight
{
	FString Name;
	int64 Type = -1;
	FMapTrio Parameters;
};

/** What a light save holds: the capture's name and its records; false when the save has no "all light save" value. */
bool ReadLightSave(const UObject* Save, FString& OutName, TArray<FCapturedLight>& OutLights);
/** The number of newlights values in the save's "all light save" array; -1 when it is no array. */
int32 CountSavedCaptures(const UObject* Save);

/** An editor level of its own for this scope, in the package "/Game/Maps/<MapName>"; null MapName: no level at all. */
class FScopedEditorLevel
{
public:
	explicit FScopedEditorLevel(const TCHAR* MapName);
	~FScopedEditorLevel();

	FScopedEditorLevel(const FScopedEditorLevel&) = delete;
	FScopedEditorLevel& operator=(const FScopedEditorLevel&) = delete;

	UWorld* GetWorld() const { return World; }

	/** A light actor of class T labelled Label at Location, turned by Rotation. */
	template <typename T>
	T* AddLight(const FString& Label, const FVector& Location = FVector::ZeroVector,
		const FRotator& Rotation = FRotator::ZeroRotator)
	{
		return static_cast<T*>(AddActor(T::StaticClass(), Label, Location, Rotation));
	}
	AActor* AddActor(UClass* Class, const FString& Label, const FVector& Location, const FRotator& Rotation);

private:
	UWorld* World = nullptr;
	UWorld* PreviousWorld = nullptr;
};

#endif
