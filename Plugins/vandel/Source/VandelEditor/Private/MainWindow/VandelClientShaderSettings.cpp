// The client's shader configuration applied to the project's ini files, which are edited as whole texts.
#include "MainWindow/VandelRenderConfig.h"

#include "VandelFileReplace.h"
#include "MainWindow/VandelPluginResources.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

namespace VandelClientShaderText
{
	const TCHAR* const WindowsTargetHeader = TEXT("[/Script/WindowsTargetPlatform.WindowsTargetSettings]");
	const TCHAR* const PackagingHeader = TEXT("[/Script/UnrealEd.ProjectPackagingSettings]");
	// In Unreal's ini files a leading "-" takes a value out of an array inherited from an earlier
	// config layer and "+" adds one. Leaving the line out would therefore keep an inherited SM5
	// entry.
	const TCHAR* const NoD3D11Sm5 = TEXT("-D3D11TargetedShaderFormats=PCD3D_SM5");
	const TCHAR* const D3D12Sm6 = TEXT("+D3D12TargetedShaderFormats=PCD3D_SM6");
	// Written without the leading "+" so that a search finds the entry with or without it.
	const TCHAR* const AlwaysCookCommon = TEXT("DirectoriesToAlwaysCook=(Path=\"/vandel/Common\")");

	/** The start of the line after the one holding Position, or the text's length. */
	int32 NextLineStart(const FString& Text, int32 Position)
	{
		// For "ab\ncd" and position 0 the break is at 2 and the result is 3; from position 3 there
		// is no further break, so the result is the length, 5.
		const int32 LineEnd = Text.Find(TEXT("\n"), ESearchCase::CaseSensitive, ESearchDir::FromStart, Position);
		return LineEnd == INDEX_NONE ? Text.Len() : LineEnd + 1;
	}

	/**
	 * Finds Header (without case) and the end of its section: the start of the next line whose first non-blank
	 * character is "[", or the end of the text.
	 */
	bool FindSection(const FString& Text, const TCHAR* Header, int32& OutStart, int32& OutEnd)
	{
		OutStart = Text.Find(Header, ESearchCase::IgnoreCase);
		if (OutStart == INDEX_NONE)
		{
			return false;
		}
		// Starts below the header line, whose own "[" would otherwise end the section at once.
		// OutEnd is the start of a line, so cutting from OutStart to OutEnd leaves the next header
		// whole.
		for (OutEnd = NextLineStart(Text, OutStart); OutEnd < Text.Len(); OutEnd = NextLineStart(Text, OutEnd))
		{
			int32 First = OutEnd;
			while (First < Text.Len() && (Text[First] == TEXT(' ') || Text[First] == TEXT('\t')))
			{
				++First;
			}
			if (First < Text.Len() && Text[First] == TEXT('['))
			{
				return true;
			}
		}
		// No further header: the loop ended with OutEnd at the text's length, and the section
		// reaches the end of the file.
		return true;
	}

	/**
	 * Makes the packaging section say Key=Value: a line with the key (without case) gets the value unless it already
	 * has it, and the key is added after the header when the section lacks it. True when the text changed.
	 */
	bool SetPackagingKey(FString& Text, const FString& Key, const FString& Value)
	{
		const FString Setting = Key + TEXT("=") + Value;
		int32 Start = INDEX_NONE;
		int32 End = INDEX_NONE;
		if (!FindSection(Text, PackagingHeader, Start, End))
		{
			// Without the section there is nothing to search, so header and setting are appended
			// together. The leading break keeps the header off an unfinished last line.
			Text += FString::Printf(TEXT("\n%s\n%s\n"), PackagingHeader, *Setting);
			return true;
		}
		bool bFound = false;
		bool bChanged = false;
		// Goes through the whole section even after a match, so that repeated lines with the key
		// all end up with the same value.
		for (int32 LineStart = NextLineStart(Text, Start); LineStart < End;)
		{
			const int32 LineEnd = FMath::Min(NextLineStart(Text, LineStart), End);
			const FString Line = Text.Mid(LineStart, LineEnd - LineStart);
			const FString Trimmed = Line.TrimStartAndEnd();
			int32 Equals = INDEX_NONE;
			// Spaces around the key and the case are ignored: " bsharematerialshadercode = true"
			// already counts as bShareMaterialShaderCode=True and stays untouched.
			if (Trimmed.FindChar(TEXT('='), Equals)
				&& Trimmed.Left(Equals).TrimEnd().Equals(Key, ESearchCase::IgnoreCase))
			{
				bFound = true;
				if (!Trimmed.Mid(Equals + 1).TrimStart().Equals(Value, ESearchCase::IgnoreCase))
				{
					// Whatever follows the trimmed line, such as "\r\n", is carried over, so the
					// replaced line keeps the file's own line ending.
					const FString LineEnding = Line.Mid(Line.TrimEnd().Len());
					const FString NewLine = Setting + LineEnding;
					Text = Text.Left(LineStart) + NewLine + Text.Mid(LineEnd);
					// The section's end moves with the text: changing "=False" to "=True" shortens
					// the line by one, so End drops by one. A stale End would let the loop run
					// into the next section or miss the last line.
					End += NewLine.Len() - Line.Len();
					bChanged = true;
					LineStart += NewLine.Len();
					continue;
				}
			}
			LineStart = LineEnd;
		}
		if (!bFound)
		{
			// Inserted directly behind the header's closing bracket, so the header's old line
			// break now ends the new setting line.
			Text.InsertAt(Start + FCString::Strlen(PackagingHeader), TEXT("\n") + Setting);
			bChanged = true;
		}
		return bChanged;
	}

	// Switches the Windows target to D3D12 with SM6. The D3D11 entries are removed wherever they
	// stand and the "-" line is then put back under the Windows header, so repeated runs don't
	// pile it up.
	void ApplyShaderFormats(FString& Text)
	{
		Text.ReplaceInline(TEXT("+D3D11TargetedShaderFormats=PCD3D_SM5"), TEXT(""), ESearchCase::IgnoreCase);
		Text.ReplaceInline(NoD3D11Sm5, TEXT(""), ESearchCase::IgnoreCase);
		Text.ReplaceInline(TEXT("+D3D12TargetedShaderFormats=PCD3D_SM5"), TEXT("-D3D12TargetedShaderFormats=PCD3D_SM5"),
			ESearchCase::IgnoreCase);

		const int32 WindowsStart = Text.Find(WindowsTargetHeader, ESearchCase::IgnoreCase);
		if (WindowsStart == INDEX_NONE)
		{
			// A new section also names the default RHI; an existing one keeps the RHI it has.
			Text += FString::Printf(TEXT("\n%s\n%s\nDefaultGraphicsRHI=DefaultGraphicsRHI_DX12\n%s\n"),
				WindowsTargetHeader, NoD3D11Sm5, D3D12Sm6);
			return;
		}
		FString Tail = Text.Mid(WindowsStart);
		for (const TCHAR* const Line : {NoD3D11Sm5, D3D12Sm6})
		{
			if (!Tail.Contains(Line, ESearchCase::IgnoreCase))
			{
				// Both lines go in right behind the header, so the later one ends up on top:
				// header, SM6 line, D3D11 line.
				Tail.InsertAt(FCString::Strlen(WindowsTargetHeader), FString(TEXT("\n")) + Line);
			}
		}
		Text = Text.Left(WindowsStart) + Tail;
	}
}

bool ApplyClientShaderSettings(FString& OutMessage)
{
	return ApplyClientShaderSettingsTo(GetPluginResourcePath(TEXT("ClientShaderSettings.ini")),
		FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("DefaultEngine.ini")),
		FPaths::Combine(FPaths::ProjectConfigDir(), TEXT("DefaultGame.ini")), OutMessage);
}

// Edits both files in memory and writes them last, the engine file first. Missing or unreadable
// input returns false with a message before anything is written.
bool ApplyClientShaderSettingsTo(const FString& TemplatePath, const FString& EnginePath, const FString& GamePath,
	FString& OutMessage)
{
	if (!FPaths::FileExists(TemplatePath))
	{
		OutMessage =
			FString::Printf(TEXT("客户端着色器配置模板不存在: %s\n请先从客户端项目提取生成模板"), *TemplatePath);
		return false;
	}
	FString Template;
	if (!FFileHelper::LoadFileToString(Template, *TemplatePath))
	{
		OutMessage = TEXT("读取模板失败");
		return false;
	}
	// The raw bytes are kept beside the decoded text so that a rollback restores the file exactly,
	// encoding and line endings included.
	TArray<uint8> OldEngineBytes;
	if (!FFileHelper::LoadFileToArray(OldEngineBytes, *EnginePath))
	{
		OutMessage = TEXT("读取打包项目配置失败");
		return false;
	}
	FString Engine;
	FFileHelper::BufferToString(Engine, OldEngineBytes.GetData(), OldEngineBytes.Num());
	// The game file is read before anything is written, so that neither file changes when it cannot be.
	const bool bHasGame = FPaths::FileExists(GamePath);
	FString Game;
	if (bHasGame && !FFileHelper::LoadFileToString(Game, *GamePath))
	{
		OutMessage = FString::Printf(TEXT("读取打包项目配置失败: %s"), *GamePath);
		return false;
	}

	int32 RendererStart = INDEX_NONE;
	int32 RendererEnd = INDEX_NONE;
	if (VandelClientShaderText::FindSection(Engine, FVandelRenderConfig::GetRendererSectionName(), RendererStart,
			RendererEnd))
	{
		// The old section is cut together with its header, so the template has to bring the header
		// itself; otherwise its settings would fall under whichever section comes last.
		Engine = Engine.Left(RendererStart) + Engine.Mid(RendererEnd);
	}
	Engine += TEXT("\n") + Template.TrimEnd() + TEXT("\n");
	// Runs after the template is appended, so shader format lines that come from the template are
	// adjusted too.
	VandelClientShaderText::ApplyShaderFormats(Engine);

	bool bGameChanged = false;
	bool bNativeLibrariesSet = false;
	bool bAlwaysCookRemoved = false;
	if (bHasGame)
	{
		bGameChanged = VandelClientShaderText::SetPackagingKey(Game, TEXT("bShareMaterialShaderCode"), TEXT("True"));
		bNativeLibrariesSet =
			VandelClientShaderText::SetPackagingKey(Game, TEXT("bSharedMaterialNativeLibraries"), TEXT("False"));
		if (Game.Contains(VandelClientShaderText::AlwaysCookCommon, ESearchCase::IgnoreCase))
		{
			// The form with "+" goes first; removing the bare text first would leave a lone "+" on
			// the line.
			Game.ReplaceInline(*(FString(TEXT("+")) + VandelClientShaderText::AlwaysCookCommon), TEXT(""),
				ESearchCase::IgnoreCase);
			Game.ReplaceInline(VandelClientShaderText::AlwaysCookCommon, TEXT(""), ESearchCase::IgnoreCase);
			bAlwaysCookRemoved = true;
		}
		bGameChanged = bGameChanged || bNativeLibrariesSet || bAlwaysCookRemoved;
	}

	if (!VandelFileReplace::ReplaceWithText(EnginePath, Engine))
	{
		OutMessage = TEXT("保存打包项目配置失败");
		return false;
	}
	// An unchanged game file is not rewritten, so running this again on a configured project
	// leaves that file alone.
	if (bGameChanged && !VandelFileReplace::ReplaceWithText(GamePath, Game))
	{
		// One file changed without the other would leave the project half configured.
		VandelFileReplace::ReplaceWithBytes(EnginePath, OldEngineBytes);
		OutMessage = FString::Printf(TEXT("保存打包项目配置失败: %s"), *GamePath);
		return false;
	}

	// The two optional sentences appear just when this run made the change, not when the setting
	// was already right.
	OutMessage = FString::Printf(
		TEXT(
			"已应用客户端着色器配置(插件本地模板):\n  %s\n\n包含 OIT 等影响全局着色器的设置.\n已启用 bShareMaterialShaderCode=True "
			"(共享材质着色器代码).\n%s%s\n\n注意: 客户端 base 也必须用 bShareMaterialShaderCode=True 重建,\nchunk "
			"包才能引用到客户端共享着色器代码.\n请重启编辑器后重新打包."),
		*TemplatePath,
		bAlwaysCookRemoved ? TEXT("已移除 DirectoriesToAlwaysCook=/vandel/Common (加快打包).\n") : TEXT(""),
		bNativeLibrariesSet ? TEXT("已设置 bSharedMaterialNativeLibraries=False (与客户端一致, 保证着色器哈希一致).\n")
							: TEXT(""));
	return true;
}
