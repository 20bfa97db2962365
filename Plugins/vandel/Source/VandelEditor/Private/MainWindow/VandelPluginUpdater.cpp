/*
 * Compares the installed plug-in with a version file on the server and, on request, downloads an
 * update archive into the project's plug-ins folder for the user to unpack by hand. CheckForUpdate
 * reads the JSON into an FVandelPluginUpdateInfo and compares versions; StartDownload takes a
 * version, URL and size, streams the body into a part file, and gives it the final name once the
 * reply, size and zip signature have passed. Both report through callbacks, which run before the
 * return when a precondition fails and otherwise when the request completes.
 */
#include "MainWindow/VandelPluginUpdater.h"

#include "Dom/JsonObject.h"
#include "HAL/FileManager.h"
#include "HttpModule.h"
#include "Interfaces/IHttpRequest.h"
#include "Interfaces/IHttpResponse.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/Paths.h"
#include "Serialization/JsonReader.h"
#include "Serialization/JsonSerializer.h"
#include "VandelFileReplace.h"

namespace
{
	const TCHAR* const PluginName = TEXT("vandel");
	const TCHAR* const VersionFilePath = TEXT("/Patching/launcher/downloads/Vandel_version.json");
	constexpr float VersionCheckTimeoutSeconds = 20.0f;
	/** The archive may be large on a slow line: the download ends only when no byte has moved for this long. */
	constexpr float DownloadActivityTimeoutSeconds = 120.0f;
	/** A version file is a few lines; anything longer is not read. */
	constexpr int32 MaxVersionFileChars = 64 * 1024;
	/** Beyond this a "size" is no file size: int64 cannot hold it exactly. */
	constexpr double MaxSizeBytes = 9.0e18;

	TSharedPtr<IPlugin> FindThisPlugin()
	{
		return IPluginManager::Get().FindPlugin(PluginName);
	}

	/** A member that is absent leaves Out as it is; one of another type fails the whole file. */
	bool ReadOptionalString(const FJsonObject& Object, const TCHAR* Name, FString& Out)
	{
		const TSharedPtr<FJsonValue> Value = Object.TryGetField(Name);
		if (!Value.IsValid() || Value->Type == EJson::Null)
		{
			return true;
		}
		// The type is tested first because TryGetString would also convert a number, so a
		// "version" of 2 without quotes is refused instead of read as text.
		return Value->Type == EJson::String && Value->TryGetString(Out);
	}

	bool ReadOptionalSize(const FJsonObject& Object, const TCHAR* Name, int64& Out)
	{
		const TSharedPtr<FJsonValue> Value = Object.TryGetField(Name);
		if (!Value.IsValid() || Value->Type == EJson::Null)
		{
			return true;
		}
		double Number = 0.0;
		// Written as a negated comparison so that a NaN fails too. A negative number passes, and
		// CheckArchive then treats it like an unknown size.
		if (Value->Type != EJson::Number || !Value->TryGetNumber(Number) || !(FMath::Abs(Number) < MaxSizeBytes))
		{
			return false;
		}
		Out = static_cast<int64>(Number);
		return true;
	}

	/** Fills Info from the version file; false when the text is not a JSON object of the expected member types. */
	bool ParseVersionFile(const FString& Text, const FString& Base, FVandelPluginUpdateInfo& Info)
	{
		TSharedPtr<FJsonObject> Object;
		// The length test comes first, so text longer than 65536 characters never reaches the JSON
		// parser.
		if (Text.Len() > MaxVersionFileChars
			|| !FJsonSerializer::Deserialize(TJsonReaderFactory<>::Create(Text), Object) || !Object.IsValid())
		{
			return false;
		}
		if (!ReadOptionalString(*Object, TEXT("version"), Info.Version)
			|| !ReadOptionalString(*Object, TEXT("url"), Info.Url)
			|| !ReadOptionalString(*Object, TEXT("notes"), Info.Notes)
			|| !ReadOptionalSize(*Object, TEXT("size"), Info.SizeBytes))
		{
			return false;
		}
		// A relative URL is completed with the server's base: both "a/b.zip" and "/a/b.zip" become
		// Base + "/a/b.zip". An empty one stays empty.
		if (!Info.Url.IsEmpty() && !Info.Url.StartsWith(TEXT("http://")) && !Info.Url.StartsWith(TEXT("https://")))
		{
			Info.Url = Base + (Info.Url.StartsWith(TEXT("/")) ? Info.Url : TEXT("/") + Info.Url);
		}
		return true;
	}

	/** Every zip archive begins with a local file header. */
	bool IsZipArchive(const FString& Path)
	{
		const TUniquePtr<FArchive> Reader(IFileManager::Get().CreateFileReader(*Path));
		uint8 Signature[4] = {};
		// A file shorter than the signature is refused before the read, which would otherwise run
		// past its end.
		if (!Reader.IsValid() || Reader->TotalSize() < 4)
		{
			return false;
		}
		Reader->Serialize(Signature, 4);
		return !Reader->IsError() && Signature[0] == 'P' && Signature[1] == 'K' && Signature[2] == 0x03
			&& Signature[3] == 0x04;
	}

	/** Why the archive received into Path must not be kept; empty when it may. */
	FString CheckArchive(const FString& Path, int64 ExpectedSize)
	{
		const int64 Size = IFileManager::Get().FileSize(*Path);
		// A size of zero or less means unknown and skips this test, leaving the signature as the
		// only check. A missing file has size -1, so it fails here when a size is expected and in
		// IsZipArchive otherwise.
		if (ExpectedSize > 0 && Size != ExpectedSize)
		{
			return FString::Printf(TEXT("下载插件失败: 更新包大小不符 (应为 %lld 字节, 收到 %lld 字节), 未保存"),
				ExpectedSize, Size);
		}
		if (!IsZipArchive(Path))
		{
			return TEXT("下载插件失败: 下载内容不是 zip 更新包, 未保存");
		}
		return FString();
	}

	/** Why the download did not bring an archive to check; empty when it did. */
	FString CheckReply(const FHttpResponsePtr& Response, bool bSucceeded)
	{
		if (bSucceeded && Response.IsValid() && Response->GetResponseCode() == 200)
		{
			return FString();
		}
		return Response.IsValid() ? FString::Printf(TEXT("下载插件失败: HTTP %d"), Response->GetResponseCode())
								  : FString(TEXT("下载插件失败: 网络错误"));
	}
}

void FVandelPluginUpdater::CheckForUpdate(const FString& ServerUrl,
	TFunction<void(const FVandelPluginUpdateInfo&)> OnResult)
{
	const TSharedPtr<IPlugin> Plugin = FindThisPlugin();
	if (!Plugin.IsValid())
	{
		OnResult(FVandelPluginUpdateInfo());
		return;
	}
	// An install with its source code is built by its developer, not updated from an archive.
	const FString BaseDir = FPaths::ConvertRelativePathToFull(Plugin->GetBaseDir());
	if (IFileManager::Get().DirectoryExists(*FPaths::Combine(BaseDir, TEXT("Source"))))
	{
		OnResult(FVandelPluginUpdateInfo());
		return;
	}
	const FString Installed = GetInstalledVersion();
	FString Base = ServerUrl;
	Base.RemoveFromEnd(TEXT("/"));

	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(TEXT("GET"));
	Request->SetURL(Base + VersionFilePath);
	Request->SetTimeout(VersionCheckTimeoutSeconds);
	Request->OnProcessRequestComplete().BindLambda(
		[Base, Installed, OnResult = MoveTemp(OnResult)](FHttpRequestPtr, FHttpResponsePtr Response, bool bSucceeded)
	{
		FVandelPluginUpdateInfo Info;
		if (!bSucceeded || !Response.IsValid() || Response->GetResponseCode() != 200)
		{
			Info.Error = Response.IsValid() ? FString::Printf(TEXT("HTTP %d"), Response->GetResponseCode())
											: FString(TEXT("网络错误"));
			OnResult(Info);
			return;
		}
		if (!ParseVersionFile(Response->GetContentAsString(), Base, Info))
		{
			// Members parsed before the bad one stay in Info, so bHasUpdate and Error are what
			// tell the caller that the check failed.
			Info.bHasUpdate = false;
			Info.Error = TEXT("版本信息 JSON 解析失败");
			OnResult(Info);
			return;
		}
		Info.bHasUpdate = !Info.Version.IsEmpty() && IsNewerVersion(Info.Version, Installed);
		OnResult(Info);
	});
	Request->ProcessRequest();
}

void FVandelPluginUpdater::StartDownload(const FString& Version, const FString& Url, int64 ExpectedSize,
	TFunction<void(float Percent, const FString& Text)> OnProgress,
	TFunction<void(bool bOk, const FString& Message)> OnComplete)
{
	if (!FindThisPlugin().IsValid())
	{
		OnComplete(false, TEXT("找不到已安装的 vandel 插件"));
		return;
	}
	const FString Dir = FPaths::ConvertRelativePathToFull(FPaths::ProjectPluginsDir());
	// The version becomes part of a file name, so a path separator in it must go: "1.2/3" gives
	// "Vandel_Update_1.2_3.zip".
	const FString Path = FPaths::Combine(Dir, FString::Printf(TEXT("Vandel_Update_%s.zip"), *SanitizeVersion(Version)));
	const FString SaveFailure =
		FString::Printf(TEXT("保存更新包失败(插件目录可能不可写):\n%s\n\n请关闭工程后手动下载这个地址, "
							 "保存到上面那个目录:\n%s"),
			*Path, *Url);
	// The archive goes to a file beside its name as it arrives: its size may be unknown, and large.
	const FString PartPath = Path + TEXT(".part");
	IFileManager::Get().MakeDirectory(*Dir, true);
	FArchive* const PartWriter = IFileManager::Get().CreateFileWriter(*PartPath);
	if (PartWriter == nullptr)
	{
		OnComplete(false, SaveFailure);
		return;
	}
	// Shared by the request, which writes to it, and by the completion, which closes it.
	const TSharedRef<FArchive> Part(PartWriter);

	const TSharedRef<IHttpRequest, ESPMode::ThreadSafe> Request = FHttpModule::Get().CreateRequest();
	Request->SetVerb(TEXT("GET"));
	Request->SetURL(Url);
	// Zero turns off the limit on total time; the activity timeout below is the one that ends a
	// stalled download.
	Request->SetTimeout(0.0f);
	Request->SetActivityTimeout(DownloadActivityTimeoutSeconds);
	Request->SetResponseBodyReceiveStream(Part);
	Request->OnRequestProgress64().BindLambda(
		[ExpectedSize, OnProgress](FHttpRequestPtr, uint64 /*BytesSent*/, uint64 BytesReceived)
	{
		const double Received = static_cast<double>(BytesReceived);
		// 50 MB of an expected 200 MB gives 25. With an unknown size the percentage stays at 0 and
		// the text alone shows progress; the clamp covers a body larger than announced.
		const float Percent =
			ExpectedSize > 0 ? FMath::Clamp(static_cast<float>(Received / ExpectedSize * 100.0), 0.0f, 100.0f) : 0.0f;
		OnProgress(Percent, FString::Printf(TEXT("正在下载插件... %.1f MB"), Received / (1024.0 * 1024.0)));
	});
	Request->OnProcessRequestComplete().BindLambda(
		[Version, Dir, Path, PartPath, Part, SaveFailure, ExpectedSize, OnProgress,
			OnComplete = MoveTemp(OnComplete)](FHttpRequestPtr, FHttpResponsePtr Response, bool bSucceeded)
	{
		// A write that failed ended the download; whatever the reply, nothing whole was received.
		FString Failure = Part->Close() ? CheckReply(Response, bSucceeded) : SaveFailure;
		// Closing comes before this check because it flushes the last buffered bytes; CheckArchive
		// reads the file by name and could otherwise see it short.
		if (Failure.IsEmpty())
		{
			Failure = CheckArchive(PartPath, ExpectedSize);
		}
		if (Failure.IsEmpty() && !VandelFileReplace::MoveOver(Path, PartPath))
		{
			Failure = SaveFailure;
		}
		// Runs after success as well as failure; a part file that is no longer there is not an
		// error.
		IFileManager::Get().Delete(*PartPath, false, false, true);
		if (!Failure.IsEmpty())
		{
			OnComplete(false, Failure);
			return;
		}
		OnProgress(100.0f, TEXT("更新包已保存"));
		OnComplete(true,
			FString::Printf(TEXT("插件 v%s 更新包已下载到:\n%s\n\n插件文件在工程运行期间一直被占用, 无法自动替换, "
								 "请手动完成:\n1) 关闭并退出本工程(编辑器)\n2) 把这个 zip 解压到:\n%s\n   zip 里就是 "
								 "vandel/ 目录, 解压会**覆盖** dll/exe;\n   **Content 不在压缩包里, "
								 "解压不会删掉你已下载的内容**\n3) 重新打开工程\n\n提示: zip 就在 Plugins 目录下, "
								 "直接右键「解压到当前文件夹」即可(它会合并进 vandel/)。"),
				*Version, *Path, *Dir));
	});
	Request->ProcessRequest();
}

FString FVandelPluginUpdater::GetInstalledVersion()
{
	const TSharedPtr<IPlugin> Plugin = FindThisPlugin();
	// An empty result counts as version 0 in IsNewerVersion, since parts that are not there read
	// as zero.
	return Plugin.IsValid() ? Plugin->GetDescriptor().VersionName : FString();
}

bool FVandelPluginUpdater::IsNewerVersion(const FString& Remote, const FString& Installed)
{
	const TArray<int32> R = ParseVersion(Remote);
	const TArray<int32> L = ParseVersion(Installed);
	// Parts are compared as numbers from the left and the first difference decides: "1.10" is
	// newer than "1.9", as 10 exceeds 9. The shorter list is padded with zeros, so "1.2" equals
	// "1.2.0".
	for (int32 Index = 0; Index < FMath::Max(R.Num(), L.Num()); ++Index)
	{
		const int32 RemotePart = R.IsValidIndex(Index) ? R[Index] : 0;
		const int32 InstalledPart = L.IsValidIndex(Index) ? L[Index] : 0;
		if (RemotePart != InstalledPart)
		{
			return InstalledPart < RemotePart;
		}
	}
	return false;
}

TArray<int32> FVandelPluginUpdater::ParseVersion(const FString& Version)
{
	TArray<FString> Parts;
	// Empty parts are dropped, not read as zero: "1..2" gives 1 and 2.
	Version.ParseIntoArray(Parts, TEXT("."), true);
	TArray<int32> Numbers;
	for (const FString& Part : Parts)
	{
		// As _wtoi: blanks, a sign, then digits up to the first other character; out of range saturates.
		int32 Index = 0;
		while (Index < Part.Len() && FChar::IsWhitespace(Part[Index]))
		{
			++Index;
		}
		const bool bNegative = Index < Part.Len() && Part[Index] == TEXT('-');
		if (Index < Part.Len() && (Part[Index] == TEXT('-') || Part[Index] == TEXT('+')))
		{
			++Index;
		}
		int64 Value = 0;
		for (; Index < Part.Len() && Part[Index] >= TEXT('0') && Part[Index] <= TEXT('9'); ++Index)
		{
			// Capped at 2147483648 on every digit, so a long run cannot overflow int64. That is
			// one more than MAX_int32, so that a negated value can still reach MIN_int32;
			// "9999999999" ends as 2147483647 after the clamp, and "3beta" as 3.
			Value = FMath::Min<int64>(Value * 10 + (Part[Index] - TEXT('0')), static_cast<int64>(MAX_int32) + 1);
		}
		Value = bNegative ? -Value : Value;
		Numbers.Add(static_cast<int32>(FMath::Clamp<int64>(Value, MIN_int32, MAX_int32)));
	}
	return Numbers;
}

FString FVandelPluginUpdater::SanitizeVersion(const FString& Version)
{
	FString Safe = Version;
	for (TCHAR& Char : Safe)
	{
		// Each refused character becomes one underscore, so "1.0 b" gives "1.0_b".
		if (!FChar::IsAlnum(Char) && Char != TEXT('-') && Char != TEXT('.') && Char != TEXT('_'))
		{
			Char = TEXT('_');
		}
	}
	// Keeps the archive's name from ending in a bare underscore when the version is empty.
	return Safe.IsEmpty() ? FString(TEXT("unknown")) : Safe;
}
