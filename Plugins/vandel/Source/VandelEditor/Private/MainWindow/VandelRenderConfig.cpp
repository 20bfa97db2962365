/*
 * Merges the renderer keys of a template ini into a project ini as plain text lines, so that other
 * sections and comments keep their text. The template's section is read into ordered pairs, the
 * target's key lines are indexed by position, matches are rewritten in place, and the rest is
 * inserted at the section's end. The steps share one line array, so rewriting by index has to come
 * before lines are removed or inserted. With a backup, the old file is copied first, the merged
 * one written next, and the copy then becomes the backup.
 */
#include "MainWindow/VandelRenderConfig.h"

#include "HAL/FileManager.h"
#include "VandelFileReplace.h"
#include "MainWindow/VandelPluginResources.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace VandelRenderConfigLines
{
	// Needs a trimmed line: an indented header would otherwise be missed and its section run into
	// the one before.
	bool IsHeaderLine(const FString& TrimmedLine)
	{
		return TrimmedLine.StartsWith(TEXT("["), ESearchCase::CaseSensitive);
	}

	/** The trimmed text before the first "=", or unset for a line without one. */
	TOptional<FString> GetKey(const FString& Line)
	{
		// A commented line such as ";A=1" gives the key ";A", which matches no template key, so
		// the merge leaves it alone.
		int32 Equals = INDEX_NONE;
		if (!Line.FindChar(TEXT('='), Equals))
		{
			return {};
		}
		return Line.Left(Equals).TrimStartAndEnd();
	}

	/** The index of the first header line after Start, or the number of lines. */
	int32 FindSectionEnd(const TArray<FString>& Lines, int32 Start)
	{
		for (int32 Index = Start + 1; Index < Lines.Num(); ++Index)
		{
			if (VandelRenderConfigLines::IsHeaderLine(Lines[Index].TrimStartAndEnd()))
			{
				return Index;
			}
		}
		return Lines.Num();
	}
}

const TCHAR* FVandelRenderConfig::GetRendererSectionName()
{
	return TEXT("[/Script/Engine.RendererSettings]");
}

FString FVandelRenderConfig::GetProjectConfigPath()
{
	return FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("DefaultEngine.ini"));
}

FString FVandelRenderConfig::GetTemplatePath()
{
	return GetPluginResourcePath(TEXT("RenderSettingsTemplate.ini"));
}

const TArray<FString>& FVandelRenderConfig::GetExcludedKeys()
{
	static const TArray<FString> ExcludedKeys;
	return ExcludedKeys;
}

bool FVandelRenderConfig::IsExcluded(const FString& Key)
{
	return GetExcludedKeys().ContainsByPredicate(
		[&Key](const FString& Excluded) { return Excluded.Equals(Key, ESearchCase::IgnoreCase); });
}

bool FVandelRenderConfig::ReadRenderSection(const FString& Path, TArray<TTuple<FString, FString>>& OutPairs)
{
	// Cleared before the read, so that a failed call hands back no pairs of an earlier one.
	OutPairs.Reset();
	TArray<FString> Lines;
	if (!FFileHelper::LoadFileToStringArray(Lines, *Path))
	{
		return false;
	}
	bool bInside = false;
	for (const FString& RawLine : Lines)
	{
		const FString Line = RawLine.TrimStartAndEnd();
		if (Line.IsEmpty() || Line.StartsWith(TEXT(";"), ESearchCase::CaseSensitive))
		{
			continue;
		}
		if (VandelRenderConfigLines::IsHeaderLine(Line))
		{
			// The next header ends the reading, so a second renderer section further down is not
			// read.
			if (bInside)
			{
				break;
			}
			bInside = Line.Equals(GetRendererSectionName(), ESearchCase::IgnoreCase);
			continue;
		}
		const TOptional<FString> Key = VandelRenderConfigLines::GetKey(Line);
		if (bInside && Key.IsSet() && !Key->IsEmpty() && !IsExcluded(*Key))
		{
			// Only the first "=" splits the line: "A=(B=1)" gives the key "A" and the value
			// "(B=1)".
			int32 Equals = INDEX_NONE;
			Line.FindChar(TEXT('='), Equals);
			OutPairs.Emplace(*Key, Line.Mid(Equals + 1).TrimStartAndEnd());
		}
	}
	return true;
}

bool FVandelRenderConfig::ApplyTemplateToProject(int32& OutUpdated, int32& OutAdded, bool bBackUp)
{
	return MergeTemplateInto(GetTemplatePath(), GetProjectConfigPath(), bBackUp, OutUpdated, OutAdded);
}

bool FVandelRenderConfig::MergeTemplateInto(const FString& TemplatePath, const FString& ConfigPath, bool bBackUp,
	int32& OutUpdated, int32& OutAdded)
{
	OutUpdated = 0;
	OutAdded = 0;
	TArray<TTuple<FString, FString>> Pairs;
	// A template without renderer keys counts as a failure, before the target is even read.
	if (!ReadRenderSection(TemplatePath, Pairs) || Pairs.IsEmpty())
	{
		return false;
	}
	TArray<FString> Lines;
	if (!FPaths::FileExists(ConfigPath) || !FFileHelper::LoadFileToStringArray(Lines, *ConfigPath))
	{
		return false;
	}

	const int32 Start = Lines.IndexOfByPredicate([](const FString& Line)
	{ return Line.TrimStartAndEnd().Equals(GetRendererSectionName(), ESearchCase::IgnoreCase); });
	// Without a renderer section there is nothing to update: key lines elsewhere belong to other sections.
	TMap<FString, int32> KeyLines;
	if (Start != INDEX_NONE)
	{
		const int32 End = VandelRenderConfigLines::FindSectionEnd(Lines, Start);
		for (int32 Index = Start + 1; Index < End; ++Index)
		{
			if (const TOptional<FString> Key = VandelRenderConfigLines::GetKey(Lines[Index]))
			{
				// A repeated key keeps its last line's index, so only that line is rewritten.
				KeyLines.Add(Key->ToLower(), Index);
			}
		}
	}

	TArray<TTuple<FString, FString>> Missing;
	for (const TTuple<FString, FString>& Pair : Pairs)
	{
		if (const int32* Index = KeyLines.Find(Pair.Get<0>().ToLower()))
		{
			// The whole line takes the template's spelling. The array's length stays the same,
			// which keeps the other indices in KeyLines valid.
			Lines[*Index] = FString::Printf(TEXT("%s=%s"), *Pair.Get<0>(), *Pair.Get<1>());
			++OutUpdated;
		}
		else
		{
			Missing.Add(Pair);
		}
	}

	int32 InsertAt = Lines.Num();
	if (Start != INDEX_NONE)
	{
		// Index moves on only when a line is kept, because a removal shifts the next line into its
		// place.
		for (int32 Index = Start + 1;
			Index < Lines.Num() && !VandelRenderConfigLines::IsHeaderLine(Lines[Index].TrimStartAndEnd());)
		{
			const TOptional<FString> Key = VandelRenderConfigLines::GetKey(Lines[Index]);
			if (Key.IsSet() && IsExcluded(*Key))
			{
				Lines.RemoveAt(Index);
				continue;
			}
			++Index;
		}
		// Looked up again, as removals may have moved the end.
		InsertAt = VandelRenderConfigLines::FindSectionEnd(Lines, Start);
	}
	else if (!Missing.IsEmpty())
	{
		Lines.Add(FString());
		Lines.Add(GetRendererSectionName());
		InsertAt = Lines.Num();
	}
	for (const TTuple<FString, FString>& Pair : Missing)
	{
		// Advancing InsertAt keeps the template's order: from 10, the first pair lands at 10 and
		// the second at 11.
		Lines.Insert(FString::Printf(TEXT("%s=%s"), *Pair.Get<0>(), *Pair.Get<1>()), InsertAt++);
		++OutAdded;
	}

	if (!bBackUp)
	{
		return VandelFileReplace::ReplaceWithLines(ConfigPath, Lines);
	}
	// The backup is only replaced once the merged file is in place, so that a failed write leaves both as they were.
	const FString BackupPath = ConfigPath + TEXT(".bak");
	const FString OldCopy = FPaths::CreateTempFilename(*FPaths::GetPath(ConfigPath), TEXT("DefaultEngine.ini.old."));
	// The copy comes first: if it fails, the config is not written.
	if (IFileManager::Get().Copy(*OldCopy, *ConfigPath, true, true) != COPY_OK
		|| !VandelFileReplace::ReplaceWithLines(ConfigPath, Lines))
	{
		IFileManager::Get().Delete(*OldCopy, false, true, true);
		return false;
	}
	if (!VandelFileReplace::MoveOver(BackupPath, OldCopy, VandelFileReplace::EFlags::EvenIfReadOnly))
	{
		// Without its backup the merge is not kept.
		VandelFileReplace::ReplaceWithCopy(ConfigPath, OldCopy);
		IFileManager::Get().Delete(*OldCopy, false, true, true);
		return false;
	}
	return true;
}
