#pragma once

#include "CoreMinimal.h"

class FProperty;
class UStruct;

/** What one capture of the level's lights did. */
struct FVandelLightCaptureResult
{
	/** True only when the save was written. */
	bool bOk = false;
	FString Message;
	/** The written save file; empty when nothing was written. */
	FString SavedName;
	int32 LightCount = 0;
	/** Light actors without light components, and light components that are gone or of a kind not captured. */
	int32 SkippedCount = 0;
	/** One line per captured light, the first 50 of them. */
	TArray<FString> Lines;
};

/**
 * Writes the lights of the level open in the editor into a light save: one record of the plug-in's blueprint struct
 * "newlight_singer" per light, all in a "newlights" value held by the plug-in's save class "single_light_save", saved
 * to the slot "light/<name>". The blueprint shapes are checked through reflection, and a mismatch names the fields
 * that exist.
 */
class FVandelLightCapture
{
public:
	static FVandelLightCaptureResult CaptureSceneLights(const FString& SaveName);
	/** "场景灯光_<map name>". */
	static FString MakeDefaultSaveName();
	/** The map name of the editor world; "Scene" without one. */
	static FString GetLevelName();

	/**
	 * The property of Struct (its own, then its supers') whose authored name is Name, without case and surrounding
	 * white space; failing that, the first whose internal name begins with Name and "_" (a blueprint struct member).
	 */
	static FProperty* FindField(const UStruct* Struct, const TCHAR* Name);
	/** The authored names of Struct's properties, each quoted, joined with " | ". */
	static FString DescribeFields(const UStruct* Struct);
	/** Sets the string property Name of the struct value Data; nothing when it is no string property. */
	static void SetStringField(const UStruct* Struct, void* Data, const TCHAR* Name, const FString& Value);
	/** Sets the numeric or enum property Name of the struct value Data; nothing when there is none. */
	static void SetNumberField(const UStruct* Struct, void* Data, const TCHAR* Name, uint8 Value);
};
