/*
 * Gives each test its own folder tree, user data folder and cleared login, and supplies the
 * helpers that wait for asynchronous work and inspect files and logs. FVandelTestProject redirects
 * global state (project folder, XDG_DATA_HOME, login session) and puts it back in its destructor,
 * so it has to outlive whatever uses its paths. The waiting helpers build on PumpUntil(), which
 * runs engine frames on the caller's thread.
 */
#include "VandelTestEnvironment.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "VandelJson.h"
#include "VandelLogin.h"
#include "HAL/FileManager.h"
#include "HAL/PlatformMisc.h"
#include "HAL/PlatformProcess.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "Misc/ScopeLock.h"
#include "Misc/StandInEngineLoop.h"
#include "Misc/StandInPaths.h"
#include "Testing/HttpRequestsInFlight.h"

#include <filesystem>
#include <optional>

namespace
{
	FString MakeTestRootDir()
	{
		// CreateTempFilename only picks an unused name, so the folder has to be made separately.
		const FString Dir = FPaths::CreateTempFilename(FPlatformProcess::UserTempDir(), TEXT("VandelTest-"), TEXT(""));
		IFileManager::Get().MakeDirectory(*Dir, true);
		return Dir;
	}
}

FVandelScopedEnvironmentVariable::FVandelScopedEnvironmentVariable(const FString& Name, const FString& Value)
	: FScopedEnvironmentVariable(TCHAR_TO_UTF8(*Name),
		  Value.IsEmpty() ? std::nullopt : std::optional<std::string>(TCHAR_TO_UTF8(*Value)))
{
}

// RootDir comes first because the scratch and user folders are built from it, and the old project
// folder is read before the body replaces it. The session is cleared only once project and user
// both point into the new tree.
FVandelTestProject::FVandelTestProject()
	: RootDir(MakeTestRootDir())
	, ScratchDir(FPaths::Combine(RootDir, TEXT("Scratch")))
	, OldProjectDir(FPaths::ProjectDir())
	, DataHome(TEXT("XDG_DATA_HOME"), FPaths::Combine(RootDir, TEXT("User")))
{
	IFileManager::Get().MakeDirectory(*ScratchDir, true);
	FStandInPaths::SetProjectDir(FPaths::Combine(RootDir, TEXT("Project")));
	FVandelLogin::ClearSession();
}

FVandelTestProject::~FVandelTestProject()
{
	// Clears the session while the test's project and user are still in force; DataHome is
	// destroyed only after this body.
	FVandelLogin::ClearSession();
	FStandInPaths::SetProjectDir(OldProjectDir);
	IFileManager::Get().DeleteDirectory(*RootDir, false, true);
}

FString FVandelTestProject::GetCachePath(const FString& FileName) const
{
	// The project folder is looked up at each call, so the path follows whatever project is set at
	// that moment.
	return FPaths::Combine(FPaths::ProjectDir(), TEXT("vandelcache"), FileName);
}

void FVandelTestProject::SwitchToOtherUser()
{
	// Set directly, not through a second scoped object, so the other user stays in force until
	// DataHome ends with the project.
	FPlatformMisc::SetEnvironmentVar(TEXT("XDG_DATA_HOME"), *FPaths::Combine(RootDir, TEXT("OtherUser")));
}

void FVandelTestProject::WriteCacheFile(const FString& FileName, const FString& Text) const
{
	FFileHelper::SaveStringToFile(Text, *GetCachePath(FileName), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM);
}

FString FVandelTestProject::ReadCacheFile(const FString& FileName) const
{
	FString Text;
	FFileHelper::LoadFileToString(Text, *GetCachePath(FileName));
	return Text;
}

bool FVandelTestProject::CacheFileExists(const FString& FileName) const
{
	return IFileManager::Get().FileExists(*GetCachePath(FileName));
}

FOnVandelLoginDone RecordInto(const TSharedRef<FVandelDoneResult>& Result)
{
	return FOnVandelLoginDone::CreateLambda([Result](bool bOk, const FString& Message)
	{
		// Calls adds up while the other fields keep only the last report, so a test can tell a
		// callback that ran twice from one that ran once.
		++Result->Calls;
		Result->bOk = bOk;
		Result->Message = Message;
	});
}

bool PumpUntil(TFunctionRef<bool()> Done)
{
	constexpr double TimeoutSeconds = 60.0;
	return FStandInEngineLoop::RunUntil(Done, TimeoutSeconds);
}

bool PumpUntilSettled(const FString& UrlPart)
{
	// The zero timeout makes the background check a poll, so frames keep running between attempts.
	// UrlPart can be captured by reference because PumpUntil() returns before it goes out of
	// scope.
	return PumpUntil([&UrlPart]()
	{
		// In this order: idle background threads start nothing, and an empty game-thread queue then only grows by
		// HTTP completions, which still count as in flight.
		return FStandInEngineLoop::WaitForBackgroundTasks(0.0) && FStandInEngineLoop::GetNumQueuedGameThreadTasks() == 0
			&& FHttpRequestsInFlight::GetNum(UrlPart) == 0;
	});
}

FString GetChunkOwnersText(const FVandelSession& Session)
{
	// Owners a to x and b to y give "a:x,b:y"; an empty map gives an empty string.
	return FString::JoinBy(Session.ChunkOwners, TEXT(","),
		[](const TPair<FString, FString>& Owner) { return Owner.Key + TEXT(":") + Owner.Value; });
}

TArray<FString> GetJsonMemberNames(const FString& JsonText)
{
	TArray<FString> Names;
	if (const TSharedPtr<FJsonObject> Object = Vandel::ParseJsonObject(JsonText))
	{
		Object->Values.GenerateKeyArray(Names);
	}
	return Names;
}

bool IsOwnerOnlyFile(const FString& Path)
{
	using std::filesystem::perms;
	std::error_code Error;
	const std::filesystem::file_status Status =
		std::filesystem::status(TCHAR_TO_UTF8(*FPaths::ConvertRelativePathToFull(Path)), Error);
	// The mask drops special bits such as set-user-ID, and the rest must match exactly: 0600
	// passes, while 0400 and 0644 fail. A missing file yields false as well.
	return !Error && (Status.permissions() & perms::all) == (perms::owner_read | perms::owner_write);
}

bool MakeSymbolicLink(const FString& Link, const FString& Target)
{
	IFileManager::Get().MakeDirectory(*FPaths::GetPath(Link), true);
	std::error_code Error;
	// The standard function takes the target first, the reverse of this one. Both paths are made
	// absolute because a relative target would be resolved from the link's own folder. An existing
	// file at Link makes this fail, and the error code keeps that from throwing.
	std::filesystem::create_symlink(TCHAR_TO_UTF8(*FPaths::ConvertRelativePathToFull(Target)),
		TCHAR_TO_UTF8(*FPaths::ConvertRelativePathToFull(Link)), Error);
	return !Error;
}

FVandelLogCapture::FVandelLogCapture()
{
	FOutputDeviceRedirector::Get()->AddOutputDevice(this);
}

FVandelLogCapture::~FVandelLogCapture()
{
	// Unregisters before Lines and Lock are destroyed, so that no later log call reaches them.
	FOutputDeviceRedirector::Get()->RemoveOutputDevice(this);
}

void FVandelLogCapture::Serialize(const TCHAR* Message, ELogVerbosity::Type Verbosity, const FName& Category)
{
	// Log calls can come from other threads while the test reads. Only the message text is kept,
	// without verbosity or category.
	FScopeLock Guard(&Lock);
	Lines.Add(Message);
}

bool FVandelLogCapture::Contains(const FString& Text) const
{
	// Searches the joined text, so Text may span several lines if it contains line breaks. The
	// lock is taken inside GetText().
	return GetText().Contains(Text, ESearchCase::CaseSensitive);
}

FString FVandelLogCapture::GetText() const
{
	FScopeLock Guard(&Lock);
	return FString::Join(Lines, TEXT("\n"));
}

#endif
