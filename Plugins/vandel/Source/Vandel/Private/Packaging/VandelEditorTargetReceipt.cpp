/*
 * Writes the editor target receipt of a project that lacks one. EnsureEditorTargetReceipt stops at
 * once when the file exists; otherwise it takes the version from the engine's Build.version file
 * or, if that cannot be read, from the running engine. MakeReceiptText turns the version into JSON
 * text, which is put in place through a temporary file. The outcome is logged and not returned.
 */
#include "VandelEditorTargetReceipt.h"

#include "Dom/JsonObject.h"
#include "HAL/FileManager.h"
#include "Misc/EngineVersion.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "VandelFileReplace.h"

namespace
{
	// The initial values double as fallbacks: ReadBuildVersionFile leaves a member alone when the
	// file lacks it, so a file without "BuildId" gives "0".
	struct FReceiptVersion
	{
		int32 Major = 0;
		int32 Minor = 0;
		int32 Patch = 0;
		int64 Changelist = 0;
		int64 CompatibleChangelist = 0;
		FString BranchName = TEXT("UE5");
		FString BuildId = TEXT("0");
	};

	// False when the file is missing or isn't a JSON object, and Version is then unchanged. A file
	// that parses but lacks members still counts as read, so the running engine's version doesn't
	// fill the gaps.
	bool ReadBuildVersionFile(const FString& Path, FReceiptVersion& Version)
	{
		FString Text;
		TSharedPtr<FJsonObject> Object;
		if (!FFileHelper::LoadFileToString(Text, *Path)
			|| !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object) || !Object.IsValid())
		{
			return false;
		}
		Object->TryGetNumberField(TEXT("MajorVersion"), Version.Major);
		Object->TryGetNumberField(TEXT("MinorVersion"), Version.Minor);
		Object->TryGetNumberField(TEXT("PatchVersion"), Version.Patch);
		Object->TryGetNumberField(TEXT("Changelist"), Version.Changelist);
		Object->TryGetNumberField(TEXT("CompatibleChangelist"), Version.CompatibleChangelist);
		Object->TryGetStringField(TEXT("BranchName"), Version.BranchName);
		Object->TryGetStringField(TEXT("BuildId"), Version.BuildId);
		return true;
	}

	FReceiptVersion GetRunningEngineVersion()
	{
		const FEngineVersion& Current = FEngineVersion::Current();
		FReceiptVersion Version;
		Version.Major = Current.GetMajor();
		Version.Minor = Current.GetMinor();
		Version.Patch = Current.GetPatch();
		Version.Changelist = Current.GetChangelist();
		Version.CompatibleChangelist = Current.GetChangelist();
		// A branch name with plus signs gets slashes instead: "++UE5+Main" becomes "//UE5/Main".
		Version.BranchName = Current.GetBranch().Replace(TEXT("+"), TEXT("/"), ESearchCase::CaseSensitive);
		Version.BuildId = FString::Printf(TEXT("%u"), Current.GetChangelist());
		return Version;
	}

	FString MakeReceiptText(const FString& ProjectName, const FReceiptVersion& Version)
	{
		// A backslash starts an escape in JSON, so it is doubled: "a\b" is written as "a\\b".
		const FString Branch = Version.BranchName.Replace(TEXT("\\"), TEXT("\\\\"), ESearchCase::CaseSensitive);
		// The project path is relative to Binaries/Win64, two folders up to the project root, and
		// $(EngineDir) goes into the file as it stands. The entries carry their own commas, so a
		// member added after the last one needs a comma on the line before it.
		const FString Lines[] = {
			TEXT("{"),
			FString::Printf(TEXT("\t\"TargetName\": \"%sEditor\","), *ProjectName),
			TEXT("\t\"Platform\": \"Win64\","),
			TEXT("\t\"Configuration\": \"Development\","),
			TEXT("\t\"BuildSettingsVersion\": \"V6\","),
			TEXT("\t\"TargetBuildEnvironment\": \"Shared\","),
			TEXT("\t\"TargetType\": \"Editor\","),
			TEXT("\t\"IsTestTarget\": false,"),
			TEXT("\t\"Architecture\": \"x64\","),
			FString::Printf(TEXT("\t\"Project\": \"../../%s.uproject\","), *ProjectName),
			TEXT("\t\"Launch\": \"$(EngineDir)/Binaries/Win64/UnrealEditor.exe\","),
			TEXT("\t\"LaunchCmd\": \"$(EngineDir)/Binaries/Win64/UnrealEditor-Cmd.exe\","),
			TEXT("\t\"Version\": {"),
			FString::Printf(TEXT("\t\t\"MajorVersion\": %d,"), Version.Major),
			FString::Printf(TEXT("\t\t\"MinorVersion\": %d,"), Version.Minor),
			FString::Printf(TEXT("\t\t\"PatchVersion\": %d,"), Version.Patch),
			FString::Printf(TEXT("\t\t\"Changelist\": %lld,"), Version.Changelist),
			FString::Printf(TEXT("\t\t\"CompatibleChangelist\": %lld,"), Version.CompatibleChangelist),
			TEXT("\t\t\"IsLicenseeVersion\": 0,"),
			TEXT("\t\t\"IsPromotedBuild\": 0,"),
			FString::Printf(TEXT("\t\t\"BranchName\": \"%s\","), *Branch),
			FString::Printf(TEXT("\t\t\"BuildId\": \"%s\""), *Version.BuildId),
			TEXT("\t},"),
			TEXT("\t\"BuildProducts\": [],"),
			TEXT("\t\"RuntimeDependencies\": [],"),
			TEXT("\t\"BuildPlugins\": [],"),
			TEXT("\t\"AdditionalProperties\": {}"),
			TEXT("}"),
		};
		FString Text;
		for (const FString& Line : Lines)
		{
			Text += Line;
			Text += TEXT("\n");
		}
		return Text;
	}
}

void Vandel::EnsureEditorTargetReceipt(const FString& ProjectFilePath)
{
	// "D:/Work/Demo.uproject" gives "Demo" and so "DemoEditor.target". The folder comes from the
	// running project, so ProjectFilePath has to name that same project.
	const FString ProjectName = FPaths::GetBaseFilename(ProjectFilePath);
	const FString ReceiptDir =
		FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::ProjectDir()), TEXT("Binaries"), TEXT("Win64"));
	const FString Receipt = FPaths::Combine(ReceiptDir, ProjectName + TEXT("Editor.target"));
	// An existing receipt is left as it is, whatever version it holds.
	if (IFileManager::Get().FileExists(*Receipt))
	{
		return;
	}

	FReceiptVersion Version;
	if (!ReadBuildVersionFile(FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::EngineDir()), TEXT("Build"),
								  TEXT("Build.version")),
			Version))
	{
		Version = GetRunningEngineVersion();
	}

	const FString Text = MakeReceiptText(ProjectName, Version);
	if (VandelFileReplace::ReplaceFile(Receipt, [&Text](const FString& TempFile)
	{ return FFileHelper::SaveStringToFile(Text, *TempFile, FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM); }))
	{
		UE_LOG(LogTemp, Display, TEXT("[Vandel] 工程缺少 Editor 回执, 已自动补写(否则 UAT 会秒退): %s"), *Receipt);
	}
	else
	{
		UE_LOG(LogTemp, Warning, TEXT("[Vandel] 补写 Editor 回执失败: %s"), *Receipt);
	}
}
