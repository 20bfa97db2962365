#pragma once

#include "CoreMinimal.h"

/**
 * The project's renderer settings brought in line with the client's: the renderer section of the plug-in's
 * "RenderSettingsTemplate.ini" merged key by key into the project's "DefaultEngine.ini".
 */
class FVandelRenderConfig
{
public:
	/** "[/Script/Engine.RendererSettings]". */
	static const TCHAR* GetRendererSectionName();
	/** The project's "DefaultEngine.ini". */
	static FString GetProjectConfigPath();
	/** The plug-in's "RenderSettingsTemplate.ini". */
	static FString GetTemplatePath();
	/** Keys a merge never copies and removes from the project's renderer section (none). */
	static const TArray<FString>& GetExcludedKeys();

	/**
	 * The key lines of the renderer section of the ini file at Path, in file order, without comments, empty keys and
	 * excluded keys. False only when the file cannot be read; a missing section gives no pairs.
	 */
	static bool ReadRenderSection(const FString& Path, TArray<TTuple<FString, FString>>& OutPairs);

	/**
	 * Merges the template's renderer keys into the project's "DefaultEngine.ini": keys it has are set, the others are
	 * added to its renderer section (made at the end when missing). With bBackUp the file as it was before is kept as
	 * "DefaultEngine.ini.bak" first; a caller that took that copy earlier in the same action passes false. False when
	 * nothing was merged; the file and its backup are then as they were.
	 */
	static bool ApplyTemplateToProject(int32& OutUpdated, int32& OutAdded, bool bBackUp = true);

	/** The same merge between the given files. */
	static bool MergeTemplateInto(const FString& TemplatePath, const FString& ConfigPath, bool bBackUp,
		int32& OutUpdated, int32& OutAdded);

private:
	static bool IsExcluded(const FString& Key);
};

/**
 * Replaces the renderer section of the project's "DefaultEngine.ini" with the plug-in's "ClientShaderSettings.ini",
 * fixes the Windows shader formats and sets the material shader-code sharing keys of "DefaultGame.ini". OutMessage
 * says what was done, or why nothing was: on failure neither file has changed.
 */
bool ApplyClientShaderSettings(FString& OutMessage);

/** The same with the given template and the two project files; a missing game file is left alone. */
bool ApplyClientShaderSettingsTo(const FString& TemplatePath, const FString& EnginePath, const FString& GamePath,
	FString& OutMessage);
