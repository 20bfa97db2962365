/*
 * Builds the client's pak from files that were already cooked. RepackCookedChunk lists the chunk's
 * cooked files in a response file, each with the path it is to have in the client project;
 * AddShaderArchive adds at most one shader archive to that list, and RunToolBounded runs UnrealPak
 * on it with a time limit. Failures come back as a result with bOk false and a message, while
 * remarks about the shader archive are appended to the success message.
 */
#include "VandelRepack.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Misc/Paths.h"
#include "Content/VandelChunkCategory.h"
#include "VandelFileReplace.h"
#include "VandelUtf8.h"

namespace
{
	/** The client project's name in every mount path of its paks. */
	const TCHAR* const ClientProject = TEXT("vensholm");
	const TCHAR* const ArchivePrefix = TEXT("ShaderArchive-");
	const TCHAR* const ArchiveExtension = TEXT(".ushaderbytecode");
	/** A pak tool that runs longer than this is taken to hang: it is ended and the repack fails. */
	constexpr double PakToolTimeoutSeconds = 30.0 * 60.0;

	struct FShaderArchiveChoice
	{
		/** File name in the cooked content folder; empty when none was chosen. */
		FString Name;
		// False with a name set means the project-wide archive stands in for a missing chunk
		// archive.
		bool bFromChunk = false;
	};

	FShaderArchiveChoice ChooseShaderArchive(const TArray<FString>& Names, const FString& ChunkId)
	{
		// The closing dash keeps longer ids apart: for chunk 30 the marker "_Chunk30-" does not
		// match "_Chunk3004-".
		const FString ChunkMarker = FString::Printf(TEXT("_Chunk%s-"), *ChunkId);
		TArray<FString> ChunkArchives;
		TArray<FString> ProjectArchives;
		for (const FString& Name : Names)
		{
			if (Name.Contains(TEXT("ShaderArchive-Global-")))
			{
				continue;
			}
			// Archives of other chunks enter neither list, so the fallback can never pick up
			// another chunk's shaders.
			if (Name.Contains(ChunkMarker))
			{
				ChunkArchives.Add(Name);
			}
			else if (!Name.Contains(TEXT("_Chunk")))
			{
				ProjectArchives.Add(Name);
			}
		}
		const bool bFromChunk = ChunkArchives.Num() > 0;
		const TArray<FString>& Candidates = bFromChunk ? ChunkArchives : ProjectArchives;
		if (Candidates.Num() == 0)
		{
			return {};
		}
		// Shader model 6 is preferred; otherwise the first name found is taken. Just one archive
		// is packed even when several formats were cooked.
		const FString* Preferred =
			Candidates.FindByPredicate([](const FString& Name) { return Name.Contains(TEXT("PCD3D_SM6")); });
		return {Preferred ? *Preferred : Candidates[0], bFromChunk};
	}

	/** "ShaderArchive-<name>-<format>.ushaderbytecode" gives the format. */
	FString GetShaderFormat(const FString& ArchiveName)
	{
		// "ShaderArchive-Demo_Chunk3004-PCD3D_SM6-PCD3D_SM6.ushaderbytecode" loses its prefix,
		// then everything up to the next dash, then its extension, leaving "PCD3D_SM6-PCD3D_SM6".
		FString Format = ArchiveName;
		Format.RemoveFromStart(ArchivePrefix);
		int32 Dash = INDEX_NONE;
		if (Format.FindChar(TEXT('-'), Dash))
		{
			Format.RightChopInline(Dash + 1);
		}
		Format.RemoveFromEnd(ArchiveExtension);
		return Format;
	}

	/** Appends the response line of the chosen shader archive; returns the note for the user (empty when none). */
	FString AddShaderArchive(FString& Response, const FString& CookedContent, const FString& ChunkId)
	{
		TArray<FString> Names;
		// FindFiles returns bare file names, so the folder is joined on again when the response
		// line is written.
		IFileManager::Get().FindFiles(Names,
			*FPaths::Combine(CookedContent, FString(ArchivePrefix) + TEXT("*") + ArchiveExtension), true, false);
		const FShaderArchiveChoice Choice = ChooseShaderArchive(Names, ChunkId);
		// Having no archive is not an error: Response stays unchanged and the pak is still built,
		// with a note for the user.
		if (Choice.Name.IsEmpty())
		{
			const FString Pattern = FPaths::Combine(CookedContent,
				FString::Printf(TEXT("ShaderArchive-*_Chunk%s-*.ushaderbytecode"), *ChunkId));
			const FString Note = FString::Printf(
				TEXT(
					"注意: chunk %s 没有自己的着色器归档(按 cook 规则 = 该 chunk 没有独属材质). 如果这个 chunk 确实有专属材质, 请检查 cook 是否生成了 %s"),
				*ChunkId, *Pattern);
			// Only the log level differs for ids that begin with 4; the returned note is the same.
			if (ChunkId.StartsWith(TEXT("4")))
			{
				UE_LOG(LogTemp, Warning,
					TEXT("[Vandel] ⚠ %s —— 4xxx 角色若有专属材质, 客户端可能材质丢失, 发布前务必确认"), *Note);
			}
			else
			{
				UE_LOG(LogTemp, Display, TEXT("[Vandel] %s"), *Note);
			}
			return Note;
		}

		// The archive is renamed inside the pak: it carries the client project's name and this
		// chunk's id, even when the source is the project-wide archive.
		const FString Destination =
			FString::Printf(TEXT("../../../%s/Content/ShaderArchive-%s_Chunk%s-%s.ushaderbytecode"), ClientProject,
				ClientProject, *ChunkId, *GetShaderFormat(Choice.Name));
		Response +=
			FString::Printf(TEXT("\"%s\" \"%s\"\r\n"), *FPaths::Combine(CookedContent, Choice.Name), *Destination);
		if (Choice.bFromChunk)
		{
			UE_LOG(LogTemp, Display, TEXT("[Vandel] 本 chunk 的着色器归档已打进 pak: %s -> %s"), *Choice.Name,
				*Destination);
			return FString();
		}
		const FString Note = FString::
			Printf(TEXT("注意: 未找到本 chunk 的归档, 已回退到项目级归档 %s (bGenerateChunks=False 老工程模式)"),
				*Choice.Name);
		UE_LOG(LogTemp, Warning, TEXT("[Vandel] %s"), *Note);
		return Note;
	}

	struct FToolRun
	{
		// Stays -1 when the pipes or the process could not be created or the time ran out, so the
		// caller sees a failure in each case.
		int32 ExitCode = -1;
		FString StdErr;
	};

	/** Adds what the pipe holds now to Bytes (each read hands back only what it read). */
	void DrainPipe(void* ReadPipe, TArray<uint8>& Bytes)
	{
		TArray<uint8> Read;
		if (FPlatformProcess::ReadPipeToArray(ReadPipe, Read))
		{
			Bytes.Append(Read);
		}
	}

	/** Runs a program to its end, at most PakToolTimeoutSeconds, keeping its exit code and what it wrote to standard error. */
	FToolRun RunToolBounded(const FString& Program, const FString& Params)
	{
		FToolRun Run;
		void* OutRead = nullptr;
		void* OutWrite = nullptr;
		void* ErrRead = nullptr;
		void* ErrWrite = nullptr;
		if (!FPlatformProcess::CreatePipe(OutRead, OutWrite) || !FPlatformProcess::CreatePipe(ErrRead, ErrWrite))
		{
			FPlatformProcess::ClosePipe(OutRead, OutWrite);
			return Run;
		}
		FProcHandle Process = FPlatformProcess::CreateProc(*Program, *Params, false, true, true, nullptr, 0, nullptr,
			OutWrite, nullptr, ErrWrite);
		TArray<uint8> OutBytes;
		TArray<uint8> ErrBytes;
		if (Process.IsValid())
		{
			const double Deadline = FPlatformTime::Seconds() + PakToolTimeoutSeconds;
			bool bTimedOut = false;
			while (FPlatformProcess::IsProcRunning(Process))
			{
				// Both pipes are drained while it runs, so that a full pipe never stops it.
				FPlatformProcess::ReadPipeToArray(OutRead, OutBytes);
				DrainPipe(ErrRead, ErrBytes);
				if (FPlatformTime::Seconds() > Deadline)
				{
					// The true argument ends the tool's child processes as well.
					FPlatformProcess::TerminateProc(Process, true);
					bTimedOut = true;
					break;
				}
				FPlatformProcess::Sleep(0.01f);
			}
			// Catches what the tool wrote between the last pass of the loop and its end.
			DrainPipe(ErrRead, ErrBytes);
			if (!bTimedOut)
			{
				FPlatformProcess::GetProcReturnCode(Process, &Run.ExitCode);
			}
			FPlatformProcess::CloseProc(Process);
			// Decoded once from the collected bytes, so a multi-byte character split between two
			// reads stays whole.
			Run.StdErr = Vandel::Utf8ToString(ErrBytes, ErrBytes.Num());
			if (bTimedOut)
			{
				Run.StdErr += FString::Printf(TEXT("\n(%.0f 秒内未结束, 已终止)"), PakToolTimeoutSeconds);
			}
		}
		FPlatformProcess::ClosePipe(OutRead, OutWrite);
		FPlatformProcess::ClosePipe(ErrRead, ErrWrite);
		return Run;
	}

	Vandel::FRepackResult Fail(const FString& Message)
	{
		return {false, Message};
	}
}

Vandel::FRepackResult Vandel::RepackCookedChunk(const FString& ChunkId, const FString& PakOutputDir)
{
	const FString PakFile = FPaths::Combine(PakOutputDir, FString::Printf(TEXT("pakchunk%s-Windows.pak"), *ChunkId));
	// The cooked folder is named after the project open in the editor, whereas the mount paths use
	// ClientProject.
	const FString ProjectName = FPaths::GetBaseFilename(FPaths::GetProjectFilePath());
	const FString CookedRoot = FPaths::ConvertRelativePathToFull(
		FPaths::Combine(FPaths::ProjectSavedDir(), TEXT("Cooked"), TEXT("Windows"), ProjectName));
	const FString CookedContent = FPaths::Combine(CookedRoot, TEXT("Content"));
	const FString Category = GetChunkCategoryFolder(ChunkId);
	const FString ChunkCooked = FPaths::Combine(CookedContent, Category, ChunkId);
	if (!IFileManager::Get().DirectoryExists(*ChunkCooked))
	{
		return Fail(FString::Printf(TEXT("打包完成但未找到 cooked 内容\n期望目录: %s"), *ChunkCooked));
	}

	const FString ResponseFile = FPaths::Combine(PakOutputDir, FString::Printf(TEXT("repack_%s.txt"), *ChunkId));
	const FString MountPrefix = FString::Printf(TEXT("../../../%s/Content/%s/%s/"), ClientProject, *Category, *ChunkId);
	TArray<FString> CookedFiles;
	IFileManager::Get().FindFilesRecursive(CookedFiles, *ChunkCooked, TEXT("*"), true, false);
	if (CookedFiles.Num() == 0)
	{
		return Fail(FString::Printf(TEXT("cooked 目录为空(标签可能没登记 DataTable 引用): %s"), *ChunkCooked));
	}
	FString Response;
	for (const FString& CookedFile : CookedFiles)
	{
		FString Relative = CookedFile;
		// For chunk 61 in category "pet", the cooked file "<chunk folder>/Mesh/A.uasset" becomes
		// "Mesh/A.uasset" and is mounted as "../../../vensholm/Content/pet/61/Mesh/A.uasset".
		if (Relative.RemoveFromStart(ChunkCooked)
			&& (Relative.StartsWith(TEXT("/")) || Relative.StartsWith(TEXT("\\"))))
		{
			Relative.RightChopInline(1);
		}
		Relative.ReplaceInline(TEXT("\\"), TEXT("/"), ESearchCase::CaseSensitive);
		Response += FString::Printf(TEXT("\"%s\" \"%s%s\"\r\n"), *CookedFile, *MountPrefix, *Relative);
	}
	// Must come before the response file is written, because it may add a line to Response.
	const FString Note = AddShaderArchive(Response, CookedContent, ChunkId);

	FToolRun Run;
	if (VandelFileReplace::ReplaceWithText(ResponseFile, Response))
	{
		// Removing the earlier pak first means that the size check below cannot mistake it for the
		// result of this run.
		IFileManager::Get().Delete(*PakFile, false, true, true);
		const FString PakTool = FPaths::Combine(FPaths::ConvertRelativePathToFull(FPaths::EngineDir()),
			TEXT("Binaries"), TEXT("Win64"), TEXT("UnrealPak.exe"));
		Run = RunToolBounded(PakTool,
			FString::Printf(TEXT("\"%s\" -Create=\"%s\" -compress -compressionformats=Oodle"), *PakFile,
				*ResponseFile));
	}
	else
	{
		// The exit code is still -1 here, so this case ends in the failure branch below, which
		// logs the text.
		Run.StdErr = FString::Printf(TEXT("无法写入 %s"), *ResponseFile);
	}

	// A pak tool that failed may have left a partial pak: only a clean exit with a pak counts.
	if (Run.ExitCode != 0 || IFileManager::Get().FileSize(*PakFile) <= 0)
	{
		UE_LOG(LogTemp, Error, TEXT("[Vandel] UnrealPak 重新打包失败(退出码 %d): %s"), Run.ExitCode, *Run.StdErr);
		return Fail(TEXT("重新打包失败, 请查看编辑器日志"));
	}
	UE_LOG(LogTemp, Display, TEXT("[Vandel] 重新打包为客户端挂载点成功: %s"), *PakFile);
	FString Message = FString::Printf(TEXT("打包成功(客户端挂载点): %s"), *PakFile);
	if (!Note.IsEmpty())
	{
		Message += TEXT("\n") + Note;
	}
	return {true, Message};
}
