#include "Panel/SVandelPanel.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Panel/VandelPanelColors.h"
#include "VandelFileReplace.h"
#include "VandelLogin.h"
#include "VandelSafeName.h"

namespace
{
	/** Used when neither a saved folder, the launcher nor the local application data folder names the client. */
	const TCHAR* const DefaultClientFolder = TEXT("C:/Program Files/Vensholm/live/Windows");

	/** Where the client executable may lie below the client folder, in the order they are tried. */
	const TCHAR* const ClientExecutableCandidates[] = {
		TEXT("vensholm.exe"),
		TEXT("Windows/vensholm.exe"),
		TEXT("vensholm/Windows/vensholm.exe"),
		TEXT("Win64/vensholm.exe"),
	};

	FString GetSettingFilePath(const TCHAR* FileName)
	{
		return FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache"), FileName);
	}

	bool SaveSettingFile(const TCHAR* FileName, const FString& Text)
	{
		return VandelFileReplace::ReplaceWithText(GetSettingFilePath(FileName), Text);
	}

	/** The file's text trimmed at both ends; unset when it cannot be read. */
	TOptional<FString> LoadSettingFile(const TCHAR* FileName)
	{
		FString Text;
		if (!FFileHelper::LoadFileToString(Text, *GetSettingFilePath(FileName)))
		{
			return {};
		}
		return Text.TrimStartAndEnd();
	}

	/** JSON's one-letter escapes and the characters they stand for, position by position. */
	const TCHAR* const SimpleEscapeLetters = TEXT("\"\\/bfnrt");
	const TCHAR SimpleEscapeChars[] = {TEXT('"'), TEXT('\\'), TEXT('/'), TEXT('\b'), TEXT('\f'), TEXT('\n'), TEXT('\r'),
		TEXT('\t')};

	/** The UTF-16 code unit written as four hexadecimal digits at Start; unset when they are not there. */
	TOptional<TCHAR> ParseHexUnit(const FString& Text, int32 Start)
	{
		if (Start + 4 > Text.Len())
		{
			return {};
		}
		uint32 Unit = 0;
		for (int32 Index = Start; Index < Start + 4; ++Index)
		{
			const TCHAR Digit = Text[Index];
			const int32 Nibble = Digit >= TEXT('0') && Digit <= TEXT('9') ? Digit - TEXT('0')
				: Digit >= TEXT('a') && Digit <= TEXT('f')                ? Digit - TEXT('a') + 10
				: Digit >= TEXT('A') && Digit <= TEXT('F')                ? Digit - TEXT('A') + 10
																		  : -1;
			if (Nibble < 0)
			{
				return {};
			}
			Unit = Unit * 16 + Nibble;
		}
		return static_cast<TCHAR>(Unit);
	}

	/**
	 * Decodes the JSON string literal that starts at Start (just after its opening quote) up to its closing quote;
	 * unset when the text ends first. Escapes the decoder does not know are kept as written.
	 */
	TOptional<FString> DecodeJsonString(const FString& Text, int32 Start)
	{
		FString Value;
		for (int32 Index = Start; Index < Text.Len(); ++Index)
		{
			const TCHAR Char = Text[Index];
			if (Char == TEXT('"'))
			{
				return Value;
			}
			if (Char != TEXT('\\') || Index + 1 >= Text.Len())
			{
				Value.AppendChar(Char);
				continue;
			}
			const TCHAR Escaped = Text[++Index];
			if (const TCHAR* const Simple = Escaped ? FCString::Strchr(SimpleEscapeLetters, Escaped) : nullptr)
			{
				Value.AppendChar(SimpleEscapeChars[Simple - SimpleEscapeLetters]);
				continue;
			}
			const TOptional<TCHAR> Unit = Escaped == TEXT('u') ? ParseHexUnit(Text, Index + 1) : TOptional<TCHAR>();
			if (Unit.IsSet())
			{
				Value.AppendChar(Unit.GetValue());
				Index += 4;
				continue;
			}
			Value.AppendChar(TEXT('\\'));
			Value.AppendChar(Escaped);
		}
		return {};
	}

	/**
	 * The install folder that the game launcher's configuration names: the first sub-folder of the roaming application
	 * data folder, in listing order, whose "launcher_config.json" holds a non-empty "installDir"; empty when none does.
	 */
	FString FindLauncherInstallDir()
	{
		const FString AppData = FPlatformMisc::GetEnvironmentVariable(TEXT("APPDATA"));
		if (AppData.IsEmpty())
		{
			return FString();
		}
		TArray<FString> SubFolders;
		IFileManager::Get().FindFiles(SubFolders, *FPaths::Combine(AppData, TEXT("*")), false, true);
		for (const FString& SubFolder : SubFolders)
		{
			FString Text;
			if (!FFileHelper::LoadFileToString(Text,
					*FPaths::Combine(AppData, SubFolder, TEXT("launcher_config.json"))))
			{
				continue;
			}
			const int32 Key = Text.Find(TEXT("\"installDir\""), ESearchCase::CaseSensitive);
			const int32 Colon = Key == INDEX_NONE
				? INDEX_NONE
				: Text.Find(TEXT(":"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Key);
			const int32 Quote = Colon == INDEX_NONE
				? INDEX_NONE
				: Text.Find(TEXT("\""), ESearchCase::CaseSensitive, ESearchDir::FromStart, Colon);
			if (Quote == INDEX_NONE)
			{
				continue;
			}
			const FString Value = DecodeJsonString(Text, Quote + 1).Get(FString());
			if (!Value.IsEmpty())
			{
				return Value;
			}
		}
		return FString();
	}

	/** Starts a program detached and visible; false when it could not be started. */
	bool StartDetached(const FString& Program, const FString& Arguments)
	{
		FProcHandle Process =
			FPlatformProcess::CreateProc(*Program, *Arguments, true, false, false, nullptr, 0, nullptr, nullptr);
		if (!Process.IsValid())
		{
			return false;
		}
		FPlatformProcess::CloseProc(Process);
		return true;
	}
}

FString SVandelPanel::LoadAssetPath()
{
	return LoadSettingFile(TEXT("assetpath.txt")).Get(FString());
}

bool SVandelPanel::SaveAssetPath(const FString& Path)
{
	return SaveSettingFile(TEXT("assetpath.txt"), Path);
}

bool SVandelPanel::SaveClientPath(const FString& Path)
{
	return SaveSettingFile(TEXT("clientpath.txt"), Path);
}

FString SVandelPanel::LoadClientPath()
{
	if (const TOptional<FString> Saved = LoadSettingFile(TEXT("clientpath.txt")))
	{
		return Saved.GetValue();
	}
	FString InstallDir = FindLauncherInstallDir();
	if (!InstallDir.IsEmpty())
	{
		const FString LastComponent = FPaths::GetBaseFilename(InstallDir);
		if (LastComponent == TEXT("live") || LastComponent == TEXT("preview") || LastComponent == TEXT("game"))
		{
			InstallDir = FPaths::GetPath(InstallDir);
		}
		return FPaths::Combine(InstallDir, TEXT("live"), TEXT("Windows"));
	}
	const FString LocalAppData = FPlatformMisc::GetEnvironmentVariable(TEXT("LOCALAPPDATA"));
	if (!LocalAppData.IsEmpty())
	{
		return FPaths::Combine(LocalAppData, TEXT("Vensholm"), TEXT("live"), TEXT("Windows"));
	}
	return DefaultClientFolder;
}

FReply SVandelPanel::OnOpenAssetFolder()
{
	if (!CheckChunkSelectedAndSafe())
	{
		return FReply::Handled();
	}
	const FString Root = LoadAssetPath();
	if (Root.IsEmpty())
	{
		SetStatus(TEXT("未设置资产地址，请在插件设置中配置"), VandelPanelColors::Warning);
		return FReply::Handled();
	}
	// The path goes to the file browser in double quotes; a quote inside it would end them.
	if (Root.Contains(TEXT("\"")))
	{
		SetStatus(FString::Printf(TEXT("资产地址无效: %s"), *Root), VandelPanelColors::Warning);
		return FReply::Handled();
	}

	// An owner name comes from the server; one that is no plain folder name would put the folder elsewhere.
	const FString* const Owner = FVandelLogin::GetSession().ChunkOwners.Find(SelectedChunkId);
	const bool bUseOwner = Owner && !Owner->IsEmpty() && FVandelSafeName::IsSafeFileName(*Owner);
	const FString FolderName = bUseOwner ? FString::Printf(TEXT("%s_%s"), *SelectedChunkId, **Owner) : SelectedChunkId;

	FString Path = FPaths::Combine(Root, FolderName).Replace(TEXT("/"), TEXT("\\"));
	while (Path.EndsWith(TEXT("\\")))
	{
		Path.LeftChopInline(1);
	}
	if (!FPaths::DirectoryExists(Path) && !IFileManager::Get().MakeDirectory(*Path, true))
	{
		SetStatus(FString::Printf(TEXT("资产文件夹不存在且无法创建: %s"), *Path), VandelPanelColors::Warning);
		return FReply::Handled();
	}
	const FString FullPath = FPaths::ConvertRelativePathToFull(Path).Replace(TEXT("/"), TEXT("\\"));
	if (!StartDetached(TEXT("explorer.exe"), FString::Printf(TEXT("\"%s\""), *FullPath)))
	{
		SetStatus(FString::Printf(TEXT("无法打开资产文件夹: %s"), *FullPath), VandelPanelColors::Error);
		return FReply::Handled();
	}
	SetStatus(FString::Printf(TEXT("已打开资产文件夹: %s"), *FullPath), VandelPanelColors::Success);
	return FReply::Handled();
}

FReply SVandelPanel::OnOpenClient()
{
	const FString Client = LoadClientPath();
	FString Executable;
	// Without a client folder the candidates would be relative paths, found wherever the editor happens to run.
	if (!Client.IsEmpty())
	{
		for (const TCHAR* const Candidate : ClientExecutableCandidates)
		{
			const FString Path = FPaths::Combine(Client, Candidate);
			if (FPaths::FileExists(Path))
			{
				Executable = Path;
				break;
			}
		}
	}
	if (Executable.IsEmpty())
	{
		SetStatus(FString::Printf(TEXT("未找到 vensholm.exe, 请检查客户端地址: %s"), *Client),
			VandelPanelColors::Error);
		return FReply::Handled();
	}
	const FString CannotStart = FString::Printf(TEXT("无法启动客户端: %s"), *Executable);
	if (SelectedChunkId.IsEmpty())
	{
		const bool bStarted = StartDetached(Executable, FString());
		SetStatus(bStarted ? FString::Printf(TEXT("已启动客户端: %s"), *Executable) : CannotStart,
			bStarted ? VandelPanelColors::Success : VandelPanelColors::Error);
		return FReply::Handled();
	}
	if (!CheckSelectedChunkIdIsSafe())
	{
		return FReply::Handled();
	}
	const FString Pak = FString::Printf(TEXT("pakchunk%s-Windows.pak"), *SelectedChunkId);
	const FString Source =
		FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache"), TEXT("Paks"), SelectedChunkId, Pak);
	if (!FPaths::FileExists(Source))
	{
		SetStatus(FString::Printf(TEXT("pak 不存在,请先打包: %s"), *Source), VandelPanelColors::Warning);
		return FReply::Handled();
	}
	const FString TargetDir =
		FPaths::Combine(FPaths::GetPath(Executable), TEXT("vensholm"), TEXT("Content"), TEXT("Paks"));
	const FString Target = FPaths::Combine(TargetDir, Pak);
	// The client keeps the pak it had until the new one is whole.
	if (!VandelFileReplace::ReplaceWithCopy(Target, Source))
	{
		SetStatus(FString::Printf(TEXT("复制 pak 失败: %s → %s"), *Source, *Target), VandelPanelColors::Error);
		return FReply::Handled();
	}
	const bool bStarted = StartDetached(Executable, FString());
	SetStatus(bStarted ? FString::Printf(TEXT("已复制 %s 到客户端并启动"), *Pak) : CannotStart,
		bStarted ? VandelPanelColors::Success : VandelPanelColors::Error);
	return FReply::Handled();
}
